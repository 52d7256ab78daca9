#include "ui/game_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace huestack::ui {

namespace {

// The face on a 32-unit grid, scaled to `size` pixels.
QPixmap DrawFace(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, size > 16);
    const qreal unit = size / 32.0;
    painter.scale(unit, unit);

    // At 16 pixels a thinner outline would vanish; keep it one pixel at least.
    const qreal outline = qMax(2.0, 1.0 / unit);
    painter.setPen(QPen(Qt::black, outline));
    painter.setBrush(QColor(255, 255, 0));
    painter.drawEllipse(QRectF(1 + outline / 2, 1 + outline / 2, 30 - outline, 30 - outline));

    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QRectF(9, 8, 4.5, 6.5));
    painter.drawEllipse(QRectF(18.5, 8, 4.5, 6.5));

    QPainterPath mouth;
    mouth.moveTo(8, 18);
    mouth.cubicTo(10, 27, 22, 27, 24, 18);
    mouth.cubicTo(20, 21, 12, 21, 8, 18);
    painter.setPen(QPen(QColor(255, 0, 0), qMax(1.5, 1.0 / unit)));
    painter.setBrush(QColor(255, 0, 0));
    painter.drawPath(mouth);
    return pixmap;
}

}  // namespace

QIcon GameIcon() {
    QIcon icon;
    for (int size : {16, 32, 64}) icon.addPixmap(DrawFace(size));
    return icon;
}

}  // namespace huestack::ui
