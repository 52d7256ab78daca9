#pragma once
// What must hold between any two events of a game: the well's own agreement
// of cells, block indices and pool, and the falling block in the colour the
// spawn drew. Returns a description of the first thing that does not, or
// empty text.

#include <string>

#include "game/game_state.h"

namespace huestack::ai_testing {

inline std::string ModelInvariantViolation(const GameState& game) {
    std::string wrong = game.TheWell().Disagreement(game.CurShape, game.BlockInPlay());
    if (!wrong.empty() || !game.BlockInPlay()) return wrong;
    if (game.FallingBlock().FillColor != game.CurColor) {
        return "the falling block " + std::to_string(game.CurShape) + " is not shown in its colour";
    }
    return {};
}

}  // namespace huestack::ai_testing
