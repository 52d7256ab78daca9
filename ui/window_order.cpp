#include "ui/window_order.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace huestack::ui {

namespace {

// Watches the native window of the window shown first for its first
// exposure, then brings the other one up and goes.
class OnFirstExpose final : public QObject {
public:
    OnFirstExpose(QWindow& shownBefore, QWidget* window)
        : QObject(&shownBefore), window_(window) {
        shownBefore.installEventFilter(this);
    }

    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() != QEvent::Expose) return false;
        auto* exposed = qobject_cast<QWindow*>(parent());
        if (exposed == nullptr || !exposed->isExposed()) return false;
        // After the exposed window's own activation has gone out.
        QPointer<QWidget> window = window_;
        QMetaObject::invokeMethod(
            exposed, [window] { if (window) BringUp(window); }, Qt::QueuedConnection);
        deleteLater();
        exposed->removeEventFilter(this);
        return false;
    }

private:
    QPointer<QWidget> window_;
};

}  // namespace

void BringUp(QWidget* window) {
    if (window == nullptr) return;
    window->show();
    window->raise();
    window->activateWindow();
}

void BringUpOver(QWidget* window, QWidget* shownBefore) {
    BringUp(window);
    if (window == nullptr || shownBefore == nullptr || !shownBefore->isVisible()) return;
    QWindow* native = shownBefore->windowHandle();
    if (native == nullptr || native->isExposed()) return;
    new OnFirstExpose(*native, window);
}

}  // namespace huestack::ui
