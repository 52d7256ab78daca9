#include "ui/desktop/icon_names.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace huestack::ui {

namespace {

class IconNameKeeper final : public QObject {
public:
    explicit IconNameKeeper(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // A show that the program asks for comes before the window is
        // mapped, so the name is there when a panel first reads it.
        if (event->type() != QEvent::Show && event->type() != QEvent::WindowTitleChange) {
            return false;
        }
        auto* window = qobject_cast<QWidget*>(watched);
        if (window == nullptr || !window->isWindow()) return false;
        const Qt::WindowType type = window->windowType();
        if (type != Qt::Window && type != Qt::Dialog) return false;
        if (window->windowIconText() != window->windowTitle()) {
            window->setWindowIconText(window->windowTitle());
        }
        return false;
    }
};

}  // namespace

void KeepIconNamesAsTitles() {
    static IconNameKeeper* keeper = nullptr;
    if (keeper == nullptr && qApp != nullptr) keeper = new IconNameKeeper(qApp);
}

}  // namespace huestack::ui
