#pragma once
// A test arranges the moment a game stands at the way a snapshot goes back:
// the change is made on a copy of the game's state, and the copy put back
// whole. The game's own handlers are the only other way its state changes.

#include "game/dropling_main.h"
#include "game/game_state.h"

namespace huestack::testing {

template <typename Change>
void Adjust(DroplingMain& game, Change&& change) {
    GameState moment = game.State();
    change(moment);
    game.Restore(moment);
}

}  // namespace huestack::testing
