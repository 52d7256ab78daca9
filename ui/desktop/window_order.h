#pragma once
// The order in which the game's windows stand, bringing one of them to the
// front, the one rule for the keyboard (it is always with the game's top
// window), and the one place that holds a box modal: while a box of the
// game is up, the rest of the game takes no input by any route.

#include <vector>

class QWidget;

namespace huestack::ui {

// Shows, raises and activates `window`, which from now on is the window the
// game means to be on top (see KeepKeyboardOnTop). While the player is in
// another program (see InBackground) it only shows it, under that program
// and without the keyboard, asking for the player's attention; so does
// every window and box the game opens then.
void BringUp(QWidget* window);

// BringUp(window) for a window that comes up over `shownBefore`, which the
// same command has just brought up: for a moment the manager's late moves
// of `shownBefore` (an activation, a stacking over `window`) are answered
// by bringing `window` up again (see KeepKeyboardOnTop).
void BringUpOver(QWidget* window, QWidget* shownBefore);

// The game's windows and boxes that are shown and not minimised, bottom to
// top. On X11 they stand as the screen stacks them (ScreenStacking in
// ui/desktop/x11_hints.h); a window that the stacking does not list yet has
// only just been shown and is about to come up over the others. Elsewhere,
// and among windows just shown, they stand in Qt's own order: the order in
// which they were last shown, brought up or activated (kept from
// KeepKeyboardOnTop on).
std::vector<QWidget*> GameWindowsBottomToTop();

// The last of GameWindowsBottomToTop(); null when no window is shown.
QWidget* TopGameWindow();

// The box of the game that is up, in the foreground or waiting while the
// player is in another program; null when none is.
QWidget* BoxUp();

// True while the game answers the window manager's moves against the last
// change the game made itself (see KeepKeyboardOnTop).
bool AnswersTheManager();

// The player is in another program: the game has had the keyboard once,
// and neither Qt nor the window manager has it with a window of the game.
bool InBackground();

// From now on, for the whole application (a second call changes nothing):
//
// The game keeps one record of the window it means to be on top: the one it
// brought up last, or after a closing the window now on top. For a moment
// after a closing, whenever the window manager gives the keyboard to a
// window of the game that it leaves under others, and after a window comes
// up over another (BringUpOver), whenever it activates that other one or
// stacks it over, the game brings the window meant on top up again: the
// manager gives the keyboard back to the window it last gave it to (at game
// over the main window under High Scores), and raises a window just created
// over the one the game brought up after it. After that moment the player
// and the manager decide, and a click of the player's on a window of the
// game ends the moment at once.
//
// A box of the game is modal by the toolkit's own blocking, whatever the
// route: in the foreground a real modal window; opened while the player is
// in another program it is mapped as an ordinary window (a modal one asks
// to be activated and would take the keyboard from that program) and the
// game's other windows are disabled until it closes, and refuse the
// manager's close. Whenever one of the other windows gets the keyboard
// (a click, a restore, alt-tab, a manager's activation) the box takes it.
void KeepKeyboardOnTop();

}  // namespace huestack::ui
