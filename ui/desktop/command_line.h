#pragma once
// The program's command line. --help and --version answer and end the
// program before any window is made, so they need no display; an option the
// game does not know ends it at once with a one-line complaint. Qt's own
// options (-platform, -display, -style, ...) are left for QApplication.

#include <optional>

namespace huestack::ui {

// The status of a command line the program cannot run with.
inline constexpr int kBadCommandLine = 2;

// Returns the exit status when the command line says to stop at once, and
// nothing when the game is to start. Call it before QApplication exists.
std::optional<int> HandleCommandLine(int argc, char* argv[]);

}  // namespace huestack::ui
