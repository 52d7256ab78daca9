#include <gtest/gtest.h>

#include "ai/placement_chooser.h"
#include "tests/support/test_game.h"

namespace huestack::ai_testing {
namespace {

using testing::ColourIndexOf;
using testing::DrawnWell;
using testing::DrawWell;
using testing::LoadWell;
using testing::TestGame;

// Letters for the wells: B G K Y R W, '.' empty; the rows that matter, the
// bottom row (15) last.
struct ChooserCase {
    const char* name;
    DrawnWell well;
    char falling;      // colour of the block that has just appeared
    Placement chosen;  // column, and the rule (0 fallback), row and i that decided
    int restRow;       // where a fast demo's drop leaves the block
    // Run the match pass on the drawn well first, so that cells are emptied
    // the way a removal empties them.
    bool removeRunsFirst = false;
    // Make an empty cell's BoardShape entry name the block of another cell,
    // as a stale entry can: {col, row, from col, from row}; col -1 for none.
    std::array<int, 4> staleEntry{-1, 0, 0, 0};
};

constexpr int kNoI = -1;
constexpr int kNoRow = -1;

Placement ByFallback(int column) { return {column, kFallbackRule, kNoRow, kNoI}; }
Placement ByRule(int column, int rule, int row, int i = kNoI) { return {column, rule, row, i}; }

// clang-format off
const ChooserCase kCases[] = {
    {"EmptyWellTakesColumnZero",
     {"...."},
     'B', ByFallback(0), 15},
    {"OneOtherBlockInTheCornerStillColumnZero",
     {"G..."},
     'B', ByFallback(0), 14},
    {"TwoOtherBlocksInColumnZeroGiveColumnOne",
     {"G...", "Y..."},
     'B', ByFallback(1), 15},
    {"DepthsFifteenTenTwelveElevenGiveColumnTwoNotTheDeepest",
     {".G..", ".Y.K", ".KBG", ".BYR", ".RGB", "YGRK"},
     'W', ByFallback(2), 11},
    {"FirstMatchingTopBlockWinsWithoutComparingDepths",
     {"...W", ".R.B", ".GWY", ".BRG"},
     'W', ByFallback(2), 13},
    {"Rule7IgnoresAPairInRow15",
     {"WW.."},
     'W', ByFallback(0), 14},
    {"Rule7ThirdCellOnABlock",
     {"RR..", "GYB."},
     'R', ByRule(2, 7, 14), 14},
    {"Rule7NeedsABlockUnderItsThirdCell",
     {"RR..", "GY.."},
     'R', ByFallback(0), 13},
    {"NoHorizontalRuleForColumnsOneAndTwo",
     {".RR.", "GYBK"},
     'R', ByFallback(1), 13},
    {"Rule1TestsTheCellUnderItsGapAndFallsToTheFloor",
     {"...Y", "..YB", "..GR", "Y.KG"},
     'Y', ByRule(1, 1, 15), 15},
    {"Rule1NeedsTheCellUnderItsGapEmpty",
     {"...Y", "..YB", "..GR", "YKKG"},
     'Y', ByFallback(0), 14},
    {"Rule2TestsTheCellUnderItsGap",
     {"K...", "GK..", "YB..", "RG.K"},
     'K', ByRule(2, 2, 15), 15},
    {"Rule2NeedsTheCellUnderItsGapEmpty",
     {"K...", "GK..", "YB..", "RGBK"},
     'K', ByFallback(0), 11},
    {"Rule3TestsTheCellUnderItsGapAndLandsThere",
     {"...G", "...B", ".G.Y", "GRKR"},
     'G', ByRule(2, 3, 15), 14},
    // With the cell under its gap taken rule 3 does not fit, even though the
    // gap is free; rule 6 then takes the same column.
    {"Rule3NeedsTheCellUnderItsGapEmpty",
     {"...G", "...B", ".GRY", "GRKR"},
     'G', ByRule(2, 6, 15, 0), 13},
    {"Rule4TestsItsGapAndSendsTheBlockToColumnZero",
     {"G...", "B...", "R.G.", "YKBG"},
     'G', ByRule(0, 4, 15), 11},
    // Rule 5 fits here too, but rule 4 asks only for its gap to be free.
    {"Rule4FitsWithTheCellUnderItsGapTaken",
     {"G...", "B...", "RBG.", "YKBG"},
     'G', ByRule(0, 4, 15), 11},
    {"Rule5WithIEqualTo2",
     {"YW..", "GKW."},
     'W', ByRule(0, 5, 15, 2), 13},
    {"Rule6WithIEqualTo0",
     {".BG.", "BRY."},
     'B', ByRule(2, 6, 15, 0), 13},
    {"Rule6WithIEqualTo1",
     {"..YB", ".YRG"},
     'Y', ByRule(3, 6, 15, 1), 13},
    {"Rule6NeedsABlockUnderItsThirdCell",
     {".B..", "BRY."},
     'B', ByFallback(0), 14},
    // Precedence: the rule tried first decides, then the first i, then the lowest row.
    {"Rule1BeforeRule5",
     {"...W", "..WB", "..GY", "W.RK", "BKWG", "YRBW"},
     'W', ByRule(1, 1, 13), 13},
    {"Rule5TriesIEqualTo3OverAllRowsFirst",
     {".GR.", "BRYR", "GKRB"},
     'R', ByRule(1, 5, 14, 3), 12},
    {"Rule6TriesIEqualTo0OverAllRowsFirst",
     {".BG.", "BRBY", "GBKR"},
     'B', ByRule(2, 6, 14, 0), 12},
    {"WithinARuleTheLowestRowDecides",
     {"...B", "..BB", "..BG", "B.GY", "B.RK"},
     'B', ByRule(1, 1, 15), 15},
    // A removed vertical three leaves its BoardShape entries behind; the cells
    // are empty all the same, so column 1 is as deep as an empty column.
    {"CellsEmptiedByARemovalAreEmpty",
     {".R..", ".R..", "GR.."},
     'R', ByFallback(0), 14, true},
    // Even an entry naming a landed block of the falling colour does not make
    // an empty cell match: rule 7 does not fit.
    {"AnEmptyCellNeverMatchesWhateverItsEntryNames",
     {"R...", "GGB."},
     'R', ByFallback(0), 13, false, {1, 14, 0, 14}},
};
// clang-format on

void PrintTo(const ChooserCase& c, std::ostream* os) { *os << c.name; }

class ChooserTable : public ::testing::TestWithParam<ChooserCase> {};

// The falling block appears in column 3, away from every column chosen
// above but one, so that a chooser that does not move it shows.
constexpr int kSpawnColumn = 3;

TEST_P(ChooserTable, ChoosesTheColumnAndTheDropLeavesTheBlockUnlocked) {
    const ChooserCase& c = GetParam();
    ComputerPlayer player;
    TestGame t({{kSpawnColumn, ColourIndexOf(c.falling)}}, player);
    t.Arrange(c.well);
    if (c.removeRunsFirst) {
        t.game.Check4Matches();
        ASSERT_NE(t.Drawn(), c.well.Full())
            << "the drawn well holds no run to remove";
    }
    if (c.staleEntry[0] >= 0) {
        ASSERT_TRUE(t.game.State().TheWell().CellEmpty(c.staleEntry[0], c.staleEntry[1]));
        // An emptied cell that still names a block, as the match pass leaves it.
        t.Adjust([&c](GameState& s) {
            const Well& well = s.TheWell();
            Well::CellBlocks entries = well.BoardShape();
            entries[c.staleEntry[0]][c.staleEntry[1]] = entries[c.staleEntry[2]][c.staleEntry[3]];
            s.PutWell(Well::FromParts(well.Board(), entries, well.Shape()));
        });
    }
    const std::vector<std::string> before = t.Drawn();
    t.game.NextShape();  // no demo and no cheat: the spawn leaves the block alone
    const std::int32_t falling = t.game.State().CurShape;
    ASSERT_EQ(t.game.State().FallingBlock().Left, kSpawnColumn * kCellWidth);

    EXPECT_EQ(ChoosePlacement(t.game.State().TheWell(), t.game.State().FallingBlock()), c.chosen);

    // Slow: only the column changes.
    t.Adjust([](GameState& s) { s.DemoFast = false; });
    t.game.Demo();
    EXPECT_EQ(t.game.State().FallingBlock().Left, c.chosen.column * kCellWidth);
    EXPECT_EQ(t.game.State().FallingBlock().Top, 0);

    // Fast: the block also falls to rest, and stays the falling block.
    t.Adjust([falling](GameState& s) {
        Well well = s.TheWell();
        well.MoveBlock(falling, kSpawnColumn * kCellWidth, 0);
        s.PutWell(std::move(well));
        s.DemoFast = true;
    });
    t.game.Demo();
    EXPECT_EQ(t.game.State().FallingBlock().Left, c.chosen.column * kCellWidth);
    EXPECT_EQ(t.game.State().FallingBlock().Top, c.restRow * kCellHeight);
    EXPECT_EQ(t.game.State().CurShape, falling);
    EXPECT_EQ(t.Drawn(), before) << "the chooser changed the board";
}

INSTANTIATE_TEST_SUITE_P(PlacementRules, ChooserTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Chooser, AFullWellStillGetsAColumnAndTheNextTickEndsTheGame) {
    ComputerPlayer player;
    TestGame t({{3, ColourIndexOf('B')}}, player);
    t.Arrange({"....", "GRGR", "RGRG", "GRGR", "RGRG", "GRGR", "RGRG", "GRGR",
                      "RGRG", "GRGR", "RGRG", "GRGR", "RGRG", "GRGR", "RGRG", "GRGR"});
    t.game.NextShape();
    t.Adjust([](GameState& s) { s.DemoFast = true; });
    t.game.Demo();
    // Every depth is 1: only column 0 is deeper than its left neighbour.
    EXPECT_EQ(t.game.State().FallingBlock().Left, 0);
    EXPECT_EQ(t.game.State().FallingBlock().Top, 0);
    t.Adjust([](GameState& s) { s.Timer2 = {kDemoInterval, true}; });
    t.game.Timer2_Timer();
    EXPECT_FALSE(t.game.State().Timer2.Enabled) << "the next tick ends the game";
}

}  // namespace
}  // namespace huestack::ai_testing
