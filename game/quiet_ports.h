#pragma once
// Ports that do nothing, for a game that runs without a window: no box is
// shown (a Yes/No question is answered No, a text box is cancelled), no
// window opens, the program does not end, nothing is stored and no score
// enters the table, and no computer player: every block keeps the column it
// appeared in.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/block.h"
#include "game/ports.h"
#include "game/well.h"

namespace huestack {

class QuietDialogs final : public DialogPort {
public:
    void ShowMessage(std::string_view, std::string_view) override {}
    bool AskYesNo(std::string_view, std::string_view) override { return false; }
    std::string AskText(std::string_view, std::string_view, std::string_view) override { return {}; }
};

class NoWindows final : public WindowPort {
public:
    void ShowHighScores() override {}
    void ShowSubTotals() override {}
};

class NoProgramEnd final : public ProgramPort {
public:
    void EndProgram() override {}
};

// No table at all: the High Score label keeps what it shows.
class NoScoreTable final : public HighScorePort {
public:
    void InitHighScoreFile() override {}
    std::optional<std::int32_t> BestStoredScore() override { return std::nullopt; }
    bool NewHighScore(double) override { return false; }
    void UpdateHighScore(bool, double, double) override {}
};

class NoPlacement final : public PlacementPort {
public:
    int ChooseColumn(const Well&, const Block& falling) override { return falling.Left / kCellWidth; }
};

// One of each, kept together for a game that runs without a window; the
// game's GamePorts name them one by one, with the random source and the
// player the headless game brings.
struct QuietPorts {
    QuietDialogs dialogs;
    NoWindows windows;
    NoProgramEnd program;
    NoScoreTable highScores;
    NoPlacement placement;
};

}  // namespace huestack
