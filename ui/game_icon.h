#pragma once
// The game's icon, carried by every window: a yellow smiling face with black
// eyes and outline and a red mouth on a transparent ground, drawn in code at
// 16 and 32 pixels (and at twice that for high-DPI screens).

#include <QIcon>

namespace huestack::ui {

QIcon GameIcon();

}  // namespace huestack::ui
