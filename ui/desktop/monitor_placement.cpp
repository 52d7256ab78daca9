#include "ui/desktop/monitor_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace huestack::ui {

namespace {

QPoint FromCorner(const QScreen* monitor, QPoint offset) {
    // With no monitor at all (a display whose outputs are all off) there is
    // no corner to count from but the desktop's own.
    return monitor != nullptr ? monitor->geometry().topLeft() + offset : offset;
}

}  // namespace

QScreen* MonitorHolding(const QWidget& window) {
    // The frame's middle decides for a window that straddles two monitors,
    // as the window managers decide which monitor a window is on.
    if (QScreen* under = QGuiApplication::screenAt(window.frameGeometry().center())) return under;
    // Off every monitor (dragged into a gap of the desktop): where Qt has it.
    if (QScreen* own = window.screen()) return own;
    return QGuiApplication::primaryScreen();
}

QPoint OnPrimaryMonitor(QPoint offset) { return FromCorner(QGuiApplication::primaryScreen(), offset); }

QPoint OnMonitorOf(const QWidget& window, QPoint offset) {
    return FromCorner(MonitorHolding(window), offset);
}

}  // namespace huestack::ui
