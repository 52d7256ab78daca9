#pragma once
// The scripted boxes in a Qt Test: an unexpected question is a failure of
// the test function that is running.

#include <QTest>

#include "tests/support/scripted_dialogs.h"

namespace huestack::testing {

class TestDialogs : public ScriptedDialogs {
public:
    TestDialogs()
        : ScriptedDialogs([](const std::string& what) { QTest::qFail(what.c_str(), __FILE__, __LINE__); }) {}
};

}  // namespace huestack::testing
