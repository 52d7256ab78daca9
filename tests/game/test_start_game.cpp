// New Game and the demo commands share one start routine. Whatever game it
// abandons, the abandoned game must not go on: the best-score read may open
// a box (a score file that cannot be read), and the window's timers keep
// ticking inside a box unless the game stopped them first.

#include <gtest/gtest.h>

#include "game_fixture.h"
#include "tests/support/scripted_spawns.h"

namespace huestack::testing {
namespace {

// A table that cannot be read: while the game asks for the best score, a
// box is open and the event loop runs every timer of the game that fires.
class UnreadableTableWithTicks final : public HighScorePort {
public:
    DroplingMain* game = nullptr;
    int reads = 0;
    int ticksInsideTheBox = 0;
    int entryTests = 0;

    void InitHighScoreFile() override {}
    std::optional<std::int32_t> BestStoredScore() override {
        ++reads;
        for (int k = 0; k < 40; ++k) {
            if (game->Timer1.Fires()) {
                ++ticksInsideTheBox;
                game->Timer1_Timer();
            }
            if (game->Timer2.Fires()) {
                ++ticksInsideTheBox;
                game->Timer2_Timer();
            }
        }
        return std::nullopt;
    }
    bool NewHighScore(double) override {
        ++entryTests;
        return false;
    }
    void UpdateHighScore(bool, double, double) override {}
};

struct StartCase {
    const char* name;
    GameMode abandoned;
    GameMode started;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartAbandoningAGame : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartAbandoningAGame, StopsBothTimersBeforeTheBestScoreIsRead) {
    const StartCase& c = GetParam();
    UnreadableTableWithTicks table;
    // Every block spawns in column 0 and nobody moves it.
    ScriptedSpawns spawns({{0, 1}, {0, 2}});
    TestDialogs dialogs;
    QuietPorts quiet;
    DroplingMain game(GamePorts{spawns, dialogs, quiet.windows, quiet.program, table, quiet.placement});
    table.game = &game;

    game.StartGame(c.abandoned);
    // Column 0 full up to row 1: the abandoned game's next tick is its game over.
    LoadWell(game, {"R...", "G...", "R...", "G...", "R...", "G...", "R...", "G...",
                    "R...", "G...", "R...", "G...", "R...", "G...", "R..."});
    game.NextShape();
    ASSERT_TRUE(game.Timer1.Fires() || game.Timer2.Fires());

    game.StartGame(c.started);

    EXPECT_EQ(table.reads, 2);
    EXPECT_EQ(table.ticksInsideTheBox, 0);
    EXPECT_EQ(table.entryTests, 0) << "the abandoned game reached its game over";
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.boxes.front().text;
    EXPECT_EQ(game.CurShape, 2);
    EXPECT_TRUE(game.BlockInPlay());
    EXPECT_EQ(game.lblScore.Text(), "0");
    EXPECT_EQ(game.lblLevel.Text(), "1");
    EXPECT_EQ(DrawWell(game), DrawnWell{}.Full());
    const bool demo = c.started != GameMode::Player;
    EXPECT_EQ(game.Timer1.Enabled, !demo);
    EXPECT_EQ(game.Timer2.Enabled, demo);
    EXPECT_EQ(game.mnuPause.Visible, !demo);
    EXPECT_EQ(game.DemoOn, demo);
    EXPECT_EQ(game.DemoFast, c.started == GameMode::FastDemo);
}

INSTANTIATE_TEST_SUITE_P(
    EveryModeOverEveryMode, StartAbandoningAGame,
    ::testing::Values(StartCase{"NewGameOverAPlayersGame", GameMode::Player, GameMode::Player},
                      StartCase{"NewGameOverASlowDemo", GameMode::SlowDemo, GameMode::Player},
                      StartCase{"FastDemoOverAPlayersGame", GameMode::Player, GameMode::FastDemo},
                      StartCase{"FastDemoOverASlowDemo", GameMode::SlowDemo, GameMode::FastDemo},
                      StartCase{"SlowDemoOverAFastDemo", GameMode::FastDemo, GameMode::SlowDemo},
                      StartCase{"SlowDemoOverAPlayersGame", GameMode::Player, GameMode::SlowDemo}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace huestack::testing
