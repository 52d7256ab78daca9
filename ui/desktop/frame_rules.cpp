#include "ui/desktop/frame_rules.h"

#include <QEvent>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QTimer>
#include <QWidget>

#include "ui/desktop/x11_hints.h"

namespace huestack::ui {

namespace {

// How long a window's place and size must stay unchanged before the keeper
// takes them as settled: a manager's maximise or move comes as a few events
// within milliseconds, a player's drag as a stream of them. Needed for the
// managers that do what a window's hints refuse: openbox and KWin maximise
// the main window, KWin lets the player drag High Scores and How to Play.
// (xfwm4, mutter and GNOME Shell honour the hints and never set it going.)
constexpr int kSettleMs = 40;
// Tries in a row before the keeper gives in to a manager that will not take
// the window out of the maximised state, or have it back where it was: it
// never fights one for good. Openbox and KWin answer a burst of maximise
// requests with a maximise each, which can outlast one round.
constexpr int kMostTries = 4;

constexpr Qt::WindowStates kEnlargedStates = Qt::WindowMaximized | Qt::WindowFullScreen;

struct Place {
    QPoint frameTopLeft;
    QSize size;
    bool operator==(const Place&) const = default;
};

class FrameRulesKeeper final : public QObject {
public:
    FrameRulesKeeper(QWidget& window, FrameRules rules)
        : QObject(&window), window_(window), rules_(rules) {
        settle_.setSingleShot(true);
        settle_.setInterval(kSettleMs);
        connect(&settle_, &QTimer::timeout, this, &FrameRulesKeeper::Settle);
        window.installEventFilter(this);
    }

    const FrameRules& Rules() const { return rules_; }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_) return false;
        switch (event->type()) {
        case QEvent::Show:
            // A show that the program asks for comes before the window is
            // mapped: the moment a manager reads the hints.
            if (!event->spontaneous()) Opened();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            if (Holds()) Changed();
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool MayMaximise() const { return (rules_.functions & kMotifMaximise) != 0; }
    bool MayMove() const { return (rules_.functions & kMotifMove) != 0; }
    bool MayResize() const { return (rules_.functions & kMotifResize) != 0; }
    bool Holds() const { return !MayMaximise() || !MayMove() || !MayResize(); }

    void Opened() {
        if (OnX11()) {
            SetMotifFunctions(window_, rules_.functions);
            if (!rules_.taskbarEntry) SetSkipTaskbar(window_);
            if (!MayMove()) DropWindowType(window_);
        }
        rest_.reset();
        correcting_ = false;
        unanswered_ = 0;
        rounds_ = 0;
        putBacks_ = 0;
        if (Holds()) settle_.start();
    }

    // Maximised or full screen, as the manager has it; Qt's own belief
    // counts too, so that Qt never asks for the state back later.
    bool Enlarged() const {
        return (window_.windowState() & kEnlargedStates) || ManagerEnlarged(window_);
    }

    void Changed() {
        if (busy_ || !window_.isVisible()) return;
        // Undone at once, not when things settle: the window shows full
        // screen until the manager has taken the state back.
        if (!MayMaximise()) {
            if (!Enlarged()) {
                unanswered_ = 0;
                rounds_ = 0;
            } else if (unanswered_ < kMostTries) {
                Undo();
            }
        }
        settle_.start();
    }

    void Undo() {
        busy_ = true;
        correcting_ = true;
        ++unanswered_;
        if (window_.windowState() & kEnlargedStates)
            window_.setWindowState(window_.windowState() & ~kEnlargedStates);
        // Also when Qt believes the window normal: a manager that maximises
        // again while Qt is taking the state away leaves Qt none the wiser.
        AskNormalState(window_);
        busy_ = false;
    }

    // The window has kept its place and size for a moment: what the player
    // or the game left is its place from now on; what a manager did against
    // the rules is put back.
    void Settle() {
        if (!window_.isVisible() || window_.isMinimized()) return;
        if (!MayMaximise() && Enlarged()) {
            // Still enlarged once the manager has gone quiet: a burst of
            // maximise requests can outlast one round of tries (each request
            // comes back before the game sees the window normal), so a quiet
            // moment earns a fresh round, a few rounds at most.
            if (unanswered_ >= kMostTries && rounds_ < kMostTries) {
                ++rounds_;
                unanswered_ = 0;
            }
            if (unanswered_ < kMostTries) {
                Undo();
                settle_.start();
            }
            return;
        }
        unanswered_ = 0;
        rounds_ = 0;
        const Place now{window_.frameGeometry().topLeft(), window_.size()};
        if (!rest_) {
            rest_ = now;
            return;
        }
        const bool moved = now.frameTopLeft != rest_->frameTopLeft;
        const bool resized = now.size != rest_->size;
        if ((correcting_ || (moved && !MayMove()) || (resized && !MayResize())) && (moved || resized) &&
            putBacks_ < kMostTries) {
            ++putBacks_;
            correcting_ = true;
            PutBack(moved, resized);
            settle_.start();
            return;
        }
        correcting_ = false;
        putBacks_ = 0;
        rest_ = now;
    }

    void PutBack(bool moved, bool resized) {
        busy_ = true;
        if (resized) window_.resize(rest_->size);
        if (moved) window_.move(rest_->frameTopLeft);
        busy_ = false;
    }

    QWidget& window_;
    FrameRules rules_;
    QTimer settle_;
    // Where the window stands by the rules: where it opened, then wherever
    // the player took it, as far as the rules let the player.
    std::optional<Place> rest_;
    // Putting back what a manager did; its own move and resize events then
    // do not count as the player's.
    bool correcting_ = false;
    // Requests to leave the maximised state that the manager has not
    // answered, and put-backs in a row that did not hold.
    int unanswered_ = 0;
    // Fresh rounds of tries begun since the window was last seen normal.
    int rounds_ = 0;
    int putBacks_ = 0;
    bool busy_ = false;
};

}  // namespace

void KeepFrameRules(QWidget& window, FrameRules rules) { new FrameRulesKeeper(window, rules); }

std::optional<FrameRules> FrameRulesOf(const QWidget& window) {
    for (const QObject* child : window.children()) {
        if (const auto* keeper = dynamic_cast<const FrameRulesKeeper*>(child)) return keeper->Rules();
    }
    return std::nullopt;
}

}  // namespace huestack::ui
