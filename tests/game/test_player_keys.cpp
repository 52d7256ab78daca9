/*
 * Sends keys to a game in play and checks where the falling block stands, whether the timers run
 * and which boxes appear. Moving and dropping change only the place of the block's shape; locking
 * is left to the next tick, so a dropped block can still be slid sideways. Pause and cheat work on
 * flags in the game state, and switching the cheat on goes through a scripted yes/no question.
 */
#include <gtest/gtest.h>

#include "tests/support/test_game.h"

namespace huestack::testing {
namespace {

// The falling block starts where the spawn put it; the case then sends keys
// and says where it must stand.
struct SidewaysCase {
    const char* name;
    DrawnWell board;
    int spawnColumn;
    int fallRows;  // ticks before the keys
    std::vector<int> keys;
    int expectedColumn;
    int expectedRow;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SidewaysCase; failures then show the case's name instead of its raw bytes.
void PrintTo(const SidewaysCase& c, std::ostream* os) { *os << c.name; }

class SidewaysMoves : public ::testing::TestWithParam<SidewaysCase> {};

TEST_P(SidewaysMoves, StopAtWallsAndTakenCellsOnly) {
    const SidewaysCase& c = GetParam();
    TestGame t({{c.spawnColumn, ColourIndexOf('Y')}});
    t.game.StartGame(GameMode::Player);
    // Arrange leaves CurShape on the last landed block, so NextShape must follow it to give the
    // case a falling block of its own in row 0.
    t.Arrange(c.board);
    t.game.NextShape();
    for (int i = 0; i < c.fallRows; ++i) t.game.Timer1_Timer();
    for (int key : c.keys) t.game.Command1_KeyPress(key);
    EXPECT_EQ(t.game.State().FallingBlock().Left, c.expectedColumn * kCellWidth);
    EXPECT_EQ(t.game.State().FallingBlock().Top, c.expectedRow * kCellHeight);
}

const DrawnWell kEmpty = {"...."};

// In UnderAnOverhang column 1 is taken from row 14 down, so the drop ends in row 13 and the left
// key puts the block at (0, 13), under the red in row 12. The case names become parts of test
// names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, SidewaysMoves,
    ::testing::Values(
        SidewaysCase{"RightAtTheRightWall", kEmpty, 3, 0, {kKeyRight}, 3, 0},
        SidewaysCase{"LeftAtTheLeftWall", kEmpty, 0, 0, {kKeyLeft}, 0, 0},
        SidewaysCase{"AcrossTheWell", kEmpty, 0, 0, {kKeyRight, kKeyRight, kKeyRight}, 3, 0},
        // The cell beside the block in its own row is taken; the free cells
        // below it do not matter.
        SidewaysCase{"RightIntoATakenCell",
                     {".R..", "....", "....", "...."},
                     0, 12, {kKeyRight}, 0, 12},
        SidewaysCase{"LeftWithNoSupportBelow",
                     {".G..", ".K.."},
                     1, 3, {kKeyLeft}, 0, 3},
        // Drop, then slide under the overhang before the next tick.
        SidewaysCase{"UnderAnOverhang",
                     {"R...", "....", ".G..", ".K.."},
                     1, 0, {kKeyDrop, kKeyLeft}, 0, 13},
        SidewaysCase{"SpaceDropsToTheFloor", kEmpty, 2, 0, {kKeySpace}, 2, 15},
        SidewaysCase{"OtherKeysDoNothing", kEmpty, 1, 0, {'1', '2', '3', '8', '9', 'a', 13}, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Drop, RestsTheBlockButTheNextTickLocksIt) {
    TestGame t({{2, ColourIndexOf('B')}});
    t.game.StartGame(GameMode::Player);
    t.game.Command1_KeyPress(kKeyDrop);
    EXPECT_EQ(t.game.State().FallingBlock().Top, 15 * kCellHeight);
    // The cell is still empty although the block rests in it: the drop moves the shape only, and
    // the tick writes the cell and spawns block 3.
    EXPECT_TRUE(t.game.State().TheWell().CellEmpty(2, 15));
    EXPECT_EQ(t.game.State().CurShape, 2);
    t.game.Timer1_Timer();
    EXPECT_EQ(t.game.State().CurShape, 3);
    EXPECT_EQ(t.Drawn()[15], "..B.");
}

TEST(Drop, SlidOffItsRestTheBlockFallsOnAtTheNormalPace) {
    TestGame t({{1, ColourIndexOf('Y')}});
    t.game.StartGame(GameMode::Player);
    t.Arrange({"RR..", ".G..", ".K.."});
    t.game.NextShape();
    t.game.Command1_KeyPress(kKeyDrop);  // rests on R at (1, 13)
    EXPECT_EQ(t.game.State().FallingBlock().Top, 12 * kCellHeight);
    t.game.Command1_KeyPress(kKeyRight);  // beside it, (2, 12), above free cells
    // The board's three lines are rows 13 to 15 and column 2 is free in all of them, so the block
    // falls from row 12 to 13 instead of locking.
    t.game.Timer1_Timer();
    EXPECT_EQ(t.game.State().FallingBlock().Top, 13 * kCellHeight);
}

TEST(Pause, ZeroAndTheMenuToggleTheFallTimerAndMix) {
    TestGame t;
    t.game.StartGame(GameMode::Player);
    t.game.Command1_KeyPress(kKeyPause);
    EXPECT_FALSE(t.game.State().Timer1.Enabled);
    t.game.Command1_KeyPress(kKeyDrop);  // keys still steer while paused
    EXPECT_EQ(t.game.State().FallingBlock().Top, 15 * kCellHeight);
    // Key and menu flip the same flag: off by key, on by menu, off by menu, on by key.
    t.game.mnuPause_Click();
    EXPECT_TRUE(t.game.State().Timer1.Enabled);
    t.game.mnuPause_Click();
    t.game.Command1_KeyPress(kKeyPause);
    EXPECT_TRUE(t.game.State().Timer1.Enabled);
}

TEST(Cheat, AskedWhilePausedTheGameResumesWhateverTheAnswer) {
    for (bool answer : {true, false}) {
        TestGame t;
        t.dialogs.yesNoAnswers = {answer};
        t.game.StartGame(GameMode::Player);
        t.game.Command1_KeyPress(kKeyPause);
        // The game is paused before the question, so a running timer afterwards shows that a no
        // resumes it just as a yes does.
        t.game.Command1_KeyPress(kKeyCheat);
        ASSERT_EQ(t.dialogs.boxes.size(), 1u);
        EXPECT_EQ(t.dialogs.boxes[0].kind, "yesno");
        EXPECT_EQ(t.dialogs.boxes[0].text, "Would you like to cheat?");
        EXPECT_EQ(t.dialogs.boxes[0].title, "Huestack Cheater");
        EXPECT_TRUE(t.game.State().Timer1.Enabled);
        EXPECT_EQ(t.game.State().CheatOn, answer);
    }
}

TEST(Cheat, SevenAgainSwitchesItOffWithoutAQuestion) {
    TestGame t;
    t.dialogs.yesNoAnswers = {true};
    t.game.StartGame(GameMode::Player);
    t.game.Command1_KeyPress(kKeyCheat);
    ASSERT_TRUE(t.game.State().CheatOn);
    t.game.Command1_KeyPress(kKeyPause);
    t.game.Command1_KeyPress(kKeyCheat);
    EXPECT_FALSE(t.game.State().CheatOn);
    EXPECT_FALSE(t.game.State().Timer1.Enabled);  // the timer is not touched
    EXPECT_EQ(t.dialogs.boxes.size(), 1u);
}

TEST(Cheat, SevenAndZeroDoNothingInADemo) {
    TestGame t;
    t.game.StartGame(GameMode::Player);
    // Sets the demo state by hand. The demo runs on Timer2, so the pause key must not switch
    // Timer1 on.
    t.Adjust([](GameState& s) {
        s.DemoOn = true;
        s.Timer1.Enabled = false;
        s.Timer2 = {kDemoInterval, true};
    });
    t.game.Command1_KeyPress(kKeyCheat);
    t.game.Command1_KeyPress(kKeyPause);
    EXPECT_TRUE(t.dialogs.boxes.empty());
    EXPECT_FALSE(t.game.State().CheatOn);
    EXPECT_FALSE(t.game.State().Timer1.Enabled);
    // The demo's block can still be steered.
    t.game.Command1_KeyPress(kKeyDrop);
    EXPECT_EQ(t.game.State().FallingBlock().Top, 15 * kCellHeight);
}

TEST(Exit, EscapeAndExitEndTheProgramAtOnce) {
    TestGame t;
    t.game.StartGame(GameMode::Player);
    t.game.Command1_KeyPress(kKeyEscape);
    t.game.mnuExit_Click();
    EXPECT_EQ(t.program.ends, 2);
    EXPECT_TRUE(t.dialogs.boxes.empty());
}

}  // namespace
}  // namespace huestack::testing
