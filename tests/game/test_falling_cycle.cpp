/*
 * Drives games through the timer and key handlers, from the state a new game starts in to its end.
 * A block falls one row per tick; the tick that finds no free cell beneath it locks it and spawns
 * the next, or ends the game if the block is still in row 0. A test that needs a prepared well
 * calls StartGame, then Arrange, then NextShape, so that the block under test is spawned after the
 * landed ones and has an index of its own.
 */
#include <gtest/gtest.h>

#include "tests/support/test_game.h"

namespace huestack::testing {
namespace {

TEST(NewGame, StartsFromBlankWellWithBlockTwoAndScoreZero) {
    TestGame t({{2, ColourIndexOf('Y')}});
    t.game.Form_Load();
    t.game.StartGame(GameMode::Player);
    const DroplingMain& g = t.game;
    EXPECT_EQ(g.State().CurShape, 2);
    EXPECT_EQ(g.State().lblScore.Text(), "0");
    EXPECT_EQ(g.State().lblLevel.Text(), "1");
    EXPECT_EQ(g.State().Timer1, (TimerState{299, true}));
    EXPECT_FALSE(g.State().Timer2.Enabled);
    EXPECT_TRUE(g.State().mnuPause.Visible);
    EXPECT_EQ(g.State().LevelBlockCount, 1);
    const Block& block = g.State().TheWell().Shape()[2];
    EXPECT_EQ(block, (Block{2 * kCellWidth, 0, kYellow, kMenuColour, kBorderSolid, 4, true}));
    // The falling block exists only as a shape, so the well stays blank until that block locks.
    for (int col = 0; col < kColumns; ++col) {
        for (int row = 0; row < kRows; ++row) {
            EXPECT_TRUE(g.State().TheWell().CellEmpty(col, row));
            EXPECT_EQ(g.State().TheWell().BoardShape()[col][row], 0);
        }
    }
}

TEST(NewGame, AfterALongGameHidesItsBlocksAndStartsAgainAtBlockTwo) {
    TestGame t;
    t.game.StartGame(GameMode::Player);
    for (int i = 0; i < 99; ++i) t.game.NextShape();
    ASSERT_EQ(t.game.State().CurShape, 101);
    t.Adjust([](GameState& s) { s.CheatOn = true; });
    t.game.StartGame(GameMode::Player);
    EXPECT_EQ(t.game.State().CurShape, 2);
    EXPECT_FALSE(t.game.State().CheatOn);
    // Shape 2 now belongs to the new game's first block; the old game's other shapes, up to 101,
    // must be hidden.
    for (int i = 0; i <= 101; ++i) EXPECT_EQ(t.game.State().TheWell().Shape()[i].Visible, i == 2) << i;
    EXPECT_EQ(t.game.State().lblScore.Text(), "0");
}

TEST(FallingBlock, FallsFifteenRowsAndLocksOnTheSixteenthTick) {
    TestGame t({{1, ColourIndexOf('R')}, {3, ColourIndexOf('G')}});
    t.game.StartGame(GameMode::Player);
    // Fifteen ticks bring the block from row 0 to row 15, where it still counts as falling; the
    // sixteenth locks it and spawns block 3 at once.
    for (int tick = 1; tick <= 15; ++tick) {
        t.game.Timer1_Timer();
        EXPECT_EQ(t.game.State().TheWell().Shape()[2].Top, tick * kCellHeight);
        EXPECT_EQ(t.game.State().CurShape, 2);
    }
    t.game.Timer1_Timer();
    EXPECT_EQ(t.game.State().CurShape, 3);
    EXPECT_EQ(t.Drawn()[15], ".R..");
    EXPECT_EQ(t.game.State().TheWell().BoardShape()[1][15], 2);
    EXPECT_EQ(t.game.State().lblScore.Text(), "50");  // the second block's points
    EXPECT_EQ(t.game.State().Timer1.Interval, 298);
}

TEST(FallingBlock, LandsOnBlackLikeOnAnyColour) {
    // The script's single spawn serves for both blocks, so the one NextShape brings is a white in
    // column 0 too.
    TestGame t({{0, ColourIndexOf('W')}});
    t.game.StartGame(GameMode::Player);
    t.Arrange({"K..."});
    t.game.NextShape();
    // Black fills row 15, so the block falls to row 14 and locks on tick 15. Were black taken for
    // blank, it would need 16.
    EXPECT_EQ(t.TickUntilLocked(), 15);
    EXPECT_EQ(t.Drawn()[14], "W...");
    EXPECT_EQ(t.Drawn()[15], "K...");
}

TEST(FallingBlock, EndsTheGameInRowZeroEvenWithOtherColumnsFree) {
    TestGame t({{0, ColourIndexOf('B')}});
    t.game.StartGame(GameMode::Player);
    const DrawnWell full = {"....", "R...", "G...", "R...", "G...", "R...", "G...", "R...",
                       "G...", "R...", "G...", "R...", "G...", "R...", "G...", "R..."};
    t.Arrange(full);
    t.game.NextShape();
    const std::int32_t last = t.game.State().CurShape;
    // Read after the spawn has scored, so the end of the game must leave it exactly as it is here.
    const double score = t.game.State().lblScore.Value();
    t.Adjust([](GameState& s) { s.Timer2.Enabled = true; });  // the other timer is left as it was
    t.game.Timer1_Timer();

    EXPECT_EQ(t.Drawn(), full.Full());  // the last block is not written in
    EXPECT_FALSE(t.game.State().Timer1.Enabled);
    EXPECT_TRUE(t.game.State().Timer2.Enabled);
    EXPECT_FALSE(t.game.State().mnuPause.Visible);
    EXPECT_EQ(t.game.State().CurShape, last);
    EXPECT_EQ(t.game.State().lblScore.Value(), score);
    // Game over parks the shapes from 0 to the last one, while the cell texts stay, which is why
    // Drawn still shows the full well.
    for (std::int32_t i = 0; i <= last; ++i) {
        EXPECT_EQ(t.game.State().TheWell().Shape()[i].Top, kParkedTop) << i;
        EXPECT_EQ(t.game.State().TheWell().Shape()[i].FillColor, kCyan) << i;
    }
    ASSERT_EQ(t.dialogs.boxes.size(), 1u);
    EXPECT_EQ(t.dialogs.boxes[0].text, "Better luck next time...");
    EXPECT_EQ(t.dialogs.boxes[0].title, "Game Over");
    EXPECT_EQ(t.windows.opened, (std::vector<std::string>{"High Scores", "Sub Totals"}));

    // Nothing afterwards wakes the parked block: no second game over.
    t.game.Timer1_Timer();
    for (int key : {kKeyPause, kKeyCheat, kKeyDrop, kKeyLeft, kKeyRight, kKeySpace}) {
        t.game.Command1_KeyPress(key);
    }
    t.game.mnuPause_Click();
    EXPECT_FALSE(t.game.State().Timer1.Enabled);
    EXPECT_EQ(t.game.State().TheWell().Shape()[last].Top, kParkedTop);
    EXPECT_EQ(t.dialogs.boxes.size(), 1u);
}

TEST(FallingBlock, MovedAsideInTimeFromAFullColumnFallsOn) {
    TestGame t({{0, ColourIndexOf('B')}});
    t.game.StartGame(GameMode::Player);
    t.Arrange({"....", "R...", "G...", "R...", "G...", "R...", "G...", "R...",
               "G...", "R...", "G...", "R...", "G...", "R...", "G...", "R..."});
    t.game.NextShape();
    t.game.Command1_KeyPress(kKeyRight);
    // Column 0 is taken from row 1 down, but what counts is the cell under the block when the tick
    // comes: (1, 1) is free, so it falls.
    t.game.Timer1_Timer();
    EXPECT_EQ(t.game.State().FallingBlock().Top, kCellHeight);
    EXPECT_TRUE(t.game.State().Timer1.Enabled);
}

TEST(FallingBlock, GameOverOnTimer2StopsOnlyTimer2) {
    TestGame t({{0, ColourIndexOf('B')}});
    t.game.StartGame(GameMode::Player);
    t.Arrange({"....", "R...", "G...", "R...", "G...", "R...", "G...", "R...",
               "G...", "R...", "G...", "R...", "G...", "R...", "G...", "R..."});
    t.game.NextShape();
    // Both timers are on, so the test can tell which one the end of the game stops: the one whose
    // tick ended it.
    t.Adjust([](GameState& s) {
        s.Timer2 = {50, true};
        s.Timer1.Enabled = true;
    });
    t.game.Timer2_Timer();
    EXPECT_FALSE(t.game.State().Timer2.Enabled);
    EXPECT_TRUE(t.game.State().Timer1.Enabled);
}

TEST(Spawn, LevelRisesAtTheFortiethAndEightiethBlock) {
    TestGame t;
    t.game.StartGame(GameMode::Player);  // block 1 of the game
    // Blocks 1 to 39 are level 1, 40 to 79 level 2, and block 80 starts level 3. The count is zero
    // again after it, so it counts blocks within a level and not within the game.
    for (int spawned = 2; spawned <= 80; ++spawned) {
        t.game.NextShape();
        const char* expected = spawned < 40 ? "1" : spawned < 80 ? "2" : "3";
        EXPECT_EQ(t.game.State().lblLevel.Text(), expected) << spawned;
    }
    EXPECT_EQ(t.game.State().LevelBlockCount, 0);
}

TEST(Spawn, LowersTheFallIntervalToOneAndNoFurther) {
    TestGame t;
    t.game.StartGame(GameMode::Player);
    EXPECT_EQ(t.game.State().Timer1.Interval, 299);
    // The interval is 300 less the number of blocks spawned until it reaches 1: 298 blocks give 2,
    // the 299th gives 1 and the 300th leaves it there.
    for (int i = 0; i < 297; ++i) t.game.NextShape();
    EXPECT_EQ(t.game.State().Timer1.Interval, 2);  // the 298th block
    t.game.NextShape();
    EXPECT_EQ(t.game.State().Timer1.Interval, 1);
    t.game.NextShape();
    EXPECT_EQ(t.game.State().Timer1.Interval, 1);
}

TEST(Spawn, TakesColumnAndColourFromTheTwoDrawsAndScoresFifty) {
    for (int col = 0; col < kColumns; ++col) {
        for (int colour = 1; colour <= kColourCount; ++colour) {
            // StartGame uses up the first spawn, so the column and colour under test belong to the
            // block NextShape brings, and the score is that block's 50.
            TestGame t({{0, 1}, {col, colour}});
            t.game.StartGame(GameMode::Player);
            t.game.NextShape();
            EXPECT_EQ(t.game.State().FallingBlock().Left, col * kCellWidth);
            EXPECT_EQ(t.game.State().FallingBlock().FillColor, kBlockColours[colour]);
            EXPECT_EQ(t.game.State().CurColorIndex, colour);
            EXPECT_EQ(t.game.State().lblScore.Text(), "50");
        }
    }
}

TEST(Spawn, OutgrowsTheWindowsPoolInsteadOfRunningOut) {
    TestGame t;
    t.game.StartGame(GameMode::Player);
    while (t.game.State().CurShape < kInitialPoolSize + 10) t.game.NextShape();
    // Index 0 counts too: a last index of kInitialPoolSize + 10 needs at least kInitialPoolSize +
    // 11 shapes.
    EXPECT_GE(static_cast<int>(t.game.State().TheWell().Shape().size()), kInitialPoolSize + 11);
    EXPECT_TRUE(t.game.State().FallingBlock().Visible);
}

TEST(StartUp, BoardIsBlankAndNothingRuns) {
    TestGame t;
    t.game.Form_Load();
    // With CurShape at 0 no block is in play, and the keys below must leave shape 0 at its default
    // values.
    EXPECT_EQ(t.game.State().CurShape, 0);
    EXPECT_FALSE(t.game.State().Timer1.Fires());
    EXPECT_FALSE(t.game.State().Timer2.Fires());
    EXPECT_FALSE(t.game.State().mnuPause.Visible);
    for (int col = 0; col < kColumns; ++col) {
        for (int row = 0; row < kRows; ++row) EXPECT_TRUE(t.game.State().TheWell().CellEmpty(col, row));
    }
    // Keys before the first game do nothing, Escape aside.
    for (int key : {kKeyPause, kKeyCheat, kKeyDrop, kKeyLeft, kKeyRight, kKeySpace}) {
        t.game.Command1_KeyPress(key);
    }
    EXPECT_FALSE(t.game.State().Timer1.Enabled);
    EXPECT_EQ(t.game.State().TheWell().Shape()[0], Block{});
    EXPECT_TRUE(t.dialogs.boxes.empty());
    t.game.Command1_KeyPress(kKeyEscape);
    EXPECT_EQ(t.program.ends, 1);
}

}  // namespace
}  // namespace huestack::testing
