#include "ui/windows/game_icon.h"

#include <QCoreApplication>
#include <QImage>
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
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal unit = size / 32.0;
    painter.scale(unit, unit);

    const qreal outline = 2.0;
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
    painter.setPen(QPen(QColor(255, 0, 0), 1.5));
    painter.setBrush(QColor(255, 0, 0));
    painter.drawPath(mouth);
    return pixmap;
}

// At 16 pixels a scaled drawing smudges the eyes; the small face is set
// pixel by pixel instead: # outline, Y face, B eyes, R mouth.
constexpr const char* kSmallFace[16] = {
    "................",
    ".....######.....",
    "...##YYYYYY##...",
    "..#YYYYYYYYYY#..",
    ".#YYYYYYYYYYYY#.",
    ".#YYYBBYYBBYYY#.",
    "#YYYYBBYYBBYYYY#",
    "#YYYYYYYYYYYYYY#",
    "#YYRYYYYYYYYRYY#",
    "#YYYRRRRRRRRYYY#",
    ".#YYYRRRRRRYYY#.",
    ".#YYYYRRRRYYYY#.",
    "..#YYYYYYYYYY#..",
    "...##YYYYYY##...",
    ".....######.....",
    "................",
};

QPixmap SmallFace() {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            switch (kSmallFace[y][x]) {
            case '#':
            case 'B': image.setPixel(x, y, qRgb(0, 0, 0)); break;
            case 'Y': image.setPixel(x, y, qRgb(255, 255, 0)); break;
            case 'R': image.setPixel(x, y, qRgb(255, 0, 0)); break;
            default: break;
            }
        }
    }
    return QPixmap::fromImage(image);
}

QIcon* shared = nullptr;

QIcon DrawIcon() {
    QIcon icon;
    icon.addPixmap(SmallFace());
    // 64 serves a 32-pixel icon on a screen at twice the scale.
    for (int size : {32, 64}) icon.addPixmap(DrawFace(size));
    return icon;
}

}  // namespace

const QIcon& GameIcon() {
    if (shared == nullptr) {
        shared = new QIcon(DrawIcon());
        // Pixmaps belong to the application that made them; the icon goes
        // when it does, and a later application draws its own.
        qAddPostRoutine([] {
            delete shared;
            shared = nullptr;
        });
    }
    return *shared;
}

}  // namespace huestack::ui
