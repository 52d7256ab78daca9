#pragma once
// What must hold between any two events, on top of the agreement of the
// board, its block indices and the pool: the counters a game shows add up to
// what happened in it. Every check returns a description of the first thing
// that does not hold, or empty text.

#include <cstdint>
#include <string>

#include "game/dropling_main.h"
#include "game/game_state.h"
#include "tests/ai/model_invariants.h"

namespace huestack::reliability {

// Before the first game nothing has been spawned: block 0 stands hidden at the
// top, every label shows its first value and no timer fires.
inline std::string BeforeFirstGameViolation(const GameState& game) {
    if (game.CurShape != 0) return "CurShape is " + std::to_string(game.CurShape) + " before any game";
    for (const Block& block : game.TheWell().Shape()) {
        if (block.Visible) return "a block is shown before any game";
    }
    if (game.Timer1.Fires() || game.Timer2.Fires()) return "a timer fires before any game";
    if (game.lblScore.Text() != "0" || game.lblLevel.Text() != "1") return "the counters moved before any game";
    return {};
}

// The score is the points of every block after the first and of every run
// removed, by the game's table of points; the run counters are the tallies summed; the level rises with
// every fortieth block; the removed blocks and the landed ones account for
// every block spawned.
inline std::string CounterDisagreement(const GameState& game) {
    const MatchTalliesType& t = game.MatchTallies;
    std::int64_t fours = 0;
    std::int64_t threes = 0;
    std::int64_t runPoints = 0;
    for (const RunKind kind : kRunKinds) {
        (RowOf(kind).counter == RunCounter::FourInARow ? fours : threes) += t[kind];
        runPoints += std::int64_t{kPoints[kind]} * t[kind];
    }
    const std::int64_t spawned = game.CurShape - 1;
    const double score = static_cast<double>(kPoints.Block) * static_cast<double>(spawned - 1) +
                         static_cast<double>(runPoints);
    if (game.lblScore.Value() != score) {
        return "the score reads " + game.lblScore.Text() + " where its blocks and runs make " +
               std::to_string(static_cast<std::int64_t>(score));
    }
    if (game.lbl4InARow.Value() != static_cast<double>(fours) ||
        game.lbl3InARow.Value() != static_cast<double>(threes)) {
        return "the run counters read " + game.lbl3InARow.Text() + " and " + game.lbl4InARow.Text() +
               " where the tallies make " + std::to_string(threes) + " and " + std::to_string(fours);
    }
    if (game.lblLevel.Value() != static_cast<double>(1 + spawned / kBlocksPerLevel) ||
        game.LevelBlockCount != spawned % kBlocksPerLevel) {
        return "level " + game.lblLevel.Text() + " and LevelBlockCount " +
               std::to_string(game.LevelBlockCount) + " after " + std::to_string(spawned) + " blocks";
    }
    std::int64_t occupied = 0;
    for (int col = 0; col < kColumns; ++col) {
        for (int row = 0; row < kRows; ++row) occupied += game.TheWell().CellEmpty(col, row) ? 0 : 1;
    }
    // The latest block is falling (or, after game over, never landed).
    if (occupied != spawned - 1 - 3 * threes - 4 * fours) {
        return std::to_string(occupied) + " cells hold blocks, but of " + std::to_string(spawned) +
               " blocks " + std::to_string(3 * threes + 4 * fours) + " were removed and one is falling";
    }
    return {};
}

// Everything above, in whatever state the game is in.
inline std::string GameViolation(const GameState& game) {
    if (game.CurShape < kFirstGameBlock) return BeforeFirstGameViolation(game);
    std::string problem = ai_testing::ModelInvariantViolation(game);
    if (problem.empty()) problem = CounterDisagreement(game);
    return problem;
}

}  // namespace huestack::reliability
