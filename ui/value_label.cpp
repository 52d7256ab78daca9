#include "ui/value_label.h"

#include <QPainter>

#include "game/colours.h"
#include "ui/frame_shape.h"
#include "ui/system_colours.h"

namespace huestack::ui {

ValueLabel::ValueLabel(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    setTextFormat(Qt::PlainText);
    setContentsMargins(1, 1, 1, 1);
}

void ValueLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    // The border is a plain line in the button-text colour, not in the
    // label's own text colour as a Qt box frame would draw it.
    QPainter painter(this);
    PaintInsideBorder(painter, rect(), 1, ToQColor(kButtonTextColour, palette()));
}

}  // namespace huestack::ui
