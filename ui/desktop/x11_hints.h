#pragma once
// What a window of the game tells an X11 window manager beyond what Qt says
// for it: whether it has a taskbar entry, and which of the Motif functions
// (move, resize, minimise, maximise, close) the manager may offer. Qt writes
// its own Motif hints from the window flags when it creates the native
// window and whenever the flags change; these calls amend them afterwards.
// And what the X server tells of the order in which the windows stand.
// On any platform other than X11 (Wayland, offscreen) they do nothing.

#include <QtGui/qwindowdefs.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QObject;
class QWidget;

namespace huestack::ui {

// The Motif window-manager functions, bit for bit as X11 carries them.
enum MotifFunction : unsigned {
    kMotifResize = 0x02,
    kMotifMove = 0x04,
    kMotifMinimise = 0x08,
    kMotifMaximise = 0x10,
    kMotifClose = 0x20,
};

// True while the program runs on an X server (the xcb platform).
bool OnX11();

// Replaces the functions of the window's Motif hints with `functions` (a
// set of MotifFunction bits) and keeps the decorations Qt asked for. The
// window must have its native window; a manager reads the hints when it
// takes the window over, so call this before the window is mapped.
void SetMotifFunctions(QWidget& window, unsigned functions);

// Adds _NET_WM_STATE_SKIP_TASKBAR to the state of a window that is not
// mapped yet; Qt keeps states it did not set itself when it maps the window.
void SetSkipTaskbar(QWidget& window);

// The top-level windows on the screen of `anyWindow` (a native window of
// the program), bottom to top: as the window manager stacks them
// (_NET_CLIENT_LIST_STACKING), or as the server itself stacks them when no
// manager runs. A manager that has not written its stacking yet (xfwm4
// writes it only once it has restacked a window) is read from its list of
// windows, which is in the order they were mapped. Empty off X11.
std::vector<WId> ScreenStacking(WId anyWindow);

// Takes _NET_WM_WINDOW_TYPE off a window that is not mapped yet. A window
// with no type and no owner is a normal window to every manager, but KWin
// honours the Motif move and resize functions only for windows that give no
// type: with one, it lets the player drag any window that may not move.
void DropWindowType(QWidget& window);

// True when the window manager has the window maximised (either way) or full
// screen, as the X server holds its _NET_WM_STATE now: Qt misses a state
// that the manager puts back while Qt is still taking it away.
bool ManagerEnlarged(const QWidget& window);

// Asks the window manager to take the window out of the maximised and full
// screen states, whatever Qt believes the window's state to be.
void AskNormalState(QWidget& window);

// Asks the X server for its time now through a property of the window, and
// calls `answer` with it once the server's notice arrives. The X server
// sends events in order, so every key event stamped no later than that time
// was pressed before the question was asked. Returns false, and never calls
// `answer`, off X11 or when the window has no native window; `answer` is
// dropped with the window.
bool AskServerTime(QWidget& window, std::function<void(std::uint32_t)> answer);

// Calls `changed`, once the event that tells it has been handled, whenever
// the window manager writes a new stacking of the screen's windows
// (_NET_CLIENT_LIST_STACKING), for as long as `context` lives. Off X11,
// never.
void OnScreenStackingChange(QObject& context, std::function<void()> changed);

// The window that has the keyboard on the screen of `anyWindow` (a native
// window of the program): the window manager's active window
// (_NET_ACTIVE_WINDOW), or the X server's input focus when no manager runs.
// 0 when no window has it (the root, or none). nullopt off X11 or when it
// cannot be read.
std::optional<WId> KeyboardWindowOnScreen(WId anyWindow);

// Asks for `window` to have the keyboard with the X server's time of now,
// not with the time of the last event the program has read: through the
// window manager (a _NET_ACTIVE_WINDOW request from an application), or
// straight from the server when no manager runs. A manager turns down a
// request older than its own last change of the keyboard, and an event's
// time can be older than that (GNOME Shell tells the game of a change after
// it has made it). Returns false, and does nothing, off X11 or when the
// window has no native window.
//
// `handingOn` when the request hands on a move of the player's to one of
// the program's windows (a click on the main window, handed on to the box
// over it): it goes to the manager as a tool's request, not an
// application's, which KWin would drop after its own move to the window
// clicked (it counts the box over that window as activated already).
bool ActivateAtServerTime(QWidget& window, bool handingOn = false);

// Calls `reached`, once the event has been handled, with the native window
// of the program that the X server has just given the keyboard to, or that
// the player has pressed a mouse button on, for as long as `context` lives;
// also when Qt tells no one (Qt hands the keyboard of a window under a
// modal box on to the box, and drops the presses on it). Off X11, never.
// When `keepFocusFromQt` says so of a window given the keyboard, Qt is not
// told of it: a window under a modal box, for which Qt would ask for the
// box with the time of its latest news from the server, which can be older
// than the manager's own change (GNOME Shell on Wayland then turns it
// down); `reached` asks with the server's time of now instead.
void OnPlayerReached(QObject& context, std::function<void(WId)> reached,
                     std::function<bool(WId)> keepFocusFromQt = nullptr);

}  // namespace huestack::ui
