#pragma once
// Options > Demo > Fast and Slow: the computer plays a whole game by itself
// on Timer2, every block placed by the chooser.

#include "game/dropling_main.h"

namespace huestack {

// Each abandons whatever game is on, without game over or a high-score check,
// and starts a demo from an empty well. They differ only in DemoFast: a fast
// demo drops every block as soon as its column is chosen, so each block takes
// a single tick; a slow one lets it fall a row per tick.
void mnuFastDemo_Click(DroplingMain& game);
void mnuSlowDemo_Click(DroplingMain& game);

}  // namespace huestack
