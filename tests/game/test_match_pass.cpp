#include <gtest/gtest.h>

#include "tests/support/test_game.h"

namespace huestack::testing {
namespace {

struct MatchCase {
    const char* name;
    DrawnWell before;
    DrawnWell after;  // once the five passes of a landing have run
    double points;
    MatchTalliesType tallies;
    int threes;
    int fours;
};

void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.name; }

class MatchPass : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchPass, RemovesScoresAndCountsRunsInScanOrder) {
    const MatchCase& c = GetParam();
    TestGame t;
    t.game.StartGame(GameMode::Player);
    t.Arrange(c.before);
    const double score = t.game.State().lblScore.Value();
    for (int pass = 0; pass < kMatchPassesPerLanding; ++pass) t.game.Check4Matches();

    EXPECT_EQ(t.Drawn(), c.after.Full());
    EXPECT_EQ(t.game.State().lblScore.Value() - score, c.points);
    EXPECT_EQ(t.game.State().MatchTallies, c.tallies);
    EXPECT_EQ(t.game.State().lbl3InARow.Value(), c.threes);
    EXPECT_EQ(t.game.State().lbl4InARow.Value(), c.fours);
}

// Tallies in the order Diag4, Diag3, Horiz4, Horiz3, Vert4, Vert3.
INSTANTIATE_TEST_SUITE_P(
    Runs, MatchPass,
    ::testing::Values(
        MatchCase{"NothingToRemove",
                  {"R...", "RG..", "GRR."},
                  {"R...", "RG..", "GRR."},
                  0, {}, 0, 0},
        MatchCase{"DiagonalFourRisingRight",
                  {"...B", "..BW", ".BKG", "BGYR", "YKRW"},
                  {"...W", "..KG", ".GYR", "YKRW"},
                  2000, {1, 0, 0, 0, 0, 0}, 0, 1},
        MatchCase{"FullRow",
                  {"G.B.", "WWWW"},
                  {"G.B."},
                  2000, {0, 0, 1, 0, 0, 0}, 0, 1},
        MatchCase{"ThreeInColumnsOneToThree",
                  {"GKKK"},
                  {"G..."},
                  1000, {0, 0, 0, 1, 0, 0}, 1, 0},
        MatchCase{"VerticalThreeEarnsAQuarter",
                  {"..W.", "..Y.", "..Y.", "..Y."},
                  {"..W."},
                  250, {0, 0, 0, 0, 0, 1}, 1, 0},
        MatchCase{"EqualColoursWithAGapNeverMatch",
                  {"R...", "G...", "R.RR"},
                  {"R...", "G...", "R.RR"},
                  0, {}, 0, 0},
        MatchCase{"TwoSeparateRunsInOnePass",
                  {"B...", "B...", "B..G", "RRRY"},
                  {"...G", "...Y"},
                  1250, {0, 0, 0, 1, 0, 1}, 2, 0},
        // A diagonal three takes the end cell of a horizontal four; the other
        // three of the row go as a three of their own.
        MatchCase{"DiagonalThreeTakesTheEndOfAFour",
                  {"..R.", ".RG.", "RRRR"},
                  {"..G."},
                  2000, {0, 1, 0, 1, 0, 0}, 2, 0},
        // Through an inner cell of the four, the rest of the row stays.
        MatchCase{"DiagonalThreeTakesAnInnerCellOfAFour",
                  {"...R", "..RG", "RRRR"},
                  {"...G", "R.RR"},
                  1000, {0, 1, 0, 0, 0, 0}, 1, 0},
        // An L: the horizontal three wins the shared corner.
        MatchCase{"LShapeRemovesOnlyTheHorizontalThree",
                  {"Y...", "Y...", "YYYG"},
                  {"Y...", "Y..G"},
                  1000, {0, 0, 0, 1, 0, 0}, 1, 0},
        MatchCase{"TShapeRemovesOnlyTheHorizontalThree",
                  {".Y..", ".Y..", "YYYG"},
                  {".Y..", ".Y.G"},
                  1000, {0, 0, 0, 1, 0, 0}, 1, 0},
        MatchCase{"FiveInAColumnLeaveTheTopOne",
                  {".K..", ".B..", ".B..", ".B..", ".B..", ".B.."},
                  {".K..", ".B.."},
                  2000, {0, 0, 0, 0, 1, 0}, 0, 1},
        MatchCase{"SevenInAColumnGoAsAFourAndAThree",
                  {"G...", "G...", "G...", "G...", "G...", "G...", "G..."},
                  {"...."},
                  2250, {0, 0, 0, 0, 1, 1}, 1, 1},
        // Removing the reds lets the greens fall into a row of their own,
        // which the second pass removes.
        MatchCase{"ChainAcrossTwoPasses",
                  {".GG.", "GRRR"},
                  {"...."},
                  2000, {0, 0, 0, 2, 0, 0}, 2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A chain of six removals: the five passes of the landing resolve five of
// them and leave the sixth run standing until the next landing.
TEST(MatchPass, ASixthRunWaitsForTheNextLanding) {
    const DrawnWell landed = {"....", "....", "....", "....", "....", "G...", "KG..", "KG..",
                         "GK..", "GGB.", "KBB.", "BKK.", "BBGK", "GGKB", "KBKG", "BKGK"};
    // The same well without the blue at (2, 9): the block about to land.
    const DrawnWell before = {"....", "....", "....", "....", "....", "G...", "KG..", "KG..",
                         "GK..", "GG..", "KBB.", "BKK.", "BBGK", "GGKB", "KBKG", "BKGK"};

    TestGame passes;
    passes.game.StartGame(GameMode::Player);
    passes.Arrange(landed);
    const double start = passes.game.State().lblScore.Value();
    for (int pass = 0; pass < kMatchPassesPerLanding; ++pass) passes.game.Check4Matches();

    TestGame landing({{2, ColourIndexOf('B')}});
    landing.game.StartGame(GameMode::Player);
    landing.Arrange(before);
    landing.game.NextShape();
    const double beforeLanding = landing.game.State().lblScore.Value();
    EXPECT_EQ(landing.TickUntilLocked(), 10);
    // The landing scores what five literal passes score, plus the next spawn.
    EXPECT_EQ(landing.game.State().lblScore.Value() - beforeLanding - 50,
              passes.game.State().lblScore.Value() - start);
    EXPECT_EQ(landing.Drawn(), passes.Drawn());
    EXPECT_EQ(landing.game.State().MatchTallies, passes.game.State().MatchTallies);

    const double afterFive = passes.game.State().lblScore.Value();
    passes.game.Check4Matches();
    EXPECT_GT(passes.game.State().lblScore.Value(), afterFive);
}

TEST(MatchPass, RemovedBlocksAreParkedAndKeepTheirBoardShapeEntries) {
    TestGame t;
    t.game.StartGame(GameMode::Player);
    t.Arrange({"GKKK"});
    const std::int32_t removed = t.game.State().TheWell().BoardShape()[2][15];
    const int left = t.game.State().TheWell().Shape()[removed].Left;
    t.game.Check4Matches();
    EXPECT_TRUE(t.game.State().TheWell().CellEmpty(2, 15));
    EXPECT_EQ(t.game.State().TheWell().BoardShape()[2][15], removed);  // left behind, never read
    EXPECT_EQ(t.game.State().TheWell().Shape()[removed].FillColor, kCyan);
    EXPECT_EQ(t.game.State().TheWell().Shape()[removed].Top, kParkedTop);
    EXPECT_EQ(t.game.State().TheWell().Shape()[removed].Left, left);
    EXPECT_TRUE(t.game.State().TheWell().Shape()[removed].Visible);
}

// A tally is a 16-bit counter: at 32767 it stays, while the score and the
// run counters go on.
TEST(MatchPass, ATallyAtTheMostItHoldsStaysThere) {
    TestGame t;
    t.game.StartGame(GameMode::Player);
    t.Arrange({"B...", "B...", "B..G", "RRRY"});
    t.Adjust([](GameState& s) {
        s.MatchTallies[RunKind::Horiz3] = MatchTalliesType::kMost;
        s.MatchTallies[RunKind::Vert3] = MatchTalliesType::kMost - 1;
    });
    const double score = t.game.State().lblScore.Value();
    t.game.Check4Matches();
    EXPECT_EQ(t.game.State().MatchTallies[RunKind::Horiz3], 32767);
    EXPECT_EQ(t.game.State().MatchTallies[RunKind::Vert3], 32767);
    EXPECT_EQ(t.game.State().lbl3InARow.Text(), "2");
    EXPECT_EQ(t.game.State().lblScore.Value() - score, 1250);
}

TEST(MatchPass, ANewGameClearsTalliesAndCounters) {
    TestGame t;
    t.game.StartGame(GameMode::Player);
    t.Arrange({"WWWW"});
    t.game.Check4Matches();
    ASSERT_EQ(t.game.State().MatchTallies[RunKind::Horiz4], 1);
    t.game.StartGame(GameMode::Player);
    EXPECT_EQ(t.game.State().MatchTallies, MatchTalliesType{});
    EXPECT_EQ(t.game.State().lbl3InARow.Text(), "0");
    EXPECT_EQ(t.game.State().lbl4InARow.Text(), "0");
}

}  // namespace
}  // namespace huestack::testing
