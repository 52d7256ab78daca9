#pragma once
// The random sources of the spawn that read no clock (the clock-seeded one
// that the program plays with belongs to the front end: ui/desktop/clock_random.h).

#include <cstdint>
#include <vector>

#include "game/ports.h"

namespace huestack {

// A small, fast generator (splitmix64) whose state the reseeds stir.
class MixingGenerator {
public:
    explicit MixingGenerator(std::uint64_t seed = 0) : state_(seed) {}
    void Stir(std::uint64_t entropy) { state_ ^= Mix(entropy + 0x9E3779B97F4A7C15ULL); }
    double NextUniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    std::uint64_t Next() { return Mix(state_ += 0x9E3779B97F4A7C15ULL); }

private:
    static std::uint64_t Mix(std::uint64_t z) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    std::uint64_t state_;
};

// A reproducible source for the headless player and for tests: the same seed
// gives the same game. Reseeds change nothing.
class SeededRandom final : public RandomPort {
public:
    explicit SeededRandom(std::uint64_t seed) : generator_(seed) { generator_.Stir(seed); }
    void Reseed() override {}
    double Draw() override { return generator_.NextUniform(); }

private:
    MixingGenerator generator_;
};

// A spawn chosen in advance: a column 0..3 and a colour index 1..6.
struct SpawnChoice {
    int column;
    int colourIndex;
};

// The draw that the spawn turns back into exactly the choice's column (the
// first draw of a spawn) or colour (the second): the middle of the value's
// share of [0, 1).
inline double DrawFor(const SpawnChoice& choice, bool columnDraw) {
    return columnDraw ? (choice.column + 0.5) / 4.0 : (choice.colourIndex - 1 + 0.5) / 6.0;
}

}  // namespace huestack
