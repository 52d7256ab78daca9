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
#include "game/dropling_main.h"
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

// A game that runs without a window, over the quiet ports: its random source
// and its player are the caller's (huestack-sim's computer player, a
// benchmark's), and without a player every block keeps its column.
struct HeadlessGame {
    explicit HeadlessGame(RandomPort& random) : HeadlessGame(random, keepColumn) {}
    HeadlessGame(RandomPort& random, PlacementPort& player)
        : game({.random = random,
                .dialogs = dialogs,
                .windows = windows,
                .program = program,
                .highScores = highScores,
                .placement = player}) {}
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    QuietDialogs dialogs;
    NoWindows windows;
    NoProgramEnd program;
    NoScoreTable highScores;
    NoPlacement keepColumn;
    DroplingMain game;
};

}  // namespace huestack
