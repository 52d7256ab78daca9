#pragma once
// A counter of the main window: its number centred in a box with a
// single-line border.
//
// The counter paints itself, opaque, in one painter: the box (the border in
// the button-text colour, the palette's window colour inside) and then the
// text, laid out as QLabel lays out plain text. Nothing is painted under it
// and no second painter draws over it, which matters in a fast demo, where
// the score changes on every tick.

#include <QLabel>

namespace huestack::ui {

class ValueLabel final : public QLabel {
    Q_OBJECT
public:
    explicit ValueLabel(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace huestack::ui
