#pragma once
// The order in which the game's windows stand, bringing one of them to the
// front, and the one rule for the keyboard: it is always with the game's
// top window.

#include <vector>

class QWidget;

namespace huestack::ui {

// Shows, raises and activates `window`. While the player is in another
// program (the game has had the keyboard and no window of it has it now) it
// only shows it, under that program and without the keyboard, asking for the
// player's attention; so does every window and box the game opens then.
void BringUp(QWidget* window);

// BringUp(window), and again in the next few seconds whenever the window
// manager brings `shownBefore` up over it: when the manager activates
// `shownBefore`, and when the screen's stacking shows it on top of `window`.
// A window that has just been created is mapped, and asks to be activated,
// only when the X server has answered: its activation arrives at the window
// manager after any window brought up in the meantime, and the manager
// raises it over that one. Nothing happens when either window has gone by
// then.
void BringUpOver(QWidget* window, QWidget* shownBefore);

// The game's windows and boxes that are shown and not minimised, bottom to
// top. On X11 they
// stand as the screen stacks them (ScreenStacking in ui/desktop/x11_hints.h); a
// window that the stacking does not list yet has only just been shown and is
// about to come up over the others. Elsewhere, and among windows just shown,
// they stand in Qt's own order: the order in which they were last shown,
// brought up or activated (kept from KeepKeyboardOnTop on).
std::vector<QWidget*> GameWindowsBottomToTop();

// The last of GameWindowsBottomToTop(); null when no window is shown.
QWidget* TopGameWindow();

// From now on, whenever a window or a box of the game closes while the game
// has the keyboard, the keyboard goes to the game's window that is now on
// top, never to one underneath, whatever the window manager would choose
// (it gives the keyboard back to the window it last gave it to, which at
// game over is the main window under High Scores). And while the player is
// in another program, nothing the game opens takes the keyboard or comes
// over that program (see BringUp); a box opened then stays modal: the rest
// of the game takes no key or click until it closes, and the first window of
// the game the player comes back to hands the keyboard to it. For the whole
// application; a second call changes nothing.
void KeepKeyboardOnTop();

}  // namespace huestack::ui
