/*
 * Paints rectangular borders that lie wholly inside their rectangle, either alone or around a
 * fill, and offers a widget that is nothing but such a border. Both painting functions limit the
 * width by the same formula, which has to stay the same in both.
 */
#include "ui/frame_shape.h"

#include <QPainter>

#include "ui/system_colours.h"

namespace huestack::ui {

void PaintInsideBorder(QPainter& painter, const QRect& rect, int width, const QColor& colour) {
    if (width <= 0 || rect.isEmpty()) return;
    // In a 10 by 10 rectangle a width of 20 becomes 6: the top and bottom bands then overlap,
    // cover everything and leave no sides to draw.
    width = qMin(width, qMin(rect.width(), rect.height()) / 2 + 1);
    const int sideHeight = rect.height() - 2 * width;
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), width), colour);
    // QRect's bottom() is the last row inside, hence the + 1.
    painter.fillRect(QRect(rect.left(), rect.bottom() - width + 1, rect.width(), width), colour);
    if (sideHeight > 0) {
        painter.fillRect(QRect(rect.left(), rect.top() + width, width, sideHeight), colour);
        painter.fillRect(QRect(rect.right() - width + 1, rect.top() + width, width, sideHeight),
                         colour);
    }
}

void PaintFilledWithBorder(QPainter& painter, const QRect& rect, const QColor& fill, int width,
                           const QColor& border) {
    if (rect.isEmpty()) return;
    if (width <= 0) {
        painter.fillRect(rect, fill);
        return;
    }
    // A border as wide as PaintInsideBorder would draw it; the fill shows
    // only inside it.
    width = qMin(width, qMin(rect.width(), rect.height()) / 2 + 1);
    painter.fillRect(rect, border);
    const QRect inside = rect.adjusted(width, width, -width, -width);
    if (!inside.isEmpty()) painter.fillRect(inside, fill);
}

FrameShape::FrameShape(ColorValue borderColour, int borderWidth, QWidget* parent)
    : QWidget(parent), borderColour_(borderColour), borderWidth_(borderWidth) {
    // Clicks pass through to whatever lies beneath the frame.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void FrameShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintInsideBorder(painter, rect(), borderWidth_, ToQColor(borderColour_, palette()));
}

}  // namespace huestack::ui
