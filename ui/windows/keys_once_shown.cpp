#include "ui/windows/keys_once_shown.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "ui/desktop/x11_hints.h"

namespace huestack::ui {

namespace {

// The server's answer comes back within a few milliseconds on every X
// server the tests run on (Xvfb under each manager, GNOME Shell's
// Xwayland); should it never come, the box takes keys all the same rather
// than none.
constexpr int kLongestWaitMs = 500;

bool IsKeyEvent(QEvent::Type type) {
    return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
}

// The physical key where the platform names it, else the key it stands for.
int KeyOf(const QKeyEvent& key) {
    return key.nativeScanCode() != 0 ? static_cast<int>(key.nativeScanCode()) : key.key();
}

// True when `time` comes no later than `moment`; X server times wrap after
// about 49 days, so the difference decides.
bool NoLater(std::uint32_t time, std::uint32_t moment) {
    return static_cast<std::int32_t>(time - moment) <= 0;
}

// Opens the box's KeysOnceShown when the box is first shown.
class OpenWhenShown final : public QObject {
public:
    OpenWhenShown(QWidget& box, KeysOnceShown& keys) : QObject(&box), keys_(&keys) {
        box.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || event->spontaneous() || keys_ == nullptr) return false;
        auto* box = static_cast<QWidget*>(watched);
        QPointer<KeysOnceShown> keys = keys_;
        keys_ = nullptr;
        const bool asked = AskServerTime(*box, [keys](std::uint32_t now) {
            if (keys) keys->Open(now);
        });
        if (!asked) {
            keys->Open(std::nullopt);
        } else {
            QTimer::singleShot(kLongestWaitMs, keys, [keys] { keys->Open(std::nullopt); });
        }
        deleteLater();
        return false;
    }

private:
    QPointer<KeysOnceShown> keys_;
};

}  // namespace

KeysOnceShown::KeysOnceShown(QWidget& box) : QObject(&box), box_(box) {
    // Keys go to whichever widget of the box has the focus: watched for the
    // whole application, the box's own widgets picked out below.
    qApp->installEventFilter(this);
}

KeysOnceShown::~KeysOnceShown() {
    if (qApp != nullptr) qApp->removeEventFilter(this);
}

void KeysOnceShown::Open(std::optional<std::uint32_t> shownAt) {
    if (open_) return;
    open_ = true;
    shownAt_ = shownAt;
}

bool KeysOnceShown::eventFilter(QObject* watched, QEvent* event) {
    if (!IsKeyEvent(event->type())) return false;
    if (watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget != &box_ && !box_.isAncestorOf(widget)) return false;
    } else if (watched->isWindowType()) {
        // A key reaches the box's window before any widget of it: a screen
        // reader's bridge takes it there, and the copy it hands on carries
        // no time, so it is judged there by the time it came with.
        if (static_cast<QWindow*>(watched) != box_.windowHandle()) return false;
    } else {
        return false;
    }
    if (Takes(*event)) return false;
    // A key kept away is no key for a shortcut of the box either.
    if (event->type() == QEvent::ShortcutOverride) event->accept();
    return true;
}

bool KeysOnceShown::Takes(const QEvent& event) {
    if (!open_) return false;
    const auto& key = static_cast<const QKeyEvent&>(event);
    const auto time = static_cast<std::uint32_t>(key.timestamp());
    // With a screen reader on, Qt's bridge to it holds back every key that
    // gets past this filter at the box's window, lets the reader see it, and
    // then hands the box a copy that has lost the server's time (0). Such a
    // copy is a key taken here already (or one pressed since a reader came
    // on, which got to the bridge first): it is judged as keys are without a
    // clock, and a repeat of a key held from before stays out. Judged by its
    // lost time, every key would be kept from the box.
    const bool stamped = time != 0;
    if (stamped && shownAt_ && NoLater(time, *shownAt_)) return false;
    const int which = KeyOf(key);
    if (event.type() == QEvent::KeyRelease) {
        if (stamped) releasedAt_[which] = time;
        return pressedSince_.contains(which);
    }
    // An X server repeats a held key as a release and a press of the same
    // moment, which Qt does not always mark as a repeat.
    const auto released = releasedAt_.find(which);
    const bool repeat =
        key.isAutoRepeat() || (stamped && released != releasedAt_.end() && released->second == time);
    if (repeat) return pressedSince_.contains(which);
    if (event.type() == QEvent::KeyPress) pressedSince_.insert(which);
    return true;
}

void TakeKeysOnceShown(QWidget& box) { new OpenWhenShown(box, *new KeysOnceShown(box)); }

}  // namespace huestack::ui
