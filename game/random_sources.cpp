#include "game/random_sources.h"

#include <chrono>

namespace huestack {

namespace {

std::uint64_t TimeOfDayNanoseconds() {
    using namespace std::chrono;
    const auto now = system_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(duration_cast<nanoseconds>(now % days(1)).count());
}

}  // namespace

ClockRandom::ClockRandom() : generator_(TimeOfDayNanoseconds()) {
    generator_.Stir(static_cast<std::uint64_t>(
        std::chrono::steady_clock::now().time_since_epoch().count()));
}

void ClockRandom::Reseed() { generator_.Stir(TimeOfDayNanoseconds()); }

double ScriptedSpawns::Draw() {
    if (spawns_.empty()) return 0.0;
    const Spawn& spawn = spawns_[(draws_ / 2) % spawns_.size()];
    const bool columnDraw = draws_ % 2 == 0;
    ++draws_;
    // The middle of the value's share of [0, 1) maps back to exactly it.
    return columnDraw ? (spawn.column + 0.5) / 4.0 : (spawn.colourIndex - 1 + 0.5) / 6.0;
}

}  // namespace huestack
