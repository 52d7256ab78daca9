#pragma once
// Exit and Escape end the program at once: no question, and no handler of
// any window runs after them.

#include "game/ports.h"

namespace huestack::ui {

class ImmediateExit final : public ProgramPort {
public:
    [[noreturn]] void EndProgram() override;
};

}  // namespace huestack::ui
