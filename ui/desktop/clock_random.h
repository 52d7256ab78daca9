#pragma once
// The program's own random source: reseeded from the time of day before each
// draw, as the game's rules ask. The clock belongs to the front end, so this
// source lives here and main gives it to the game.

#include <chrono>
#include <cstdint>

#include "game/ports.h"
#include "game/random_sources.h"

namespace huestack::ui {

// The time is mixed into the running state rather than replacing it, so two
// reseeds within one tick of the clock still give fresh draws.
class ClockRandom final : public RandomPort {
public:
    ClockRandom() : generator_(TimeOfDayNanoseconds()) {
        generator_.Stir(static_cast<std::uint64_t>(
            std::chrono::steady_clock::now().time_since_epoch().count()));
    }
    void Reseed() override { generator_.Stir(TimeOfDayNanoseconds()); }
    double Draw() override { return generator_.NextUniform(); }

private:
    static std::uint64_t TimeOfDayNanoseconds() {
        using namespace std::chrono;
        const auto now = system_clock::now().time_since_epoch();
        return static_cast<std::uint64_t>(duration_cast<nanoseconds>(now % days(1)).count());
    }

    MixingGenerator generator_;
};

}  // namespace huestack::ui
