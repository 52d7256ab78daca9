#pragma once
// What must hold between any two events of a game: the well's own agreement
// of cells, block indices and pool, and the falling block in the colour the
// spawn drew. Returns a description of the first thing that does not, or
// empty text.

#include <string>

#include "game/dropling_main.h"

namespace huestack::ai_testing {

inline std::string ModelInvariantViolation(const DroplingMain& game) {
    std::string wrong = game.State().TheWell().Disagreement(game.State().CurShape, game.State().BlockInPlay());
    if (!wrong.empty() || !game.State().BlockInPlay()) return wrong;
    if (game.State().FallingBlock().FillColor != game.State().CurColor) {
        return "the falling block " + std::to_string(game.State().CurShape) + " is not shown in its colour";
    }
    return {};
}

}  // namespace huestack::ai_testing
