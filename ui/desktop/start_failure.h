#pragma once
// Where the game cannot start (no X server at the display named, one that
// does not answer, a display name that is none, a platform Qt does not have, no thread to be had, too
// little memory), it says so in one line on standard error, naming the
// cause with whatever it echoes escaped, and ends with status 1. Qt itself
// would abort with a core dump on a platform that cannot start, and hang
// for good when it cannot start a thread of its own (its D-Bus connection
// waits on a thread that never ran).
//
// Qt's messages go through the game's handler for the whole run, escaped,
// so that a value from the environment that they echo (a display name, a
// platform's) cannot act on the terminal. Those of the start are held back
// until the start is over: when it fails, the one line is all there is.

namespace huestack::ui {

// The status of a game that could not start.
inline constexpr int kCannotStart = 1;

// Takes over Qt's messages and the end of an uncaught std::bad_alloc, and,
// with memory limited (ulimit -v), a crash or a start that does not finish
// in 30 s. Call it before the QApplication is made.
void GuardTheStart();

// Connects to the X server that DISPLAY names, when the game is to run on
// X11, and ends the game with its one line when the server takes the
// connection but does not answer within 10 seconds (a server stopped or
// hung, a host that drops the packets): Qt would wait for it for good. A
// server that turns the game away is left to Qt, whose failure GuardTheStart
// reports. Call it before the QApplication is made.
void CheckTheDisplayAnswers(int argc, char* argv[]);

// The start is over once the event loop runs: the messages held back go
// out, and from then on a failure is Qt's own again. Call it after the
// QApplication exists, before its event loop starts.
void EndTheStartOnceRunning();

}  // namespace huestack::ui
