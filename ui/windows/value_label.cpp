#include "ui/windows/value_label.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyle>

#include "game/colours.h"
#include "ui/windows/accessible_widgets.h"
#include "ui/windows/frame_shape.h"
#include "ui/windows/system_colours.h"

namespace huestack::ui {

namespace {
constexpr int kBorderWidth = 1;  // pixels
}  // namespace

ValueLabel::ValueLabel(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    setTextFormat(Qt::PlainText);
    setContentsMargins(kBorderWidth, kBorderWidth, kBorderWidth, kBorderWidth);
    // Every pixel of the box is painted below, so Qt fills no background
    // first (which would take a painter of its own).
    setAttribute(Qt::WA_OpaquePaintEvent);
    DescribeGameWidgetsToReaders();
}

void ValueLabel::paintEvent(QPaintEvent* event) {
    // The painter starts with the widget's font and a pen of its text
    // colour (the foreground role), which is what QLabel draws its text with.
    QPainter painter(this);
    const QPalette& colours = palette();
    // A new number repaints the inside only, and the border is drawn where
    // the paint reaches it. It is a plain line in the button-text colour, not
    // in the label's own text colour as a Qt box frame would draw it.
    const QRect box = rect();
    const QRect inside = box.adjusted(kBorderWidth, kBorderWidth, -kBorderWidth, -kBorderWidth);
    PaintInsideBorder(painter, box, kBorderWidth, ToQColor(kButtonTextColour, colours), event->region());
    painter.fillRect(inside, colours.color(backgroundRole()));
    const QString& shown = text();
    if (shown.isEmpty()) return;
    // As QLabel draws plain text without a buddy: in the contents less the
    // margin, aligned for the layout direction, an '&' shown as it is.
    const int m = margin();
    const QRect textArea = contentsRect().adjusted(m, m, -m, -m);
    painter.drawText(textArea, QStyle::visualAlignment(layoutDirection(), alignment()), shown);
}

}  // namespace huestack::ui
