#include <gtest/gtest.h>

#include "game_fixture.h"

namespace huestack::testing {
namespace {

// Empties cells the way a match pass does: the board cell goes, the block
// gets the removal mark, its BoardShape entry stays.
void Remove(TestGame& t, int col, int row) {
    t.game.Shape[t.game.BoardShape[col][row]].FillColor = kRemovalMark;
    t.game.Board[col][row].Clear();
}

TEST(Collapse, OnASettledWellChangesNothing) {
    TestGame t;
    t.game.mnuStart_Click();
    t.Arrange({"....", "....", "....", "....", "....", "....", "....", "....",
               "....", "....", "....", "....", "....", "R...", "RG.W", "GRBK"});
    const auto board = t.game.Board;
    const auto shapes = t.game.BoardShape;
    const auto pool = t.game.Shape;
    t.game.DropEverything();
    EXPECT_EQ(t.game.Board, board);
    EXPECT_EQ(t.game.BoardShape, shapes);
    EXPECT_EQ(t.game.Shape, pool);
}

TEST(Collapse, AStackOverAFourRowGapDropsFourRowsWithItsEntries) {
    TestGame t;
    t.game.mnuStart_Click();
    t.Arrange({"....", "....", "....", "....", "....", "....", "....", "....",
               "....", ".R..", ".G..", ".K..", ".K..", ".K..", ".K..", ".B.."});
    const std::int32_t red = t.game.BoardShape[1][9];
    const std::int32_t green = t.game.BoardShape[1][10];
    const int redTop = t.game.Shape[red].Top;
    for (int row = 11; row <= 14; ++row) Remove(t, 1, row);
    t.game.DropEverything();
    EXPECT_EQ(t.game.BoardShape[1][13], red);
    EXPECT_EQ(t.game.BoardShape[1][14], green);
    EXPECT_EQ(t.game.Shape[red].Top, redTop + 4 * kCellHeight);
    for (int row = 9; row <= 12; ++row) {
        EXPECT_TRUE(t.game.CellEmpty(1, row));
        EXPECT_EQ(t.game.BoardShape[1][row], 0);
    }
    EXPECT_EQ(t.Drawn()[15], ".B..");
}

TEST(Collapse, AGapOfTwelveTakesTwoCalls) {
    TestGame t;
    t.game.mnuStart_Click();
    t.Arrange({"....", "..Y.", "..R.", "..R.", "..R.", "..R.", "..R.", "..R.",
               "..R.", "..R.", "..R.", "..R.", "..R.", "..R.", "..G.", "..W."});
    const std::int32_t yellow = t.game.BoardShape[2][1];
    for (int row = 2; row <= 13; ++row) Remove(t, 2, row);
    t.game.DropEverything();
    EXPECT_EQ(t.game.Shape[yellow].Top, 11 * kCellHeight);
    EXPECT_FALSE(t.game.CellEmpty(2, 11));
    t.game.DropEverything();
    EXPECT_EQ(t.game.Shape[yellow].Top, 13 * kCellHeight);
    EXPECT_EQ(t.Drawn()[13], "..Y.");
}

TEST(Collapse, BlocksStayInTheirColumnAndOnlyRemovedOnesAreParked) {
    TestGame t;
    t.game.mnuStart_Click();
    t.Arrange({"....", "....", "....", "....", "....", "....", "....", "....",
               "....", "....", "....", "....", "G...", "B...", "BW..", "BKKK"});
    // A block parked by an earlier pass keeps its colour and place.
    const std::int32_t early = t.game.BoardShape[1][14];
    t.game.Board[1][14].Clear();
    t.game.Shape[early].FillColor = kCyan;
    t.game.Shape[early].Top = kParkedTop;
    const std::int32_t green = t.game.BoardShape[0][12];
    std::vector<std::int32_t> removed = {t.game.BoardShape[0][13], t.game.BoardShape[0][14],
                                         t.game.BoardShape[0][15], t.game.BoardShape[1][15],
                                         t.game.BoardShape[2][15], t.game.BoardShape[3][15]};
    std::vector<int> lefts;
    for (auto index : removed) lefts.push_back(t.game.Shape[index].Left);

    t.game.Check4Matches();  // the blues (a vertical three) and the blacks (a row of three)

    EXPECT_EQ(t.game.Shape[early].FillColor, kCyan);
    EXPECT_EQ(t.game.Shape[early].Top, kParkedTop);
    for (std::size_t k = 0; k < removed.size(); ++k) {
        const Block& block = t.game.Shape[removed[k]];
        EXPECT_EQ(block.FillColor, kCyan);
        EXPECT_EQ(block.Top, kParkedTop);
        EXPECT_EQ(block.Left, lefts[k]);
    }
    EXPECT_EQ(t.game.Shape[green].Left, 0);
    EXPECT_EQ(t.game.BoardShape[0][15], green);
    EXPECT_EQ(t.Drawn()[15], "G...");
}

}  // namespace
}  // namespace huestack::testing
