#include "ui/windows/secondary_window.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "ui/desktop/monitor_placement.h"
#include "ui/windows/accessible_widgets.h"

namespace huestack::ui {

SecondaryWindow::SecondaryWindow(QWidget* parent)
    // An ordinary window, not a tool window: a tool window would be
    // transient for the main window and stay above it, over the well of the
    // next game.
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    // Escape must reach the window even though nothing on it takes the focus.
    setFocusPolicy(Qt::StrongFocus);
    DescribeGameWidgetsToReaders();
}

void SecondaryWindow::PlaceAt(int left, int top) {
    const QPoint offset(left, top);
    const QWidget* main = parentWidget();
    move(main != nullptr ? OnMonitorOf(*main->window(), offset) : OnPrimaryMonitor(offset));
}

void SecondaryWindow::mousePressEvent(QMouseEvent* event) {
    // Presses on a label arrive here as well, since labels pass them on; only
    // the window's own ground closes it. (A menu bar keeps its presses.)
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    if (childAt(event->position().toPoint()) != nullptr) return;
    close();
}

void SecondaryWindow::keyPressEvent(QKeyEvent* event) {
    event->accept();
    if (event->key() == Qt::Key_Escape) close();
}

}  // namespace huestack::ui
