#pragma once
// The game keeps positions and sizes in twips; a logical pixel is 15 of them.
// Qt's own high-DPI scaling takes it from logical pixels to the screen.

#include <QRect>

namespace huestack::ui {

inline constexpr int kTwipsPerPixel = 15;

constexpr int Px(int twips) { return twips / kTwipsPerPixel; }

// A control's place as the layout gives it: left, top, width, height in twips.
constexpr QRect PxRect(int left, int top, int width, int height) {
    return QRect(Px(left), Px(top), Px(width), Px(height));
}

}  // namespace huestack::ui
