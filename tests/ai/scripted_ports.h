#pragma once
// Ports with scripted answers for the computer player's tests.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ai/placement_chooser.h"
#include "game/ports.h"
#include "tests/support/gtest_dialogs.h"

namespace huestack::ai_testing {

using testing::TestDialogs;

// A table whose best score is fixed and that no score enters.
class FixedHighScores final : public HighScorePort {
public:
    explicit FixedHighScores(std::int32_t best) : best_(best) {}
    int entryTests = 0;
    int entries = 0;

    void InitHighScoreFile() override {}
    std::optional<std::int32_t> BestStoredScore() override { return best_; }
    bool NewHighScore(double) override {
        ++entryTests;
        return false;
    }
    void UpdateHighScore(bool, double, double) override { ++entries; }

private:
    std::int32_t best_;
};

// The computer player, with a record of each block it was handed: which
// block, the column the chooser picked, and where the block stood after.
class RecordingPlayer final : public PlacementPort {
public:
    struct Call {
        std::int32_t block;
        int chosenColumn;
        std::int32_t left;
        std::int32_t top;
    };
    std::vector<Call> calls;

    void Demo(DroplingMain& game) override {
        const int column = ChoosePlacement(game).column;
        player_.Demo(game);
        calls.push_back({game.CurShape, column, game.FallingBlock().Left, game.FallingBlock().Top});
    }

private:
    ComputerPlayer player_;
};

}  // namespace huestack::ai_testing
