#pragma once
// A game under test: scripted spawns, scripted boxes, and wells drawn as text.

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/dropling_main.h"
#include "game/quiet_ports.h"
#include "game/random_sources.h"
#include "tests/support/scripted_spawns.h"
#include "tests/support/drawn_well.h"
#include "tests/support/gtest_dialogs.h"

namespace huestack::testing {

class CountingWindows final : public WindowPort {
public:
    std::vector<std::string> opened;
    void ShowHighScores() override { opened.push_back("High Scores"); }
    void ShowSubTotals() override { opened.push_back("Sub Totals"); }
};

class CountingProgram final : public ProgramPort {
public:
    int ends = 0;
    void EndProgram() override { ++ends; }
};

using Rows = DrawnWell;

// A game whose spawns follow the script: column, colour letter, ...
struct TestGame {
    explicit TestGame(std::vector<ScriptedSpawns::Spawn> spawns = {{0, 1}})
        : random(std::move(spawns)),
          game(GamePorts{random, dialogs, windows, program, quiet.highScores, quiet.placement}) {}

    ScriptedSpawns random;
    TestDialogs dialogs;
    CountingWindows windows;
    CountingProgram program;
    QuietPorts quiet;
    DroplingMain game;

    // Puts landed blocks where the rows show them, as a game would have left
    // them; CurShape ends on the last of them.
    void Arrange(const Rows& rows) { LoadWell(game, rows); }

    std::vector<std::string> Drawn() const { return DrawWell(game); }

    // Ticks Timer1 until the falling block locks (the next block is spawned)
    // or the game ends. Returns the number of ticks.
    int TickUntilLocked(int limit = 64) {
        const std::int32_t block = game.CurShape;
        for (int ticks = 1; ticks <= limit; ++ticks) {
            game.Timer1_Timer();
            if (game.CurShape != block || !game.BlockInPlay()) return ticks;
        }
        return -1;
    }
};

inline std::vector<std::string> ToVector(const Rows& rows) { return rows.Full(); }

}  // namespace huestack::testing
