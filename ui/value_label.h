#pragma once
// A counter of the main window: its number centred in a box with a
// single-line border.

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
