#pragma once
// The How to Play window: the aim of the game and the keys, on light yellow.
// Its contents never change; it only opens and closes.

#include <QWidget>

class QKeyEvent;
class QMouseEvent;
class QShowEvent;

namespace huestack::ui {

class Dropling4 : public QWidget {
    Q_OBJECT

public:
    explicit Dropling4(QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

}  // namespace huestack::ui
