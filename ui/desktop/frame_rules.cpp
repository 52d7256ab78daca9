#include "ui/desktop/frame_rules.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "ui/desktop/x11_hints.h"

namespace huestack::ui {

namespace {

class FrameRulesKeeper final : public QObject {
public:
    FrameRulesKeeper(QWidget& window, FrameRules rules) : QObject(&window), rules_(rules) {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWidget*>(watched);
        if (window == nullptr) return false;
        // A show that the program asks for comes before the window is
        // mapped: the moment a manager reads the hints.
        if (event->type() == QEvent::Show && !event->spontaneous()) Apply(*window);
        if (event->type() == QEvent::WindowStateChange && !(rules_.functions & kMotifMaximise) &&
            window->isMaximized()) {
            // Undone after the change has been taken in, not inside it.
            QPointer<QWidget> guard(window);
            QMetaObject::invokeMethod(
                this,
                [guard] {
                    if (guard && guard->isMaximized())
                        guard->setWindowState(guard->windowState() & ~Qt::WindowMaximized);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    void Apply(QWidget& window) const {
        if (!OnX11()) return;
        SetMotifFunctions(window, rules_.functions);
        if (!rules_.taskbarEntry) SetSkipTaskbar(window);
    }

public:
    const FrameRules& Rules() const { return rules_; }

private:
    FrameRules rules_;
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
