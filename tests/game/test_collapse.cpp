/*
 * Checks how stacks come down once cells below them are free. A match pass removes runs and lets
 * what stood over them fall, while DropEverything does the falling alone and says whether anything
 * moved. A landed block is kept in two places, the BoardShape entry of its cell and the Top of its
 * shape, so the tests follow it by its index and check both. The last line of a drawn well is row
 * 15.
 */
#include <gtest/gtest.h>

#include "tests/support/drawn_well.h"

namespace huestack::testing {
namespace {

TEST(Collapse, OnASettledWellChangesNothing) {
    BuiltWell w = BuildWell({"R...", "RG.W", "GRBK"});
    // The false result alone would not show an unwanted move, so the board, its entries and its
    // shapes are compared with a copy.
    const Well before = w.well;
    EXPECT_FALSE(w.well.DropEverything());
    EXPECT_EQ(w.well.Board(), before.Board());
    EXPECT_EQ(w.well.BoardShape(), before.BoardShape());
    EXPECT_EQ(w.well.Shape(), before.Shape());
}

TEST(Collapse, AStackOverAFourRowGapDropsFourRowsWithItsEntries) {
    // The black run of four in column 1 goes in the match pass; the stack
    // over it comes down four rows.
    BuiltWell w = BuildWell({".R..", ".G..", ".K..", ".K..", ".K..", ".K..", ".B.."});
    // Seven drawn lines fill rows 9 to 15, so red starts in row 9 and green in row 10; four rows
    // down makes 13 and 14.
    const std::int32_t red = w.well.BoardShape()[1][9];
    const std::int32_t green = w.well.BoardShape()[1][10];
    const int redTop = w.well.Shape()[red].Top;
    const MatchPassResult pass = w.well.MatchPass();
    EXPECT_EQ(pass.tallies[RunKind::Vert4], 1);
    EXPECT_EQ(w.well.BoardShape()[1][13], red);
    EXPECT_EQ(w.well.BoardShape()[1][14], green);
    EXPECT_EQ(w.well.Shape()[red].Top, redTop + 4 * kCellHeight);
    for (int row = 9; row <= 12; ++row) {
        EXPECT_TRUE(w.well.CellEmpty(1, row));
        EXPECT_EQ(w.well.BoardShape()[1][row], 0);
    }
    EXPECT_EQ(DrawWell(w.well)[15], ".B..");
}

TEST(Collapse, AGapOfTwelveTakesTwoCalls) {
    BuiltWell w = BuildWell({"..Y.", "....", "....", "....", "....", "....", "....", "....",
                             "....", "....", "....", "....", "....", "..G.", "..W."});
    const std::int32_t yellow = w.well.BoardShape()[2][1];
    // Yellow starts in row 1 over twelve free rows, 2 to 13. The first call takes it ten rows down
    // to 11, the second the last two to 13, and a third finds nothing to move.
    EXPECT_TRUE(w.well.DropEverything());
    EXPECT_EQ(w.well.Shape()[yellow].Top, 11 * kCellHeight);
    EXPECT_FALSE(w.well.CellEmpty(2, 11));
    EXPECT_TRUE(w.well.DropEverything());
    EXPECT_EQ(w.well.Shape()[yellow].Top, 13 * kCellHeight);
    EXPECT_EQ(DrawWell(w.well)[13], "..Y.");
    EXPECT_FALSE(w.well.DropEverything());
}

TEST(Collapse, BlocksStayInTheirColumnAndOnlyRemovedOnesAreParked) {
    // The first pass takes the three whites; what falls into their row makes
    // a vertical three of blue and a row of three black for the second.
    BuiltWell w = BuildWell({"G...", "B...", "BKK.", "WWWK", "BGRY"});
    const std::int32_t early = w.well.BoardShape()[1][14];
    const std::int32_t green = w.well.BoardShape()[0][11];
    ASSERT_EQ(w.well.MatchPass().tallies[RunKind::Horiz3], 1);
    ASSERT_EQ(DrawWell(w.well)[14], "BKKK");
    ASSERT_EQ(w.well.Shape()[early].FillColor, kCyan);

    const auto& cells = w.well.BoardShape();
    // Noted before the second pass, because its collapse rewrites entries: (0, 15) holds a blue
    // here and the green afterwards.
    const std::vector<std::int32_t> removed = {cells[0][13], cells[0][14], cells[0][15],
                                               cells[1][14], cells[2][14], cells[3][14]};
    std::vector<int> lefts;
    for (auto index : removed) lefts.push_back(w.well.Shape()[index].Left);

    const MatchPassResult pass = w.well.MatchPass();
    EXPECT_EQ(pass.tallies, (MatchTalliesType{{0, 0, 0, 1, 0, 1}}));

    // A block parked by an earlier pass keeps its colour and place.
    EXPECT_EQ(w.well.Shape()[early].FillColor, kCyan);
    EXPECT_EQ(w.well.Shape()[early].Top, kParkedTop);
    std::vector<std::int32_t> reported(pass.removed.begin(), pass.removed.end());
    std::sort(reported.begin(), reported.end());
    std::vector<std::int32_t> expected = removed;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(reported, expected);
    for (std::size_t k = 0; k < removed.size(); ++k) {
        const Block& block = w.well.Shape()[removed[k]];
        EXPECT_EQ(block.FillColor, kCyan);
        EXPECT_EQ(block.Top, kParkedTop);
        EXPECT_EQ(block.Left, lefts[k]);
    }
    // Green stood in row 12 over the three blues, so it lands in row 15 without leaving column 0.
    EXPECT_EQ(w.well.Shape()[green].Left, 0);
    EXPECT_EQ(w.well.BoardShape()[0][15], green);
    EXPECT_EQ(DrawWell(w.well)[15], "GGRY");
}

}  // namespace
}  // namespace huestack::testing
