#pragma once
// The Sub Totals window: the score of the current or last game broken down by
// kind of run, the dropped blocks' bonus and the total. It takes its figures
// once, when it opens, and keeps them until it is closed.

#include <QWidget>

#include "game/game_state.h"

class QKeyEvent;
class QMouseEvent;

namespace huestack::ui {

class BreakDown : public QWidget {
    Q_OBJECT

public:
    BreakDown(const huestack::GameState& game, QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load(const huestack::GameState& game);
};

}  // namespace huestack::ui
