#pragma once
// The scripted boxes in a GoogleTest test: an unexpected question is a
// failure of the test that is running.

#include <gtest/gtest.h>

#include "tests/support/scripted_dialogs.h"

namespace huestack::testing {

class TestDialogs : public ScriptedDialogs {
public:
    TestDialogs() : ScriptedDialogs([](const std::string& what) { ADD_FAILURE() << what; }) {}
};

}  // namespace huestack::testing
