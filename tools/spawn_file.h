#pragma once
// A spawn file for the headless player: one spawn a line, "COLUMN COLOUR",
// the column 0 to 3 and the colour index 1 to 6, taken in place of the two
// random draws of each spawn.

#include <cstddef>
#include <string>
#include <vector>

#include "game/ports.h"
#include "game/random_sources.h"

namespace huestack::sim {

struct SpawnFile {
    std::vector<SpawnChoice> spawns;
    // Empty when the file was read whole; otherwise the one message for the
    // player, naming the file and, for a bad line, its number.
    std::string error;
};

SpawnFile ReadSpawnFile(const std::string& path);

// Thrown by SpawnSource when the game asks for a spawn the file does not have.
struct SpawnsRanOut {};

// Plays the file's spawns back once, in order; a game that outlasts the file
// is stopped rather than started over from the first line.
class SpawnSource final : public RandomPort {
public:
    explicit SpawnSource(std::vector<SpawnChoice> spawns) : spawns_(std::move(spawns)) {}
    void Reseed() override {}
    double Draw() override {
        // Two draws a spawn: column, then colour.
        if (draws_ >= 2 * spawns_.size()) throw SpawnsRanOut{};
        const double draw = DrawFor(spawns_[draws_ / 2], draws_ % 2 == 0);
        ++draws_;
        return draw;
    }

private:
    std::vector<SpawnChoice> spawns_;
    std::size_t draws_ = 0;
};

}  // namespace huestack::sim
