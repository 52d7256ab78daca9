#pragma once
// Games for the benchmarks: computer games from a seed, a game that clears
// its own well for as long as it is fed (to make a very long game), and
// boards caught just as a block locks.

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ai/placement_chooser.h"
#include "game/dropling_main.h"
#include "game/quiet_ports.h"
#include "game/random_sources.h"
#include "tests/support/drawn_well.h"
#include "tests/support/scripted_spawns.h"

namespace huestack::bench {

using Clock = std::chrono::steady_clock;

inline double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The tick that will end the game: the falling block cannot leave row 0.
// Asked before the tick, so that a timed loop can leave game over out.
inline bool NextTickEndsGame(DroplingMain& game) {
    const int col = game.State().FallingBlock().Left / kCellWidth;
    return game.State().FallingBlock().Top == 0 && !game.State().TheWell().CellEmpty(col, 1);
}

// A computer game in one object, ports included.
struct ComputerGame {
    explicit ComputerGame(std::uint64_t seed = 1) : random(seed) {}

    // Takes this game to the moment `other` is at: the game's state and the
    // random source's, so that both play on alike.
    void PutAt(const ComputerGame& other) {
        random = other.random;
        game.Restore(other.game.State());
    }
    const TimerState& Driving() const {
        return game.State().DemoOn ? game.State().Timer2 : game.State().Timer1;
    }
    void Tick() {
        if (game.State().DemoOn) {
            game.Timer2_Timer();
        } else {
            game.Timer1_Timer();
        }
    }
    bool Running() const { return Driving().Enabled; }

    SeededRandom random;
    ComputerPlayer player;
    HeadlessGame headless{random, player};
    DroplingMain& game = headless.game;
};

// Ages a game: plays `blocks` blocks of a player's game whose spawns come in
// threes, blue in columns 0, 1 and 2, so that every third block takes the
// row away and the well is empty again. The pool grows as a long game's
// does. Ends with an empty well and a freshly spawned block of a new three
// dropped onto the floor of column 0, and puts `g` there as a fast demo of
// the computer player, so that what follows is a typical game that happens
// to be `blocks` blocks long already.
inline void AgeIntoFastDemo(ComputerGame& g, int blocks) {
    // No chooser: every block keeps the column it spawned in, and the fast
    // demo's flags drop it there at once.
    ScriptedSpawns threes({{0, 1}, {1, 1}, {2, 1}});
    HeadlessGame headless(threes);
    DroplingMain& aging = headless.game;
    aging.StartGame(GameMode::Player);
    GameState moment = aging.State();
    moment.DemoOn = true;
    moment.DemoFast = true;
    aging.Restore(moment);
    aging.Demo();
    const int cycles = (blocks + 2) / 3;
    while (aging.State().CurShape < 1 + 3 * cycles + 1) aging.Timer1_Timer();
    moment = aging.State();
    moment.Timer1.Enabled = false;
    moment.Timer2 = {kDemoInterval, true};
    g.game.Restore(moment);
}

// A moment of a game, enough to put a game back to it: the well, the blocks
// it names and the falling block.
struct Snapshot {
    std::array<std::array<CellText, kRows>, kColumns> Board{};
    std::array<std::array<std::int32_t, kRows>, kColumns> BoardShape{};
    std::vector<std::pair<std::int32_t, Block>> blocks;  // the blocks the board names
    Block falling;
    std::int32_t CurShape = 0;

    const Block& BlockAt(std::int32_t index) const {
        for (const auto& [i, block] : blocks) {
            if (i == index) return block;
        }
        return falling;
    }
};

// `falling` is block `curShape` of the well's pool.
inline Snapshot CatchSpawn(const Well& well, const Block& falling, std::int32_t curShape) {
    Snapshot s{well.Board(), well.BoardShape(), {}, falling, curShape};
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            if (s.Board[c][r].IsEmpty()) continue;
            const std::int32_t index = s.BoardShape[c][r];
            s.blocks.push_back({index, well.Shape()[index]});
        }
    }
    return s;
}

// `before` is the moment before a fast demo's tick: the falling block rests
// where the tick will lock it. The snapshot is the well just after the lock,
// before its match passes.
inline Snapshot CatchLockedBoard(const DroplingMain& before) {
    Snapshot s = CatchSpawn(before.State().TheWell(), before.State().FallingBlock(), before.State().CurShape);
    const int col = s.falling.Left / kCellWidth;
    const int row = s.falling.Top / kCellHeight;
    s.Board[col][row].Assign(std::to_string(s.falling.FillColor));
    s.BoardShape[col][row] = before.State().CurShape;
    return s;
}

// Boards of the first `games` fast demos from seed 1, one caught every
// `every` locks.
inline std::vector<Snapshot> SampleLockedBoards(int games, int every) {
    std::vector<Snapshot> boards;
    for (int seed = 1; seed <= games; ++seed) {
        ComputerGame g(static_cast<std::uint64_t>(seed));
        g.game.StartGame(GameMode::FastDemo);
        int locks = 0;
        while (g.Running()) {
            if (!NextTickEndsGame(g.game) && ++locks % every == 0) {
                boards.push_back(CatchLockedBoard(g.game));
            }
            g.Tick();
        }
    }
    return boards;
}

}  // namespace huestack::bench
