/*
 * Plays scripted games by hand, pressing keys and firing Timer1 directly, to check when the
 * computer player takes over from the human one. Every block is spawned in column 3, so a block
 * found elsewhere without a move key was put there by the chooser. The recorded calls show which
 * blocks it was asked about, and the scripted dialogs show whether the question was put. Each test
 * builds its own game, already started in player mode.
 */
#include <gtest/gtest.h>

#include "ai/placement_chooser.h"
#include "tests/support/test_game.h"

namespace huestack::ai_testing {
namespace {

using testing::CountingPlayer;
using testing::TestGame;

// Every block appears in column 3; the colours run through all six so that
// the chooser has real choices to make.
std::vector<ScriptedSpawns::Spawn> SpawnsInColumnThree() {
    std::vector<ScriptedSpawns::Spawn> spawns;
    for (int colour : {1, 2, 4, 5, 3, 6, 2, 1, 5, 4, 6, 3}) spawns.push_back({3, colour});
    return spawns;
}

struct CheatGame {
    CheatGame() {
        t.game.Form_Load();
        t.game.StartGame(GameMode::Player);
    }
    // Runs Timer1 until the next block is spawned (or the game ends).
    void TickUntilNextSpawn() {
        const std::int32_t block = t.game.State().CurShape;
        // The loop ends on a new block number or a stopped timer; the limit of 64 ticks keeps a
        // block that never lands from hanging the test.
        for (int k = 0; k < 64 && t.game.State().CurShape == block && t.game.State().Timer1.Enabled; ++k) {
            t.game.Timer1_Timer();
        }
    }

    // Members are built in the order they are declared, so the computer player exists before it is
    // handed to the game, and the game before the two references into it.
    ComputerPlayer computer;
    TestGame t{SpawnsInColumnThree(), computer};
    testing::TestDialogs& dialogs = t.dialogs;
    CountingPlayer& player = t.player;
};

TEST(CheatMode, AfterYesTheChooserPlacesEveryNewBlockAndLeavesItInRowZero) {
    CheatGame c;
    DroplingMain& g = c.t.game;
    // The answer has to be queued before the key press, which asks the question within the call.
    c.dialogs.yesNoAnswers = {true};
    g.Command1_KeyPress(kKeyCheat);
    ASSERT_EQ(c.dialogs.boxes.size(), 1u);
    EXPECT_EQ(c.dialogs.boxes[0].text, "Would you like to cheat?");
    EXPECT_EQ(c.dialogs.boxes[0].title, "Huestack Cheater");
    ASSERT_TRUE(g.State().CheatOn);
    EXPECT_TRUE(g.State().Timer1.Enabled);
    EXPECT_TRUE(c.player.calls.empty()) << "the block already falling is left alone";
    EXPECT_EQ(g.State().FallingBlock().Left, 3 * kCellWidth);

    // Block 2 (blue) lands in (3, 15); green block 3 matches no top block and
    // every depth is 15, so the chooser takes column 0 over the spawn's 3.
    c.TickUntilNextSpawn();
    // The game's first falling block is number 2, so the first one spawned with cheating on is
    // number 3.
    ASSERT_EQ(g.State().CurShape, 3);
    ASSERT_EQ(c.player.calls.size(), 1u);
    EXPECT_EQ(c.player.calls[0].block, 3);
    EXPECT_EQ(g.State().FallingBlock().Left, 0);
    EXPECT_EQ(g.State().FallingBlock().Top, 0);
    g.Timer1_Timer();
    EXPECT_EQ(g.State().FallingBlock().Top, kCellHeight) << "the block falls at the game's own pace";

    for (int k = 0; k < 30 && g.State().BlockInPlay(); ++k) {
        c.TickUntilNextSpawn();
        // This must come before the checks below: once the game is over there is no freshly placed
        // block to compare with the last call.
        if (!g.State().BlockInPlay()) break;
        // Just spawned and placed: in the chosen column, still in row 0.
        ASSERT_FALSE(c.player.calls.empty());
        const CountingPlayer::Call& call = c.player.calls.back();
        EXPECT_EQ(call.block, g.State().CurShape);
        EXPECT_EQ(g.State().FallingBlock().Left, call.chosenColumn * kCellWidth) << "block " << call.block;
        EXPECT_EQ(g.State().FallingBlock().Top, 0) << "block " << call.block << " was dropped";
    }
    ASSERT_GT(g.State().CurShape, 20);
    // Blocks 3 up to CurShape each had one call, hence the 2 taken off: with CurShape at 21 there
    // are 19 calls. The loop after it checks that their numbers run on without a gap or a repeat.
    EXPECT_EQ(c.player.calls.size(), static_cast<std::size_t>(g.State().CurShape - 2));
    for (std::size_t k = 0; k < c.player.calls.size(); ++k) {
        EXPECT_EQ(c.player.calls[k].block, static_cast<std::int32_t>(k) + 3);
    }
}

TEST(CheatMode, KeySevenAgainSwitchesItOffSilently) {
    CheatGame c;
    DroplingMain& g = c.t.game;
    c.dialogs.yesNoAnswers = {true};
    g.Command1_KeyPress(kKeyCheat);
    c.TickUntilNextSpawn();
    ASSERT_EQ(c.player.calls.size(), 1u);
    // Taken after the chooser has placed the block, so the later comparison would notice a return
    // to the spawn column.
    const std::int32_t left = g.State().FallingBlock().Left;

    g.Command1_KeyPress(kKeyCheat);
    EXPECT_FALSE(g.State().CheatOn);
    EXPECT_EQ(c.dialogs.boxes.size(), 1u) << "no second question";
    EXPECT_TRUE(g.State().Timer1.Enabled);
    EXPECT_EQ(g.State().FallingBlock().Left, left) << "the current block stays where it is";

    // The call count stays at 1 and the new block keeps column 3, which shows that the chooser is
    // no longer asked.
    c.TickUntilNextSpawn();
    EXPECT_EQ(c.player.calls.size(), 1u);
    EXPECT_EQ(g.State().FallingBlock().Left, 3 * kCellWidth);
}

TEST(CheatMode, NoLeavesThePlayerInChargeAndResumesAPausedGame) {
    CheatGame c;
    DroplingMain& g = c.t.game;
    g.Command1_KeyPress(kKeyPause);
    ASSERT_FALSE(g.State().Timer1.Enabled);
    c.dialogs.yesNoAnswers = {false};
    g.Command1_KeyPress(kKeyCheat);
    EXPECT_EQ(c.dialogs.boxes.size(), 1u);
    EXPECT_FALSE(g.State().CheatOn);
    // The ticks below depend on this too: with the timer off, TickUntilNextSpawn would return at
    // once and the checks after it would look at the old block.
    EXPECT_TRUE(g.State().Timer1.Enabled);
    c.TickUntilNextSpawn();
    EXPECT_TRUE(c.player.calls.empty());
    EXPECT_EQ(g.State().FallingBlock().Left, 3 * kCellWidth);
}

TEST(CheatMode, TheKeyDoesNothingDuringADemo) {
    CheatGame c;
    DroplingMain& g = c.t.game;
    g.StartGame(GameMode::SlowDemo);
    // A yes is queued so that, if the question were asked after all, the answer could switch
    // cheating on and the test would fail.
    c.dialogs.yesNoAnswers = {true};
    g.Command1_KeyPress(kKeyCheat);
    EXPECT_TRUE(c.dialogs.boxes.empty());
    EXPECT_FALSE(g.State().CheatOn);
}

}  // namespace
}  // namespace huestack::ai_testing
