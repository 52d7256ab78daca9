#pragma once
// How big a long run is. The everyday run is short; the soak that the test
// command runs in the sanitizer build asks for the full size. A setting comes
// from the command line (--fast-games=10000) or, failing that, from the
// environment (HUESTACK_FAST_GAMES=10000), else the default below.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace huestack::reliability {

struct RunSettings {
    std::int64_t fastGames = 500;
    std::int64_t slowGames = 100;
    // Seed of the first game of each kind; the next games take the next seeds.
    std::int64_t firstSeed = 1;
    std::int64_t longGames = 3;
    std::int64_t longBlocks = 5000;
    std::int64_t kills = 200;
    std::int64_t killSeed = 1;
};

RunSettings& Settings();

// Takes the settings this program knows out of argv and the environment;
// anything it does not know is left for GoogleTest.
void ReadSettings(int& argc, char** argv);

}  // namespace huestack::reliability
