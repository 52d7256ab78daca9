#pragma once
// The game's colour values on screen. A value is either 0x00BBGGRR or
// 0x800000nn for system colour nn; the system colours come from one small
// table onto the Qt palette, so that everything the game paints in "the menu
// colour" (the window background, every block's border, the mark of a
// removed block) is one and the same colour.

#include <QColor>
#include <QPalette>

#include "game/colours.h"

namespace huestack::ui {

// The palette role that stands for system colour nn; Window for any number
// the game does not use.
QPalette::ColorRole SystemColourRole(int systemColourNumber);

// The colour of a game colour value, system colours read from `palette`.
QColor ToQColor(ColorValue value, const QPalette& palette);
// The same, with the application's palette.
QColor ToQColor(ColorValue value);

}  // namespace huestack::ui
