#include "game/random_sources.h"

namespace huestack {

double ScriptedSpawns::Draw() {
    if (spawns_.empty()) return 0.0;
    const Spawn& spawn = spawns_[(draws_ / 2) % spawns_.size()];
    const bool columnDraw = draws_ % 2 == 0;
    ++draws_;
    // The middle of the value's share of [0, 1) maps back to exactly it.
    return columnDraw ? (spawn.column + 0.5) / 4.0 : (spawn.colourIndex - 1 + 0.5) / 6.0;
}

}  // namespace huestack
