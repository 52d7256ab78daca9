#pragma once
// Ports with scripted answers for the computer player's tests.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ai/placement_chooser.h"
#include "game/ports.h"
#include "tests/support/drawn_well.h"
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
// block, and the column it chose.
class RecordingPlayer final : public PlacementPort {
public:
    struct Call {
        std::int32_t block;
        int chosenColumn;
    };
    std::vector<Call> calls;

    int ChooseColumn(const Well& well, const Block& falling) override {
        const int column = player_.ChooseColumn(well, falling);
        calls.push_back({testing::PoolIndexOf(well, falling), column});
        return column;
    }

private:
    ComputerPlayer player_;
};

}  // namespace huestack::ai_testing
