#pragma once
// The Sub Totals window: the score of the current or last game broken down by
// kind of run, the dropped blocks' bonus and the total. It takes its figures
// once, when it opens, and keeps them until it is closed.

#include "game/game_state.h"
#include "ui/windows/secondary_window.h"

namespace huestack::ui {

class BreakDown : public SecondaryWindow {
    Q_OBJECT

public:
    BreakDown(const huestack::GameState& game, QWidget* parent);

private:
    void Form_Load(const huestack::GameState& game);
};

}  // namespace huestack::ui
