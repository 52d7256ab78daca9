#pragma once
// A game under test, over the one double of each port: spawns from a script
// (column, colour index, ...) unless the test brings a random source of its
// own (a seeded one), boxes answered from a script, and the windows, the end
// of the program, the table and the player counted. The player keeps every
// block in the column it appeared in, unless the test hands the game one of
// its own (the computer player, a strategy of the test's). A test whose game
// keeps its table in a score book on a file hands the game that book and the
// book's boxes instead of the counted table and the scripted boxes.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/dropling_main.h"
#include "game/ports.h"
#include "tests/support/adjusted_state.h"
#include "tests/support/counting_ports.h"
#include "tests/support/drawn_well.h"
#include "tests/support/gtest_dialogs.h"
#include "tests/support/scripted_spawns.h"

namespace huestack::testing {

struct TestGame {
    explicit TestGame(std::vector<ScriptedSpawns::Spawn> script = {{0, 1}})
        : spawns(std::move(script)), random(spawns) {}
    TestGame(std::vector<ScriptedSpawns::Spawn> script, PlacementPort& chooser)
        : spawns(std::move(script)), random(spawns), player(chooser) {}
    explicit TestGame(RandomPort& source) : spawns({}), random(source) {}
    TestGame(RandomPort& source, PlacementPort& chooser) : spawns({}), random(source), player(chooser) {}
    TestGame(std::vector<ScriptedSpawns::Spawn> script, HighScorePort& book, DialogPort& bookBoxes)
        : spawns(std::move(script)), random(spawns), boxes(bookBoxes), highScores(book) {}
    TestGame(const TestGame&) = delete;
    TestGame& operator=(const TestGame&) = delete;

    // The spawns of the script; not drawn from when the test brings its own
    // random source.
    ScriptedSpawns spawns;
    RandomPort& random;
    TestDialogs dialogs;
    CountingWindows windows;
    CountingProgram program;
    CountingTable table;
    CountingPlayer player;
    // The boxes and the table the game uses: the two above, unless the test
    // brings a score book.
    DialogPort& boxes = dialogs;
    HighScorePort& highScores = table;
    DroplingMain game{GamePorts{.random = random,
                                .dialogs = boxes,
                                .windows = windows,
                                .program = program,
                                .highScores = highScores,
                                .placement = player}};

    // Puts landed blocks where the rows show them, as a game would have left
    // them; CurShape ends on the last of them.
    void Arrange(const DrawnWell& rows) {
        Adjust([&rows](GameState& moment) { LoadWell(moment, rows); });
    }

    template <typename Change>
    void Adjust(Change&& change) {
        testing::Adjust(game, change);
    }

    std::vector<std::string> Drawn() const { return DrawWell(game.State()); }

    // Ticks Timer1 until the falling block locks (the next block is spawned)
    // or the game ends. Returns the number of ticks.
    int TickUntilLocked(int limit = 64) {
        const std::int32_t block = game.State().CurShape;
        for (int ticks = 1; ticks <= limit; ++ticks) {
            game.Timer1_Timer();
            if (game.State().CurShape != block || !game.State().BlockInPlay()) return ticks;
        }
        return -1;
    }
};

}  // namespace huestack::testing
