#pragma once
// The well: the window ground, the visible blocks of the pool that stand in
// it, painted in pool order as filled rectangles with their borders drawn
// inside them, and the frame `Shape1` over them all. The view paints every
// pixel of itself, so a change in the well costs one paint of the view alone:
// nothing under it or over it is painted again.

#include <cstdint>
#include <vector>

#include <QRect>
#include <QWidget>

#include "game/game_state.h"

namespace huestack::ui {

class WellView final : public QWidget {
    Q_OBJECT
public:
    WellView(const GameState& game, QWidget* parent);

    // Takes in the blocks as the game now has them and repaints only where a
    // block appeared, moved, changed or went; tells a screen reader what
    // changed in the game.
    void Refresh();

    const GameState& Game() const { return game_; }

    // The on-screen rectangle of a block at (left, top) twips, relative to the
    // client area.
    static QRect BlockRect(std::int32_t left, std::int32_t top);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct DrawnBlock {
        std::int32_t index;
        QRect rect;
        ColorValue fill;
        ColorValue border;
        int borderWidth;  // 0 when the border is transparent
        friend bool operator==(const DrawnBlock&, const DrawnBlock&) = default;
    };

    void TakeSnapshot(std::vector<DrawnBlock>& into);

    const GameState& game_;
    std::vector<DrawnBlock> drawn_;
    std::vector<DrawnBlock> next_;
    std::vector<std::int32_t> standing_;
};

}  // namespace huestack::ui
