#include "ui/desktop/window_order.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <set>
#include <utility>

#include "ui/desktop/x11_hints.h"

namespace huestack::ui {

namespace {

// Each time the game answers the window manager (QT_LOGGING_RULES=
// "huestack.keyboard=true" shows them): which manager makes which move.
Q_LOGGING_CATEGORY(lcKeyboard, "huestack.keyboard", QtWarningMsg)

// How long after a change the game made itself (a window brought up, a
// window or a box closed) the manager's contrary moves are answered. Every
// manager the tests run under makes them within 200 ms on a loaded machine:
// openbox, xfwm4, mutter, KWin and GNOME Shell give the keyboard back to the
// window they last gave it to 15 to 180 ms after a closing, and all five
// activate High Scores, created first at game over, over Sub Totals 20 to
// 140 ms after Sub Totals came up (openbox and GNOME Shell also stack it
// there as they map it). Much longer would fight a player who moves the
// keyboard himself with the manager's frame, which the game does not see.
constexpr qint64 kAnswerMs = 1500;

// A window or a box of the game: a top-level window or dialog, not a menu,
// a tooltip or any other popup.
bool IsGameWindow(const QWidget* widget) {
    if (widget == nullptr || !widget->isWindow()) return false;
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

// The window of `window`, when it is one of the game's windows or boxes.
QWidget* GameWindowOf(const QWindow* window) {
    if (window == nullptr) return nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() == window && IsGameWindow(widget)) return widget;
    }
    return nullptr;
}

QWidget* GameWindowWithId(WId id) {
    if (id == 0) return nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (IsGameWindow(widget) && widget->internalWinId() == id) return widget;
    }
    return nullptr;
}

bool AnotherGameWindowShown(const QWidget* window) {
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget != window && IsGameWindow(widget) && widget->isVisible()) return true;
    }
    return false;
}

// Any native window of the game, to find its screen by.
WId AnyNativeWindow() {
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        if (IsGameWindow(widget) && widget->internalWinId() != 0) return widget->internalWinId();
    }
    return 0;
}

// Gives `window` the keyboard with the X server's time of now (off X11, as
// Qt asks for it); `handingOn` a move of the player's to another window of
// the game.
void Activate(QWidget& window, bool handingOn = false) {
    if (!ActivateAtServerTime(window, handingOn)) window.activateWindow();
}

// Watches every window of the application. It holds the record of the
// game's windows (the order in which Qt saw them come up, the window the
// game means to be on top, and the moment of its last change of its own),
// the box that is up, and which windows the box keeps disabled.
class WindowOrder final : public QObject {
public:
    static WindowOrder* Instance() { return instance_; }
    static void Install() {
        if (instance_ == nullptr && qApp != nullptr) instance_ = new WindowOrder(qApp);
    }

    // Puts `window` at the top of Qt's own order.
    void MoveToTop(QWidget* window) {
        std::erase_if(order_, [window](const QPointer<QWidget>& w) { return w.isNull() || w == window; });
        order_.emplace_back(window);
    }

    // Where `window` stands in Qt's own order; windows it never saw stand
    // below all the others.
    long Rank(const QWidget* window) const {
        const auto found = std::find(order_.begin(), order_.end(), window);
        return found == order_.end() ? -1 : static_cast<long>(found - order_.begin());
    }

    bool Answering() const { return changed_.isValid() && changed_.elapsed() < kAnswerMs; }

    // The game itself has brought `window` up; `over` the window it came up
    // over that the same command brought up just before (game over's High
    // Scores), which the manager may still activate or raise late: only
    // those moves of `over` are answered, and a click on another window
    // (the main window, for the next game) is the player's. A window
    // brought up alone is left to the manager, who gives it the keyboard
    // as it maps it; answering it would fight a click of the player's that
    // the manager turns into an activation before the game sees the click.
    void BroughtUp(QWidget* window, QWidget* over) {
        MoveToTop(window);
        Intend(window);
        if (over == nullptr) return;
        over_ = over;
        changed_.start();
    }

    bool InBackground() const {
        // Until the game has once had the keyboard it has just been
        // launched, and its first window takes the keyboard as the player
        // expects.
        if (!everActive_) return false;
        if (QGuiApplication::applicationState() == Qt::ApplicationActive) return false;
        // Qt counts the game inactive while the manager gives the keyboard
        // to a window under a modal box and the box has yet to take it (a
        // click on the main window under KWin): the screen decides.
        const std::optional<WId> keyboard = KeyboardWindowOnScreen(AnyNativeWindow());
        if (!keyboard) return true;
        if (*keyboard != 0) return !ours_.contains(*keyboard);
        // No window has it: the moment between a closing of the game's own
        // and the manager's next choice, or a program the manager does not
        // list (a Wayland one).
        return !Answering();
    }

    QWidget* BoxUp() const {
        if (!waiting_.empty()) return waiting_.back().box;
        QWidget* modal = QApplication::activeModalWidget();
        return IsGameWindow(modal) ? modal : nullptr;
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::Show && watched->isWindowType()) {
            ShowingNative(*static_cast<QWindow*>(watched));
            return false;
        }
        if (!watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (type == QEvent::MouseButtonPress && event->spontaneous()) {
            PlayerClicked(widget->window());
            return false;
        }
        if (!IsGameWindow(widget)) return false;
        switch (type) {
        case QEvent::Show:
            MoveToTop(widget);
            break;
        case QEvent::Hide:
            // A window that the manager hides (minimised) is not closed:
            // a box minimised stays modal, and the manager has the keyboard.
            if (!event->spontaneous()) Closed(widget);
            break;
        case QEvent::WindowActivate:
            Activated(widget);
            break;
        case QEvent::Close:
            if (event->spontaneous() && IsHeldByWaitingBox(widget)) {
                // The manager's close button and Alt+F4 on a window under a
                // waiting box: refused, as a modal box refuses them.
                qCDebug(lcKeyboard) << "the close of" << widget->windowTitle() << "waits for the box";
                event->ignore();
                BringUpBoxLater();
                return true;
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    // A box opened while the player was in another program, and what it
    // holds back: the game's other windows and the widget that had the
    // keyboard in each.
    struct WaitingBox {
        QPointer<QWidget> box;
        std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>> disabled;
    };

    explicit WindowOrder(QObject* parent) : QObject(parent) {
        qApp->installEventFilter(this);
        OnScreenStackingChange(*this, [this] { StackingChanged(); });
        OnPlayerReached(
            *this, [this](WId window) { Reached(window); },
            [](WId window) {
                // A window of the game under a modal box: Qt would only hand
                // the keyboard on to the box, with a stale time.
                QWidget* box = QApplication::activeModalWidget();
                QWidget* gained = GameWindowWithId(window);
                return IsGameWindow(box) && gained != nullptr && gained != box;
            });
    }
    ~WindowOrder() override { instance_ = nullptr; }

    // The game means `window` to be on top, from now on.
    void Intend(QWidget* window) {
        intended_ = window;
        over_ = nullptr;
        ++changes_;
    }

    // A native window of the game is about to be mapped. While the player is
    // in another program it is mapped with a user time of 0, so that the
    // window manager gives it no keyboard and keeps it under that program,
    // and it asks for the player's attention instead. Qt asks the manager to
    // activate a modal box as soon as it is mapped, with the time of the
    // game's latest news from the X server, which no manager's guard against
    // stolen keyboards turns down: such a box is mapped as an ordinary one,
    // and the game's other windows are disabled until it closes.
    void ShowingNative(QWindow& native) {
        QWidget* window = GameWindowOf(&native);
        if (window == nullptr) return;
        if (window->internalWinId() != 0) ours_.insert(window->internalWinId());
        // A box with no other window of the game shown (one of the main
        // window's start-up) has nothing to wait behind.
        const bool away = InBackground() && AnotherGameWindowShown(window);
        native.setProperty("_q_showWithoutActivating", away);
        const bool box = native.modality() != Qt::NonModal;
        if (!away) {
            if (box) Intend(window);
            return;
        }
        qCDebug(lcKeyboard) << window->windowTitle() << "comes up while the player is in another program";
        if (box) {
            native.setModality(Qt::NonModal);
            Wait(*window);
        }
        // Managers stack a window they have just mapped on top whatever its
        // user time, openbox the window and xfwm4 the box with the window
        // it belongs to: the game's windows go back under the program the
        // player is in, after the map that raised them. Each goes to the
        // bottom, the top one last, so that they keep their order, and a
        // box goes no lower than the window it belongs to.
        QPointer<QWidget> shown = window;
        QMetaObject::invokeMethod(
            this,
            [shown] {
                if (!shown) return;
                for (QWidget* w : GameWindowsBottomToTop()) w->lower();
                QApplication::alert(shown);
            },
            Qt::QueuedConnection);
    }

    // Disables every other window of the game while `box` waits: the
    // toolkit then gives them no key, click, menu or shortcut.
    void Wait(QWidget& box) {
        WaitingBox waiting{&box, {}};
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window == &box || !IsGameWindow(window) || !window->isVisible() || !window->isEnabled()) continue;
            waiting.disabled.emplace_back(window, window->focusWidget());
            window->setEnabled(false);
        }
        // A box belongs to a window of the game, and a window disabled
        // disables the windows it owns: the box is enabled again on its own.
        box.setEnabled(true);
        waiting_.push_back(std::move(waiting));
        connect(&box, &QObject::destroyed, this, [this] { EndWaits(); });
    }

    // The boxes that have closed (`closed`) or gone give their windows back,
    // the last box first.
    void EndWaits(const QWidget* closed = nullptr) {
        while (!waiting_.empty()) {
            WaitingBox& last = waiting_.back();
            if (last.box && last.box != closed && last.box->isVisible()) return;
            if (last.box && last.box->windowHandle() != nullptr) {
                last.box->windowHandle()->setModality(last.box->windowModality());
            }
            for (auto& [window, focus] : last.disabled) {
                if (!window) continue;
                window->setEnabled(true);
                if (focus && focus->window() == window) focus->setFocus(Qt::OtherFocusReason);
            }
            waiting_.pop_back();
        }
    }

    bool IsHeldByWaitingBox(const QWidget* window) const {
        for (const WaitingBox& waiting : waiting_) {
            for (const auto& held : waiting.disabled) {
                if (held.first == window) return true;
            }
        }
        return false;
    }

    void Closed(QWidget* window) {
        EndWaits(window);
        if (InBackground()) return;
        // Once the closing has run to its end: a box that closes inside a
        // handler is often followed by windows that the same handler brings
        // up (game over), and then the last of those is the one meant on
        // top; else the window now on top is.
        changed_.start();
        const int closing = ++changes_;
        QMetaObject::invokeMethod(
            this,
            [this, closing] {
                if (closing != changes_ || BoxUp() != nullptr) return;
                QWidget* top = TopGameWindow();
                if (top == nullptr) return;
                Intend(top);
                if (QApplication::activeWindow() != top) Activate(*top);
            },
            Qt::QueuedConnection);
    }

    void Activated(QWidget* window) {
        everActive_ = true;
        if (QWidget* box = BoxUp(); box != nullptr && window != box) {
            // The player has come back to the game, to a window under the
            // box: the box takes the keyboard, as a modal box does.
            BringUpBoxLater();
            return;
        }
        MoveToTop(window);
        if (!Answering()) {
            intended_ = window;
            return;
        }
        // After a window came up over another, only that other one's
        // activation is the manager's late move; after a closing, the
        // manager's activation of a window it leaves under others (its own
        // choice of where the keyboard goes back to). A window the player
        // clicks comes to the top as it is activated, and is his.
        const bool late = over_ ? window == over_.data() : window != TopGameWindow();
        if (intended_ && window != intended_ && late) {
            qCDebug(lcKeyboard) << "the manager activated" << window->windowTitle() << "over"
                                << intended_->windowTitle() << changed_.elapsed() << "ms after the game's change";
            AnswerLater();
        }
    }

    // The X server has given one of the game's windows the keyboard, or the
    // player has clicked one, which Qt may not report: a window under a
    // box hands them on to the box, even to a box minimised (openbox then
    // gives the main window no keyboard at all), with the server's time of
    // now (Qt's own request for a modal box, with the time of its latest
    // news from the server, is never made: GNOME Shell on Wayland turned it
    // down, older than its own change of the keyboard).
    void Reached(WId id) {
        QWidget* window = GameWindowWithId(id);
        if (window == nullptr) return;
        everActive_ = true;
        QWidget* box = BoxUp();
        if (box == nullptr || window == box) return;
        qCDebug(lcKeyboard) << window->windowTitle() << "was reached under the box" << box->windowTitle();
        BringUpBoxLater();
    }

    void PlayerClicked(QWidget* window) {
        if (!IsGameWindow(window) || BoxUp() != nullptr) return;
        // The player has chosen the window himself.
        changed_.invalidate();
        intended_ = window;
    }

    // Only after a window came up over another: openbox and GNOME Shell
    // stack the other one over it as they map it.
    void StackingChanged() {
        if (!Answering() || !over_ || !intended_ || !intended_->isVisible() || BoxUp() != nullptr) return;
        const std::vector<QWidget*> order = GameWindowsBottomToTop();
        const auto at = std::find(order.begin(), order.end(), intended_.data());
        if (at == order.end() || at + 1 == order.end()) return;
        if (std::find(at, order.end(), over_.data()) == order.end()) return;
        qCDebug(lcKeyboard) << "the manager stacked" << order.back()->windowTitle() << "over"
                            << intended_->windowTitle() << changed_.elapsed() << "ms after the game's change";
        AnswerLater();
    }

    // After the manager's own move has gone out.
    void AnswerLater() {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!Answering() || !intended_ || !intended_->isVisible() || BoxUp() != nullptr) return;
                intended_->raise();
                Activate(*intended_);
                MoveToTop(intended_);
            },
            Qt::QueuedConnection);
    }

    void BringUpBoxLater() {
        QMetaObject::invokeMethod(
            this,
            [this] {
                QWidget* box = BoxUp();
                if (box == nullptr || !box->isVisible()) return;
                if (box->isMinimized()) box->setWindowState(box->windowState() & ~Qt::WindowMinimized);
                box->raise();
                Activate(*box, /*handingOn=*/true);
            },
            Qt::QueuedConnection);
    }

    static inline WindowOrder* instance_ = nullptr;
    std::vector<QPointer<QWidget>> order_;
    // The window the game means to be on top, and the moment it last made a
    // change of its own.
    QPointer<QWidget> intended_;
    // The window it came up over, when only that one's moves are answered.
    QPointer<QWidget> over_;
    QElapsedTimer changed_;
    // Counts the changes, so that a closing knows whether a window has been
    // brought up since.
    int changes_ = 0;
    bool everActive_ = false;
    // Every native window the game has shown: the screen's active window is
    // the game's when it is one of them, even one that has just closed.
    std::set<WId> ours_;
    // Boxes opened while the player was in another program, the last on top.
    std::vector<WaitingBox> waiting_;
};

// Qt's own order: the windows the record saw come up, in that order, after
// those it never saw, which keep the order in which they were made.
void SortInQtOrder(std::vector<QWidget*>& windows) {
    const WindowOrder* order = WindowOrder::Instance();
    if (order == nullptr) return;
    std::stable_sort(windows.begin(), windows.end(), [order](const QWidget* a, const QWidget* b) {
        return order->Rank(a) < order->Rank(b);
    });
}

}  // namespace

namespace {

void BringUp(QWidget* window, QWidget* over) {
    if (window == nullptr) return;
    WindowOrder* order = WindowOrder::Instance();
    if (order != nullptr && order->InBackground()) {
        // Shown where the manager puts it, under the program the player is in.
        window->show();
        return;
    }
    window->show();
    window->raise();
    window->activateWindow();
    if (order != nullptr) order->BroughtUp(window, over);
}

}  // namespace

void BringUp(QWidget* window) { BringUp(window, nullptr); }

void BringUpOver(QWidget* window, QWidget* shownBefore) {
    BringUp(window, shownBefore != nullptr && shownBefore->isVisible() ? shownBefore : nullptr);
}

std::vector<QWidget*> GameWindowsBottomToTop() {
    std::vector<QWidget*> shown;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // A minimised window is off the screen, whatever place it keeps.
        if (IsGameWindow(widget) && widget->isVisible() && !widget->isMinimized()) {
            shown.push_back(widget);
        }
    }
    SortInQtOrder(shown);
    if (shown.empty()) return shown;

    // Qt's order stands for the windows the screen does not list (all of
    // them off X11); those it lists go below them, in its order.
    WId anyNative = 0;
    for (const QWidget* window : shown) anyNative = anyNative != 0 ? anyNative : window->internalWinId();
    const std::vector<WId> stacking = ScreenStacking(anyNative);
    auto listedAt = [&stacking](const QWidget* window) {
        const WId id = window->internalWinId();
        const auto found = id == 0 ? stacking.end() : std::find(stacking.begin(), stacking.end(), id);
        return found == stacking.end() ? -1 : static_cast<long>(found - stacking.begin());
    };
    std::vector<QWidget*> listed;
    std::vector<QWidget*> unlisted;
    for (QWidget* window : shown) (listedAt(window) < 0 ? unlisted : listed).push_back(window);
    std::sort(listed.begin(), listed.end(),
              [&listedAt](const QWidget* a, const QWidget* b) { return listedAt(a) < listedAt(b); });
    listed.insert(listed.end(), unlisted.begin(), unlisted.end());
    return listed;
}

QWidget* TopGameWindow() {
    const std::vector<QWidget*> windows = GameWindowsBottomToTop();
    return windows.empty() ? nullptr : windows.back();
}

QWidget* BoxUp() {
    const WindowOrder* order = WindowOrder::Instance();
    return order != nullptr ? order->BoxUp() : nullptr;
}

bool AnswersTheManager() {
    const WindowOrder* order = WindowOrder::Instance();
    return order != nullptr && order->Answering();
}

bool InBackground() {
    const WindowOrder* order = WindowOrder::Instance();
    return order != nullptr && order->InBackground();
}

void KeepKeyboardOnTop() { WindowOrder::Install(); }

}  // namespace huestack::ui
