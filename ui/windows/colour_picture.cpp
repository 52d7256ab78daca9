#include "ui/windows/colour_picture.h"

#include <QPainter>

#include "game/colours.h"
#include "ui/windows/accessible_widgets.h"
#include "ui/windows/system_colours.h"

namespace huestack::ui {

namespace {

inline constexpr ColorValue kPictureBorder = 0x00C0C0C0;
inline constexpr int kBorder = 2;
inline constexpr int kLeftColumnWidth = 23;
inline constexpr int kRightColumnWidth = 22;
inline constexpr int kRowHeight = 11;

struct Swatch {
    QRect grid;
    ColorValue colour;
};

constexpr int kRightColumn = kBorder + kLeftColumnWidth;
constexpr int RowTop(int row) { return kBorder + row * kRowHeight; }

// Top row red and yellow, middle blue and white, bottom green and black.
const Swatch kSwatches[] = {
    {{kBorder, RowTop(0), kLeftColumnWidth, kRowHeight}, kRed},
    {{kRightColumn, RowTop(0), kRightColumnWidth, kRowHeight}, kYellow},
    {{kBorder, RowTop(1), kLeftColumnWidth, kRowHeight}, kBlue},
    {{kRightColumn, RowTop(1), kRightColumnWidth, kRowHeight}, kWhite},
    {{kBorder, RowTop(2), kLeftColumnWidth, kRowHeight}, kGreen},
    {{kRightColumn, RowTop(2), kRightColumnWidth, kRowHeight}, kBlack},
};

static_assert(kBorder + kLeftColumnWidth + kRightColumnWidth + kBorder == kPictureWidth);
static_assert(kBorder + 3 * kRowHeight + kBorder == kPictureHeight);

// The swatch's place in the widget. Neighbouring swatches share the same
// edge value, and an aliased fill snaps it to the device pixel grid, so the
// swatches meet without a seam or a blend at any screen scale.
QRectF Stretched(const QRect& grid, qreal scaleX, qreal scaleY) {
    return QRectF(grid.left() * scaleX, grid.top() * scaleY, grid.width() * scaleX,
                  grid.height() * scaleY);
}

}  // namespace

QImage ColourPictureImage() {
    QImage image(kPictureWidth, kPictureHeight, QImage::Format_RGB888);
    image.fill(ToQColor(kPictureBorder, QPalette()));
    QPainter painter(&image);
    for (const Swatch& swatch : kSwatches) painter.fillRect(swatch.grid, ToQColor(swatch.colour, QPalette()));
    return image;
}

ColourPicture::ColourPicture(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    DescribeGameWidgetsToReaders();
}

void ColourPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal scaleX = qreal(width()) / kPictureWidth;
    const qreal scaleY = qreal(height()) / kPictureHeight;
    painter.fillRect(rect(), ToQColor(kPictureBorder, palette()));
    for (const Swatch& swatch : kSwatches) {
        painter.fillRect(Stretched(swatch.grid, scaleX, scaleY), ToQColor(swatch.colour, palette()));
    }
}

}  // namespace huestack::ui
