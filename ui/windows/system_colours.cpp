/*
 * Turns a game colour value into a QColor: a system colour goes through the table to a palette
 * role, other values are unpacked byte by byte.
 */
#include "ui/windows/system_colours.h"

#include <QApplication>

namespace huestack::ui {

namespace {

struct SystemColour {
    int number;
    QPalette::ColorRole role;
};

// 4 menu bar, 3 inactive title bar, 15 button face, 18 button text.
constexpr SystemColour kSystemColours[] = {
    {4, QPalette::Window},
    {3, QPalette::Dark},
    {15, QPalette::Button},
    {18, QPalette::ButtonText},
};

}  // namespace

QPalette::ColorRole SystemColourRole(int systemColourNumber) {
    for (const SystemColour& entry : kSystemColours) {
        if (entry.number == systemColourNumber) return entry.role;
    }
    return QPalette::Window;
}

QColor ToQColor(ColorValue value, const QPalette& palette) {
    if (IsSystemColour(value)) {
        const int number = static_cast<int>(value & 0xFFu);
        // Read from the Active group, so the colour stays the same when a window loses focus.
        return palette.color(QPalette::Active, SystemColourRole(number));
    }
    // Red is the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(static_cast<int>(value & 0xFFu), static_cast<int>((value >> 8) & 0xFFu),
                  static_cast<int>((value >> 16) & 0xFFu));
}

QColor ToQColor(ColorValue value) { return ToQColor(value, QApplication::palette()); }

}  // namespace huestack::ui
