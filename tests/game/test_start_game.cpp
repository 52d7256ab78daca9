// New Game and the demo commands share one start routine. Whatever game it
// abandons, the abandoned game must not go on: the best-score read may open
// a box (a score file that cannot be read), and the window's timers keep
// ticking inside a box unless the game stopped them first.

#include <gtest/gtest.h>

#include "tests/support/test_game.h"

namespace huestack::testing {
namespace {

struct StartCase {
    const char* name;
    GameMode abandoned;
    GameMode started;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartAbandoningAGame : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartAbandoningAGame, StopsBothTimersBeforeTheBestScoreIsRead) {
    const StartCase& c = GetParam();
    // Every block spawns in column 0 and nobody moves it.
    TestGame t({{0, 1}, {0, 2}});
    DroplingMain& game = t.game;
    // A table that cannot be read: while the game asks for the best score, a
    // box is open and the event loop runs every timer of the game that fires.
    int ticksInsideTheBox = 0;
    t.table.best = std::nullopt;
    t.table.whileReading = [&] {
        for (int k = 0; k < 40; ++k) {
            if (game.State().Timer1.Fires()) {
                ++ticksInsideTheBox;
                game.Timer1_Timer();
            }
            if (game.State().Timer2.Fires()) {
                ++ticksInsideTheBox;
                game.Timer2_Timer();
            }
        }
    };

    game.StartGame(c.abandoned);
    // Column 0 full up to row 1: the abandoned game's next tick is its game over.
    t.Arrange({"R...", "G...", "R...", "G...", "R...", "G...", "R...", "G...",
               "R...", "G...", "R...", "G...", "R...", "G...", "R..."});
    game.NextShape();
    ASSERT_TRUE(game.State().Timer1.Fires() || game.State().Timer2.Fires());

    game.StartGame(c.started);

    EXPECT_EQ(t.table.reads, 2);
    EXPECT_EQ(ticksInsideTheBox, 0);
    EXPECT_EQ(t.table.entryTests, 0) << "the abandoned game reached its game over";
    EXPECT_TRUE(t.dialogs.boxes.empty()) << t.dialogs.boxes.front().text;
    EXPECT_EQ(game.State().CurShape, 2);
    EXPECT_TRUE(game.State().BlockInPlay());
    EXPECT_EQ(game.State().lblScore.Text(), "0");
    EXPECT_EQ(game.State().lblLevel.Text(), "1");
    EXPECT_EQ(t.Drawn(), DrawnWell{}.Full());
    const bool demo = c.started != GameMode::Player;
    EXPECT_EQ(game.State().Timer1.Enabled, !demo);
    EXPECT_EQ(game.State().Timer2.Enabled, demo);
    EXPECT_EQ(game.State().mnuPause.Visible, !demo);
    EXPECT_EQ(game.State().DemoOn, demo);
    EXPECT_EQ(game.State().DemoFast, c.started == GameMode::FastDemo);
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
