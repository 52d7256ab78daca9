/*
 * Checks the computer-played demo games by driving the game object directly: a test starts a demo,
 * fires the timer handlers by hand and compares the resulting state. No real clock runs, so a tick
 * is one call and the seeded random source makes each run repeatable. The parameterised tests
 * first bring a game into one of several prior states and then start a demo over it, to show that
 * nothing of the abandoned game leaks through. The later tests follow single demos from the first
 * block to the game over.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ai/placement_chooser.h"
#include "game/quiet_ports.h"
#include "game/random_sources.h"
#include "tests/support/drawn_well.h"
#include "tests/support/test_game.h"

namespace huestack::ai_testing {
namespace {

using testing::DrawWell;

constexpr std::int32_t kBestStored = 12345;

// Member order matters: random and computer are built before t, which is constructed from them,
// and the references below are bound into t after that.
struct DemoGame {
    explicit DemoGame(std::uint64_t seed = 7) : random(seed) { scores.best = kBestStored; }

    SeededRandom random;
    ComputerPlayer computer;
    testing::TestGame t{random, computer};
    DroplingMain& game = t.game;
    testing::TestDialogs& dialogs = t.dialogs;
    // A table whose best is fixed and that no score enters.
    testing::CountingTable& scores = t.table;
    testing::CountingPlayer& player = t.player;

    // Ticks the handler as a running timer would, stopping as soon as the game disables it. The
    // return value is the number of ticks actually run, so a result below the request means that
    // the timer was switched off.
    int TickTimer1(int ticks) {
        int run = 0;
        for (; run < ticks && game.State().Timer1.Enabled; ++run) game.Timer1_Timer();
        return run;
    }
    int TickTimer2(int ticks) {
        int run = 0;
        for (; run < ticks && game.State().Timer2.Enabled; ++run) game.Timer2_Timer();
        return run;
    }
};

struct PriorState {
    // Also used as the test name suffix, where GoogleTest accepts only letters, digits and
    // underscores, so it can hold no spaces.
    const char* name;
    std::function<void(DemoGame&)> reach;
};

const PriorState kPriorStates[] = {
    {"BeforeTheFirstGame", [](DemoGame& d) { d.game.Form_Load(); }},
    {"DuringAPlayersGameWithCheatOn",
     [](DemoGame& d) {
         d.game.Form_Load();
         d.game.StartGame(GameMode::Player);
         // The answer has to be queued before the key press, because the cheat key asks its yes/no
         // question while the press is handled.
         d.dialogs.yesNoAnswers = {true};
         d.game.Command1_KeyPress(kKeyCheat);
         d.TickTimer1(200);
     }},
    {"DuringAFastDemo",
     [](DemoGame& d) {
         d.game.StartGame(GameMode::FastDemo);
         d.TickTimer2(60);
     }},
    {"DuringASlowDemo",
     [](DemoGame& d) {
         d.game.StartGame(GameMode::SlowDemo);
         d.TickTimer2(300);
     }},
    {"AfterADemosGameOver",
     [](DemoGame& d) {
         d.game.StartGame(GameMode::FastDemo);
         // The count is only a ceiling; the loop ends when the game over disables Timer2.
         d.TickTimer2(1 << 30);
     }},
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const PriorState& s, std::ostream* os) { *os << s.name; }

class DemoStart : public ::testing::TestWithParam<PriorState> {};

// Starts a demo from the prior state and checks every item the command
// sets, whatever the abandoned game left.
void StartAndCheck(DemoGame& d, bool fast) {
    // These values are read before StartGame overwrites them, and the player's call log is emptied
    // so that the single call expected later can only come from the new demo.
    const std::int32_t abandoned = d.game.State().CurShape;
    const int interval1 = d.game.State().Timer1.Interval;
    const std::size_t shown = d.dialogs.boxes.size();
    const int entryTests = d.scores.entryTests;
    d.player.calls.clear();

    if (fast) {
        d.game.StartGame(GameMode::FastDemo);
    } else {
        d.game.StartGame(GameMode::SlowDemo);
    }
    const DroplingMain& g = d.game;

    EXPECT_TRUE(g.State().DemoOn);
    EXPECT_EQ(g.State().DemoFast, fast);
    EXPECT_FALSE(g.State().CheatOn);
    EXPECT_EQ(g.State().MatchTallies, MatchTalliesType{});
    EXPECT_EQ(g.State().LevelBlockCount, 1);  // the first block has been spawned
    EXPECT_EQ(g.State().lblHighScore.Text(), std::to_string(kBestStored));
    EXPECT_FALSE(g.State().mnuPause.Visible);
    EXPECT_FALSE(g.State().Timer1.Enabled);
    // The interval is carried over from the prior state rather than reset: 500 would become 499,
    // while 1 stays at 1.
    EXPECT_EQ(g.State().Timer1.Interval, interval1 > 1 ? interval1 - 1 : 1) << "only the spawn shortens it";
    EXPECT_EQ(g.State().Timer2, (TimerState{kDemoInterval, true}));
    for (int col = 0; col < kColumns; ++col) {
        for (int row = 0; row < kRows; ++row) {
            EXPECT_TRUE(g.State().TheWell().CellEmpty(col, row));
            EXPECT_EQ(g.State().TheWell().BoardShape()[col][row], 0);
        }
    }
    EXPECT_EQ(g.State().CurShape, 2);
    // Runs up to the abandoned game's last block so that leftovers must be hidden. With 9
    // abandoned, blocks 0 to 9 are checked and only 2 may be visible; the max keeps block 2
    // covered when the earlier game got less far.
    for (std::int32_t i = 0; i <= std::max(abandoned, 2); ++i) {
        EXPECT_EQ(g.State().TheWell().Shape()[i].Visible, i == 2) << "block " << i;
    }
    EXPECT_EQ(g.State().lblScore.Text(), "0");
    EXPECT_EQ(g.State().lblLevel.Text(), "1");
    EXPECT_EQ(g.State().lbl3InARow.Text(), "0");
    EXPECT_EQ(g.State().lbl4InARow.Text(), "0");
    // The well is empty, so the chooser takes column 0; a fast demo has
    // already dropped the block to the floor.
    EXPECT_EQ(g.State().TheWell().Shape()[2].Left, 0);
    EXPECT_EQ(g.State().TheWell().Shape()[2].Top, fast ? (kRows - 1) * kCellHeight : 0);
    ASSERT_EQ(d.player.calls.size(), 1u);
    EXPECT_EQ(d.player.calls[0].block, 2);
    // The abandoned game gets no game over and no high-score check.
    EXPECT_EQ(d.dialogs.boxes.size(), shown);
    EXPECT_EQ(d.scores.entryTests, entryTests);
}

// Both games use the default seed and the same prior steps, so they draw the same spawns and can
// be compared field by field.
TEST_P(DemoStart, FastAndSlowResetEverythingAndDifferOnlyInDemoFast) {
    DemoGame fast;
    DemoGame slow;
    GetParam().reach(fast);
    GetParam().reach(slow);
    {
        SCOPED_TRACE("fast");
        StartAndCheck(fast, true);
    }
    {
        SCOPED_TRACE("slow");
        StartAndCheck(slow, false);
    }

    // Line the two up on the one difference and the drop it causes; the rest
    // of the state must then be the same.
    const GameState& a = fast.game.State();
    slow.t.Adjust([&a](GameState& b) {
        b.DemoFast = a.DemoFast;
        Well well = b.TheWell();
        well.MoveBlock(b.CurShape, b.FallingBlock().Left, a.FallingBlock().Top);
        b.PutWell(std::move(well));
        // The drop's landing tests leave their column and row behind.
        b.CurCol = a.CurCol;
        b.CurRow = a.CurRow;
    });
    const GameState& b = slow.game.State();
    // The drawn wells are compared first because they give a readable difference; the whole-state
    // comparison after it reports only true or false.
    EXPECT_EQ(DrawWell(a), DrawWell(b));
    EXPECT_TRUE(a == b);
}

TEST_P(DemoStart, EveryBlockOfTheDemoIsPlacedExactlyOnce) {
    DemoGame d;
    GetParam().reach(d);
    d.player.calls.clear();
    d.game.StartGame(GameMode::SlowDemo);
    d.TickTimer2(2000);
    // Keeps the count below from passing on a demo that barely ran.
    ASSERT_GT(d.game.State().CurShape, 20);
    // Block numbers in a game start at 2, so CurShape - 1 blocks have appeared: with CurShape at
    // 21, 20 calls are expected, for blocks 2 to 21.
    ASSERT_EQ(d.player.calls.size(), static_cast<std::size_t>(d.game.State().CurShape - 1));
    for (std::size_t k = 0; k < d.player.calls.size(); ++k) {
        EXPECT_EQ(d.player.calls[k].block, static_cast<std::int32_t>(k) + kFirstGameBlock);
    }
}

INSTANTIATE_TEST_SUITE_P(FromAnyState, DemoStart, ::testing::ValuesIn(kPriorStates),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FastDemo, LocksOneBlockOnEveryTickAtFiftyMillisecondsWhileTheLevelRises) {
    DemoGame d(11);
    d.game.StartGame(GameMode::FastDemo);
    DroplingMain& g = d.game;
    std::int64_t ticks = 0;
    while (g.State().Timer2.Enabled) {
        const std::int32_t before = g.State().CurShape;
        g.Timer2_Timer();
        ++ticks;
        // The last tick has no new block to inspect, so the loop leaves before the checks that
        // assume a spawn.
        if (!g.State().Timer2.Enabled) {
            EXPECT_EQ(g.State().CurShape, before) << "the game-over tick spawns nothing";
            break;
        }
        ASSERT_EQ(g.State().CurShape, before + 1) << "tick " << ticks;
        if (ticks == 1) {
            EXPECT_EQ(g.State().lblScore.Text(), "50");
        }
        // The new block is already at rest: on the floor or on a block.
        const Block& block = g.State().FallingBlock();
        const int col = block.Left / kCellWidth;
        const int row = block.Top / kCellHeight;
        // The floor test comes first so that row + 1 is never looked up below the bottom row.
        EXPECT_TRUE(row == kRows - 1 || !g.State().TheWell().CellEmpty(col, row + 1)) << "tick " << ticks;
        EXPECT_EQ(g.State().Timer2.Interval, kDemoInterval);
        // CurShape - 1 counts the blocks spawned, the falling one included, so level 2 begins when
        // that count reaches kBlocksPerLevel.
        EXPECT_EQ(g.State().lblLevel.Value(), 1 + (g.State().CurShape - 1) / kBlocksPerLevel);
    }
    // Every tick but the last spawns a block and the first block needs no tick: a game ending at
    // CurShape 62 had 61 blocks, from 60 spawning ticks plus the final one.
    EXPECT_EQ(ticks, g.State().CurShape - 1) << "one tick per block, the game-over tick included";
    EXPECT_GT(g.State().lblLevel.Value(), 2) << "the game should have lasted past level 2";
}

// Fifteen ticks move the block from row 0 to row 15, one row each; the sixteenth finds the floor,
// locks it and spawns block 3.
TEST(SlowDemo, TheFirstBlockLocksOnTheSixteenthTick) {
    DemoGame d;
    d.game.StartGame(GameMode::SlowDemo);
    EXPECT_EQ(d.TickTimer2(15), 15);
    EXPECT_EQ(d.game.State().CurShape, 2);
    EXPECT_EQ(d.game.State().FallingBlock().Top, (kRows - 1) * kCellHeight);
    d.TickTimer2(1);
    EXPECT_EQ(d.game.State().CurShape, 3);
    EXPECT_EQ(d.game.State().TheWell().BoardShape()[0][kRows - 1], 2);
    EXPECT_EQ(d.game.State().lblScore.Text(), "50");
}

TEST(Demo, GameOverTellsThePlayerAndLeavesTheCheatKeyRefused) {
    DemoGame d;
    d.game.StartGame(GameMode::FastDemo);
    d.TickTimer2(1 << 30);
    ASSERT_FALSE(d.game.State().Timer2.Enabled);
    EXPECT_EQ(d.scores.entryTests, 1);
    ASSERT_EQ(d.dialogs.boxes.size(), 1u);
    EXPECT_EQ(d.dialogs.boxes[0].text, "Better luck next time...");
    EXPECT_FALSE(d.game.State().mnuPause.Visible);
    EXPECT_TRUE(d.game.State().DemoOn);
    EXPECT_TRUE(d.game.State().DemoFast);
    // A yes is waiting, so if the question were asked the cheat would turn on and the next check
    // would fail.
    d.dialogs.yesNoAnswers = {true};
    d.game.Command1_KeyPress(kKeyCheat);
    EXPECT_FALSE(d.game.State().CheatOn);
    EXPECT_EQ(d.dialogs.boxes.size(), 1u) << "no cheat question after a demo";
}

// No tick is fired here: placing and dropping the first block happen within StartGame itself, so
// its Top can be checked at once.
TEST(Demo, TheHeadlessGameWithTheComputerPlayerAndQuietPortsPlacesAndDrops) {
    SeededRandom random(3);
    ComputerPlayer player;
    HeadlessGame headless(random, player);
    DroplingMain& game = headless.game;
    game.StartGame(GameMode::FastDemo);
    EXPECT_EQ(game.State().FallingBlock().Top, (kRows - 1) * kCellHeight)
        << "the block was placed and dropped";
}

}  // namespace
}  // namespace huestack::ai_testing
