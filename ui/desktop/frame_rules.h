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
// time the window is about to be mapped, after Qt has written its own hints.
//
// Managers honour the hints unevenly. Openbox honours the move and resize
// functions but ignores the maximise bit, and offers to maximise any window
// it may both move and resize; xfwm4 honours all three. So a window whose
// rules leave out maximise also refuses the maximised state when a manager
// puts it there anyway: it goes back to its normal size at once.
void KeepFrameRules(QWidget& window, FrameRules rules);

// The rules kept for `window`; nullopt when it has none of its own and Qt's
// flags alone speak for it.
std::optional<FrameRules> FrameRulesOf(const QWidget& window);

}  // namespace huestack::ui
