/*
 * Draws rectangular borders, with or without a filled middle, out of plain rectangle fills. The
 * public functions come in pairs that share one helper: one form passes a null region and makes
 * each fill, the other passes the address of the caller's region so that fills wholly outside it
 * are skipped. The widget at the end uses the first form to draw a border round its own edge.
 */
#include "ui/windows/frame_shape.h"

#include <QPainter>
#include <QRegion>

#include "ui/windows/system_colours.h"

namespace huestack::ui {

namespace {

// Fills `part` unless `exposed` is given and `part` lies wholly outside it.
void FillExposed(QPainter& painter, const QRect& part, const QColor& colour, const QRegion* exposed) {
    if (exposed != nullptr && !exposed->intersects(part)) return;
    painter.fillRect(part, colour);
}

void InsideBorder(QPainter& painter, const QRect& rect, int width, const QColor& colour,
                  const QRegion* exposed) {
    if (width <= 0 || rect.isEmpty()) return;
    // Caps the width just past half the shorter side, so the bands cover the rectangle without
    // leaving it. At 10 by 4 a width of 5 becomes 3: the top band takes rows 0 to 2, the bottom
    // one rows 1 to 3, and sideHeight is -2, so no sides are drawn.
    width = qMin(width, qMin(rect.width(), rect.height()) / 2 + 1);
    const int sideHeight = rect.height() - 2 * width;
    FillExposed(painter, QRect(rect.left(), rect.top(), rect.width(), width), colour, exposed);
    // QRect::bottom() is the last row inside, hence the + 1: for rows 0 to 9 and width 3 the band
    // starts at row 7.
    FillExposed(painter, QRect(rect.left(), rect.bottom() - width + 1, rect.width(), width), colour,
                exposed);
    if (sideHeight > 0) {
        FillExposed(painter, QRect(rect.left(), rect.top() + width, width, sideHeight), colour, exposed);
        FillExposed(painter, QRect(rect.right() - width + 1, rect.top() + width, width, sideHeight),
                    colour, exposed);
    }
}

void FilledWithBorder(QPainter& painter, const QRect& rect, const QColor& fill, int width,
                      const QColor& border, const QRegion* exposed) {
    if (rect.isEmpty()) return;
    if (width <= 0) {
        FillExposed(painter, rect, fill, exposed);
        return;
    }
    // A border as wide as PaintInsideBorder would draw it; the fill shows
    // only inside it.
    width = qMin(width, qMin(rect.width(), rect.height()) / 2 + 1);
    // The border colour goes down first over the whole rectangle; the fill must follow, or it
    // would be covered.
    FillExposed(painter, rect, border, exposed);
    const QRect inside = rect.adjusted(width, width, -width, -width);
    if (!inside.isEmpty()) FillExposed(painter, inside, fill, exposed);
}

}  // namespace

void PaintInsideBorder(QPainter& painter, const QRect& rect, int width, const QColor& colour) {
    InsideBorder(painter, rect, width, colour, nullptr);
}

void PaintFilledWithBorder(QPainter& painter, const QRect& rect, const QColor& fill, int width,
                           const QColor& border) {
    FilledWithBorder(painter, rect, fill, width, border, nullptr);
}

void PaintInsideBorder(QPainter& painter, const QRect& rect, int width, const QColor& colour,
                       const QRegion& exposed) {
    InsideBorder(painter, rect, width, colour, &exposed);
}

void PaintFilledWithBorder(QPainter& painter, const QRect& rect, const QColor& fill, int width,
                           const QColor& border, const QRegion& exposed) {
    FilledWithBorder(painter, rect, fill, width, border, &exposed);
}

FrameShape::FrameShape(ColorValue borderColour, int borderWidth, QWidget* parent)
    : QWidget(parent), borderColour_(borderColour), borderWidth_(borderWidth) {
    // Clicks pass through to whatever lies beneath the frame.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void FrameShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The palette is read at each paint, not stored at construction.
    PaintInsideBorder(painter, rect(), borderWidth_, ToQColor(borderColour_, palette()));
}

}  // namespace huestack::ui
