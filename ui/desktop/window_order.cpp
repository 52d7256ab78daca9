#include "ui/desktop/window_order.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

#include "ui/desktop/x11_hints.h"

namespace huestack::ui {

namespace {

// Each time the game answers the window manager (QT_LOGGING_RULES=
// "huestack.keyboard=true" shows them): which manager makes which move.
Q_LOGGING_CATEGORY(lcKeyboard, "huestack.keyboard", QtWarningMsg)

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

// `object` is `box` or lies inside it (a button, its shortcut, a popup of
// its text field).
bool InsideOf(const QObject* object, const QWidget* box) {
    for (; object != nullptr; object = object->parent()) {
        if (object == box || object == box->windowHandle()) return true;
    }
    return false;
}

// What the player does with the keyboard and the mouse, and the manager's
// close button.
bool IsInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

// Watches every window of the application: keeps Qt's own order of the
// game's windows, gives the keyboard to the top window whenever one of
// them closes, and keeps what the game opens by itself while the player is
// in another program from taking the keyboard.
//
// The window manager makes a choice of its own when a window closes: it
// gives the keyboard back to a window it gave it to before. Its choice comes
// after the game's, and would win: the game asks with the time of the
// player's key or click, and the X server turns down a request for the
// keyboard that is older than the last change of it, which the manager makes
// with a fresh time. So for a moment after a closing, each time a window
// other than the top one gets the keyboard, the top window asks for it
// again; that request carries the time of the news of the manager's choice,
// which is later than the choice.
class KeyboardKeeper final : public QObject {
public:
    static KeyboardKeeper* Instance() { return instance_; }
    static void Install() {
        if (instance_ == nullptr && qApp != nullptr) instance_ = new KeyboardKeeper(qApp);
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

    // The player is in another program: no window of the game has the
    // keyboard. Until the game has once had it, it has just been launched,
    // and its first window takes the keyboard as the player expects.
    bool InBackground() const {
        return everActive_ && QGuiApplication::applicationState() != Qt::ApplicationActive;
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (awayBox_ && IsInput(type) && !InsideOf(watched, awayBox_) &&
            (event->spontaneous() || type == QEvent::Shortcut || type == QEvent::ShortcutOverride)) {
            // The box is modal: nothing else of the game takes the player's
            // keys or clicks while it is open.
            event->ignore();
            return true;
        }
        if (type == QEvent::Show && watched->isWindowType()) {
            ShowingNative(*static_cast<QWindow*>(watched));
            return false;
        }
        if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::WindowActivate) {
            return false;
        }
        auto* window = qobject_cast<QWidget*>(watched);
        if (!IsGameWindow(window)) return false;
        switch (type) {
        case QEvent::Hide:
            if (window == awayBox_) {
                if (QWindow* native = window->windowHandle()) native->setModality(window->windowModality());
                awayBox_ = nullptr;
            }
            // A window that the manager hides (minimised) leaves the keyboard
            // to the manager; so does a game that is not in use.
            if (!event->spontaneous() &&
                QGuiApplication::applicationState() == Qt::ApplicationActive) {
                afterClosing_.start();
                GiveKeyboardToTopLater();
            }
            break;
        case QEvent::WindowActivate:
            everActive_ = true;
            if (awayBox_ && window != awayBox_) {
                // The player has come back to the game, to a window under
                // the box: the box takes the keyboard, as a modal box does.
                QPointer<QWidget> box = awayBox_;
                QMetaObject::invokeMethod(
                    this, [box] { if (box) BringUp(box); }, Qt::QueuedConnection);
                break;
            }
            MoveToTop(window);
            if (afterClosing_.isValid() && afterClosing_.elapsed() < kAnswerMs &&
                window != TopGameWindow()) {
                qCDebug(lcKeyboard) << "after a closing the manager activated" << window->windowTitle()
                                    << afterClosing_.elapsed() << "ms on";
                GiveKeyboardToTopLater();
            }
            break;
        default:
            MoveToTop(window);
            break;
        }
        return false;
    }

private:
    // How long after a closing the manager's own choice is answered. Every
    // manager the tests run under makes it after the game's, 15 to 180 ms
    // after the closing on a loaded machine. Longer would fight a player
    // who moves the keyboard himself (a click on another window reaches the
    // manager's stacking a moment after the keyboard, and would be taken
    // back).
    static constexpr qint64 kAnswerMs = 1000;

    explicit KeyboardKeeper(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }
    ~KeyboardKeeper() override { instance_ = nullptr; }

    // A native window of the game is about to be mapped. While the player is
    // in another program it is mapped with a user time of 0, so that the
    // window manager gives it no keyboard and keeps it under that program,
    // and it asks for the player's attention instead. Qt asks the manager to
    // activate a modal box as soon as it is mapped, with the time of the
    // game's latest news from the X server, which no manager's guard against
    // stolen keyboards turns down: such a box is mapped as an ordinary one,
    // and the keeper holds the rest of the game back until it closes.
    void ShowingNative(QWindow& native) {
        QWidget* window = GameWindowOf(&native);
        if (window == nullptr) return;
        const bool away = InBackground();
        native.setProperty("_q_showWithoutActivating", away);
        if (!away) return;
        qCDebug(lcKeyboard) << window->windowTitle() << "comes up while the player is in another program";
        if (native.modality() != Qt::NonModal) {
            native.setModality(Qt::NonModal);
            awayBox_ = window;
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

    // Once the closing has run to its end: a box that closes inside a
    // handler is often followed by windows that the same handler opens (game
    // over), and those come out on top.
    void GiveKeyboardToTopLater() {
        if (pending_) return;
        pending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                pending_ = false;
                if (QWidget* top = TopGameWindow()) top->activateWindow();
            },
            Qt::QueuedConnection);
    }

    static inline KeyboardKeeper* instance_ = nullptr;
    std::vector<QPointer<QWidget>> order_;
    QElapsedTimer afterClosing_;
    bool pending_ = false;
    bool everActive_ = false;
    // The modal box that came up while the player was in another program.
    QPointer<QWidget> awayBox_;
};

// Qt's own order: the windows the keeper saw come up, in that order, after
// those it never saw, which keep the order in which they were made.
void SortInQtOrder(std::vector<QWidget*>& windows) {
    const KeyboardKeeper* keeper = KeyboardKeeper::Instance();
    if (keeper == nullptr) return;
    std::stable_sort(windows.begin(), windows.end(), [keeper](const QWidget* a, const QWidget* b) {
        return keeper->Rank(a) < keeper->Rank(b);
    });
}

// Keeps `window` over `shownBefore` while the window manager is still
// bringing `shownBefore` up. A window that has just been created asks to be
// activated only once the X server has mapped it: at game over High
// Scores' request reaches the manager after Sub Totals', and the manager
// raises it over Sub Totals. The game answers with Sub Totals (under all
// five managers the tests run under, 20 to 140 ms after Sub Totals came up
// on a loaded machine). openbox and GNOME Shell also stack High Scores over
// Sub Totals as they map it, and are answered the same way when the
// screen's stacking changes. Goes when either window goes, and after a
// few seconds.
class KeepOver final : public QObject {
public:
    KeepOver(QWidget& shownBefore, QWidget* window)
        : QObject(&shownBefore), shownBefore_(&shownBefore), window_(window) {
        setObjectName("keep-over");
        since_.start();
        if (window != nullptr) connect(window, &QObject::destroyed, this, &QObject::deleteLater);
        shownBefore.installEventFilter(this);
        OnScreenStackingChange(*this, [this] { BringUpWhenUnder(); });
        QTimer::singleShot(kWatchMs, this, [this] { deleteLater(); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == shownBefore_ && event->type() == QEvent::WindowActivate) {
            qCDebug(lcKeyboard) << "the manager activated" << shownBefore_->windowTitle()
                                << "over" << (window_ ? window_->windowTitle() : QString())
                                << since_.elapsed() << "ms on";
            // After the other window's own activation has gone out.
            QPointer<QWidget> window = window_;
            QMetaObject::invokeMethod(
                this, [window] { if (window) BringUp(window); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    // How long a new window may take to come up: over twenty times the
    // longest measured, for a machine more loaded still.
    static constexpr int kWatchMs = 3000;

    void BringUpWhenUnder() {
        if (!window_ || !shownBefore_ || !window_->isVisible()) return;
        const std::vector<QWidget*> order = GameWindowsBottomToTop();
        const auto at = [&order](const QWidget* w) { return std::find(order.begin(), order.end(), w); };
        const auto before = at(shownBefore_);
        if (before == order.end() || at(window_) == order.end() || before < at(window_)) return;
        qCDebug(lcKeyboard) << "the manager stacked" << shownBefore_->windowTitle() << "over"
                            << window_->windowTitle() << since_.elapsed() << "ms on";
        BringUp(window_);
    }

    QPointer<QWidget> shownBefore_;
    QPointer<QWidget> window_;
    QElapsedTimer since_;
};

}  // namespace

void BringUp(QWidget* window) {
    if (window == nullptr) return;
    KeyboardKeeper* keeper = KeyboardKeeper::Instance();
    if (keeper != nullptr && keeper->InBackground()) {
        // Shown where the manager puts it, under the program the player is in.
        window->show();
        return;
    }
    window->show();
    window->raise();
    window->activateWindow();
    if (keeper != nullptr) keeper->MoveToTop(window);
}

void BringUpOver(QWidget* window, QWidget* shownBefore) {
    BringUp(window);
    if (window == nullptr || shownBefore == nullptr || !shownBefore->isVisible()) return;
    new KeepOver(*shownBefore, window);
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

void KeepKeyboardOnTop() { KeyboardKeeper::Install(); }

}  // namespace huestack::ui
