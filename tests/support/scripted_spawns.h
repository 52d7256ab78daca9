#pragma once
// Spawns chosen in advance, for tests and benchmarks: each spawn takes a
// column 0..3 and a colour index 1..6 in turn; when the script runs out it
// starts over. Reseeds change nothing.

#include <cstddef>
#include <utility>
#include <vector>

#include "game/ports.h"
#include "game/random_sources.h"

namespace huestack {

class ScriptedSpawns final : public RandomPort {
public:
    using Spawn = SpawnChoice;
    explicit ScriptedSpawns(std::vector<Spawn> spawns) : spawns_(std::move(spawns)) {}
    void Reseed() override {}
    double Draw() override {
        if (spawns_.empty()) return 0.0;
        const Spawn& spawn = spawns_[(draws_ / 2) % spawns_.size()];
        const bool columnDraw = draws_ % 2 == 0;
        ++draws_;
        return DrawFor(spawn, columnDraw);
    }
    // How many draws have been made: two per spawn.
    std::size_t Draws() const { return draws_; }

private:
    std::vector<Spawn> spawns_;
    std::size_t draws_ = 0;
};

}  // namespace huestack
