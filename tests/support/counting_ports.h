#pragma once
// The one double of each port that a test does not answer from a script (the
// boxes are tests/support/scripted_dialogs.h, the spawns scripted_spawns.h):
// each notes what the game asked of it. Where a test needs something real to
// happen on the way (a window to open, a read of the table that shows a box
// while the game's timers run), the double takes it as a hook.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/block.h"
#include "game/ports.h"
#include "game/quiet_ports.h"
#include "game/well.h"
#include "tests/support/drawn_well.h"

namespace huestack::testing {

// The windows that game over opened, in order: "High Scores", "Sub Totals".
class CountingWindows final : public WindowPort {
public:
    std::vector<std::string> opened;
    // Each runs once the window is noted, where the test opens it for real.
    std::function<void()> onHighScores;
    std::function<void()> onSubTotals;

    void ShowHighScores() override { Open("High Scores", onHighScores); }
    void ShowSubTotals() override { Open("Sub Totals", onSubTotals); }

private:
    void Open(const char* window, const std::function<void()>& hook) {
        opened.emplace_back(window);
        if (hook) hook();
    }
};

// Escape and Exit, counted; the program goes on.
class CountingProgram final : public ProgramPort {
public:
    int ends = 0;
    void EndProgram() override { ++ends; }
};

// A top-ten table that holds only its best score: no score enters unless the
// test says which do, and an entry is only counted.
class CountingTable final : public HighScorePort {
public:
    // What every read of the best score gives; nullopt for a table that could
    // not be read.
    std::optional<std::int32_t> best = 0;
    // Whether a final score enters the top ten; without it none does.
    std::function<bool(double score)> enters;
    // Runs at each read of the best score, before it answers: a read that
    // shows a box, and whatever the program does while the box is open.
    std::function<void()> whileReading;

    int inits = 0;
    int reads = 0;
    int entryTests = 0;
    int entries = 0;

    void InitHighScoreFile() override { ++inits; }
    std::optional<std::int32_t> BestStoredScore() override {
        ++reads;
        if (whileReading) whileReading();
        return best;
    }
    bool NewHighScore(double score) override {
        ++entryTests;
        return enters && enters(score);
    }
    void UpdateHighScore(bool, double, double) override { ++entries; }
};

// Hands each block on to the player the test gives (the computer player, a
// strategy of the test's own) and notes which block of the pool it was and
// the column chosen. Without a player every block keeps the column it
// appeared in.
class CountingPlayer final : public PlacementPort {
public:
    struct Call {
        std::int32_t block;
        int chosenColumn;
    };

    CountingPlayer() : player_(keepColumn_) {}
    explicit CountingPlayer(PlacementPort& player) : player_(player) {}
    CountingPlayer(const CountingPlayer&) = delete;
    CountingPlayer& operator=(const CountingPlayer&) = delete;

    std::vector<Call> calls;

    int ChooseColumn(const Well& well, const Block& falling) override {
        const int column = player_.ChooseColumn(well, falling);
        calls.push_back({PoolIndexOf(well, falling), column});
        return column;
    }

private:
    NoPlacement keepColumn_;
    PlacementPort& player_;
};

}  // namespace huestack::testing
