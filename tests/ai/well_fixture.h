#pragma once
// A game on a well drawn as text, for the computer player's tests.

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/dropling_main.h"
#include "game/random_sources.h"
#include "tests/support/drawn_well.h"

namespace huestack::ai_testing {

using testing::ColourIndexOf;
using testing::DrawnWell;
using testing::DrawWell;
using testing::LetterOf;
using testing::LoadWell;

// A game whose spawns come from a script of (column, colour index) pairs.
struct WellGame {
    explicit WellGame(std::vector<ScriptedSpawns::Spawn> script, GamePorts ports = {})
        : spawns(std::move(script)), game(WithRandom(ports, &spawns)) {}

    ScriptedSpawns spawns;
    DroplingMain game;

private:
    static GamePorts WithRandom(GamePorts ports, RandomPort* random) {
        ports.random = random;
        return ports;
    }
};

}  // namespace huestack::ai_testing
