#pragma once
// The ports of a game under test: those the test brings, and quiet ones for
// the rest (see game/quiet_ports.h). A test without a random source of its
// own gets seed 0's.

#include "game/ports.h"
#include "game/quiet_ports.h"
#include "game/random_sources.h"

namespace huestack::testing {

struct GivenPorts {
    RandomPort* random = nullptr;
    DialogPort* dialogs = nullptr;
    WindowPort* windows = nullptr;
    ProgramPort* program = nullptr;
    HighScorePort* highScores = nullptr;
    PlacementPort* placement = nullptr;
};

class TestPorts {
public:
    explicit TestPorts(GivenPorts given = {}) : given_(given) {}
    TestPorts(const TestPorts&) = delete;
    TestPorts& operator=(const TestPorts&) = delete;

    GamePorts Game() {
        return {given_.random ? *given_.random : seedZero_,
                given_.dialogs ? *given_.dialogs : quiet_.dialogs,
                given_.windows ? *given_.windows : quiet_.windows,
                given_.program ? *given_.program : quiet_.program,
                given_.highScores ? *given_.highScores : quiet_.highScores,
                given_.placement ? *given_.placement : quiet_.placement};
    }

private:
    GivenPorts given_;
    SeededRandom seedZero_{0};
    QuietPorts quiet_;
};

}  // namespace huestack::testing
