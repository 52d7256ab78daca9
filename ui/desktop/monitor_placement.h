#pragma once
// Where a window of the game opens on a desktop of several monitors. Each
// window has its place as offsets from a monitor's top-left corner: the main
// window on the primary monitor, every other window on the monitor that
// holds the main window, so that High Scores comes up beside the well the
// player is looking at. On one monitor the offsets are the places on screen.

#include <QPoint>

class QScreen;
class QWidget;

namespace huestack::ui {

// The monitor that holds `window`: the one under the middle of its frame,
// else the one Qt has it on. Null only when the desktop has no monitor.
QScreen* MonitorHolding(const QWidget& window);

// `offset` from the top-left corner of the primary monitor.
QPoint OnPrimaryMonitor(QPoint offset);

// `offset` from the top-left corner of the monitor that holds `window`.
QPoint OnMonitorOf(const QWidget& window, QPoint offset);

}  // namespace huestack::ui
