#pragma once
// A rectangle with a border and no fill, such as the frame round the colour
// picture: what lies under it shows through. The well paints its own frame.

#include <QWidget>

#include "game/colours.h"

class QPainter;
class QRegion;

namespace huestack::ui {

// The frames round the well and round the colour picture: 3 pixels of the
// inactive title-bar colour.
inline constexpr ColorValue kFrameColour = kInactiveTitleColour;
inline constexpr int kFrameBorderWidth = 3;  // pixels

class FrameShape final : public QWidget {
    Q_OBJECT
public:
    FrameShape(ColorValue borderColour, int borderWidth, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ColorValue borderColour_;
    int borderWidth_;
};

// Paints a border `width` pixels wide just inside `rect`.
void PaintInsideBorder(QPainter& painter, const QRect& rect, int width, const QColor& colour);

// Paints `rect` filled, with a border `width` pixels wide just inside it: the
// pixels of a fill and then PaintInsideBorder, in two fills instead of five.
void PaintFilledWithBorder(QPainter& painter, const QRect& rect, const QColor& fill, int width,
                           const QColor& border);

// The same two, for a paint event that asks for `exposed` only: the fills
// that lie wholly outside it, which the painter's clip would throw away, are
// not made at all. The pixels inside `exposed` are those of the two above.
void PaintInsideBorder(QPainter& painter, const QRect& rect, int width, const QColor& colour,
                       const QRegion& exposed);
void PaintFilledWithBorder(QPainter& painter, const QRect& rect, const QColor& fill, int width,
                           const QColor& border, const QRegion& exposed);

}  // namespace huestack::ui
