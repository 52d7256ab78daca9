#pragma once
// The game's icon, carried by every window: a yellow smiling face with black
// eyes and outline and a red mouth on a transparent ground, drawn in code at
// 16 and 32 pixels (and at twice that for high-DPI screens).

#include <QIcon>

namespace huestack::ui {

// Drawn once, at the first call, and shared from then on: a window that
// opened with an icon of its own would leave its drawings behind in Qt's
// pixmap cache when it closed. It is let go with the application.
const QIcon& GameIcon();

}  // namespace huestack::ui
