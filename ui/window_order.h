#pragma once
// Bringing a window to the front after another one that has only just been
// shown. A window that has just been created is mapped, and asks to be
// activated, only when the X server has answered: its activation arrives at
// the window manager after any window brought up in the meantime, and the
// manager raises it over that one. A window meant to come out on top of it
// is therefore brought up again once the new window has first been exposed.

class QWidget;

namespace huestack::ui {

// Shows, raises and activates `window`.
void BringUp(QWidget* window);

// BringUp(window), and once more when `shownBefore` is first exposed, if it
// has not been yet. Nothing happens when either window has gone by then.
void BringUpOver(QWidget* window, QWidget* shownBefore);

}  // namespace huestack::ui
