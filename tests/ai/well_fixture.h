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
#include "tests/support/scripted_spawns.h"
#include "tests/support/drawn_well.h"
#include "tests/support/test_ports.h"

namespace huestack::ai_testing {

using testing::ColourIndexOf;
using testing::DrawnWell;
using testing::DrawWell;
using testing::LetterOf;
using testing::LoadWell;

// A game whose spawns come from a script of (column, colour index) pairs;
// the ports not given are quiet.
struct WellGame {
    explicit WellGame(std::vector<ScriptedSpawns::Spawn> script, testing::GivenPorts given = {})
        : spawns(std::move(script)), ports(WithRandom(given, &spawns)), game(ports.Game()) {}

    ScriptedSpawns spawns;
    testing::TestPorts ports;
    DroplingMain game;

private:
    static testing::GivenPorts WithRandom(testing::GivenPorts given, RandomPort* random) {
        given.random = random;
        return given;
    }
};

}  // namespace huestack::ai_testing
