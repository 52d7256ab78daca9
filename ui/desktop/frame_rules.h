#pragma once
// What a window's frame lets the player do, kept for the window on every
// show: the window-manager functions it offers and whether it has a taskbar
// entry. Window managers differ in what they honour (see KeepFrameRules).

#include <optional>

class QWidget;

namespace huestack::ui {

struct FrameRules {
    // MotifFunction bits (ui/desktop/x11_hints.h): what the frame offers.
    unsigned functions = 0;
    bool taskbarEntry = true;
};

// Installs `rules` on `window`: they are said to the window manager each
// time the window is about to be mapped, after Qt has written its own hints,
// and the window keeps to them whatever the manager does.
//
// Managers honour the hints unevenly. Openbox honours the move and resize
// functions but ignores the maximise bit, and offers to maximise any window
// it may both move and resize; xfwm4 honours all three; mutter offers no
// maximise to such a window and refuses every request for one. KWin offers
// to maximise any window it may resize, and honours the move and resize
// functions only for a window that gives no window type, so a window that
// may not move gives none. So the window also undoes at once what a manager
// does against its rules: a window whose rules leave out maximise leaves the
// maximised and full-screen states as soon as it is put in them, and goes
// back to the place and size it had before, however many maximises come in
// a row; a window that may not move goes back to its place when a manager
// lets the player drag it. A manager that will not have the window back
// there is left alone after a few tries.
void KeepFrameRules(QWidget& window, FrameRules rules);

// The rules kept for `window`; nullopt when it has none of its own and Qt's
// flags alone speak for it.
std::optional<FrameRules> FrameRulesOf(const QWidget& window);

}  // namespace huestack::ui
