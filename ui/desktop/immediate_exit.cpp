#include "ui/desktop/immediate_exit.h"

#include <cstdio>
#include <cstdlib>

namespace huestack::ui {

void ImmediateExit::EndProgram() {
    // The score file is never held open between events, so nothing is lost
    // by skipping the event loop's unwinding; only buffered output is saved.
    std::fflush(nullptr);
    std::_Exit(0);
}

}  // namespace huestack::ui
