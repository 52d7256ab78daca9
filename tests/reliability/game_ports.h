#pragma once
// Ports for long runs of the model: they count what the game asked for, so a
// run can tell that each game ended once, and answer the few boxes a game
// shows.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/dropling_main.h"
#include "game/ports.h"

namespace huestack::reliability {

// Answers every Yes/No box with `yes` and counts the boxes.
class CountingDialogs final : public DialogPort {
public:
    explicit CountingDialogs(bool yes = false) : yes_(yes) {}
    int messages = 0;
    int betterLuck = 0;
    int questions = 0;

    void ShowMessage(std::string_view text, std::string_view) override {
        ++messages;
        if (text == "Better luck next time...") ++betterLuck;
    }
    bool AskYesNo(std::string_view, std::string_view) override {
        ++questions;
        return yes_;
    }
    std::string AskText(std::string_view, std::string_view, std::string_view) override { return {}; }

private:
    bool yes_;
};

// A table that every second game enters; counts the entry tests and entries.
class CountingTable final : public HighScorePort {
public:
    int entryTests = 0;
    int entries = 0;

    void InitHighScoreFile() override {}
    std::optional<std::int32_t> BestStoredScore() override { return 0; }
    bool NewHighScore(double) override { return ++entryTests % 2 == 0; }
    void UpdateHighScore(bool, double, double) override { ++entries; }
};

class CountingWindows final : public WindowPort {
public:
    int highScores = 0;
    int subTotals = 0;
    void ShowHighScores() override { ++highScores; }
    void ShowSubTotals() override { ++subTotals; }
};

// Hands each block on to another player and counts the blocks handed.
class CountingPlayer final : public PlacementPort {
public:
    explicit CountingPlayer(PlacementPort& player) : player_(player) {}
    std::int64_t placed = 0;
    int ChooseColumn(const Well& well, const Block& falling) override {
        ++placed;
        return player_.ChooseColumn(well, falling);
    }

private:
    PlacementPort& player_;
};

}  // namespace huestack::reliability
