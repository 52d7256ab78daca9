/*
 * Registers fallback families for two font names, one of which the label font uses.
 */
#include "ui/desktop/fonts.h"

namespace huestack::ui {

void RegisterFontSubstitutes() {
    // Qt falls back to this only where the named family is missing.
    QFont::insertSubstitution(kLabelFontFamily, "Comic Neue");
    QFont::insertSubstitution(kHelpFontFamily, "Liberation Serif");
}

QFont LabelFont() {
    QFont font(kLabelFontFamily);
    font.setPointSizeF(12.0);
    font.setWeight(QFont::Normal);
    return font;
}

}  // namespace huestack::ui
