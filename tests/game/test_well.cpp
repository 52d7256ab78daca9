// The well on its own: the blocks it shows, and the agreement of its cells,
// their block indices and the pool, which every test of a whole game checks.

#include <gtest/gtest.h>

#include "tests/support/drawn_well.h"

namespace huestack::testing {
namespace {

TEST(Well, StandingBlocksAreTheLandedOnesAndTheFallingOneInPoolOrder) {
    BuiltWell w = BuildWell({"K...", "RG.W"});  // blocks 2 to 5
    w.well.Spawn(6, 2 * kCellWidth, kBlue);
    std::vector<std::int32_t> standing;
    w.well.StandingBlocks(6, standing);
    EXPECT_EQ(standing, (std::vector<std::int32_t>{2, 3, 4, 5, 6}));

    // A removed block is parked and no longer stands in the well.
    BuiltWell run = BuildWell({"B...", "BG..", "BR.W"});  // blue 2, 3, 5 in column 0
    ASSERT_EQ(run.well.MatchPass().tallies[RunKind::Vert3], 1);
    run.well.Spawn(run.last + 1, 0, kRed);
    run.well.StandingBlocks(run.last + 1, standing);
    EXPECT_EQ(standing, (std::vector<std::int32_t>{4, 6, 7, 8}));
    EXPECT_EQ(run.well.Disagreement(run.last + 1, true), "");
}

// Each case spoils one thing about a drawn well, as a slip in a step of the
// game would, and the agreement names it.
struct SpoiltCase {
    const char* name;
    void (*spoil)(Well::Cells&, Well::CellBlocks&, std::vector<Block>&);
    const char* named;
};

void PrintTo(const SpoiltCase& c, std::ostream* os) { *os << c.name; }

class SpoiltWell : public ::testing::TestWithParam<SpoiltCase> {};

TEST_P(SpoiltWell, TheAgreementNamesWhatIsWrong) {
    const SpoiltCase& c = GetParam();
    BuiltWell w = BuildWell({"G...", "RB.."});  // blocks 2, 3, 4
    w.well.Spawn(5, 3 * kCellWidth, kYellow);
    ASSERT_EQ(w.well.Disagreement(5, true), "");
    Well::Cells board = w.well.Board();
    Well::CellBlocks entries = w.well.BoardShape();
    std::vector<Block> pool = w.well.Shape();
    c.spoil(board, entries, pool);
    const std::string wrong = Well::FromParts(board, entries, pool).Disagreement(5, true);
    EXPECT_NE(wrong.find(c.named), std::string::npos) << wrong;
}

INSTANTIATE_TEST_SUITE_P(
    OneSlipEach, SpoiltWell,
    ::testing::Values(
        SpoiltCase{"ACellNamesABlockStandingElsewhere",
                   [](Well::Cells&, Well::CellBlocks&, std::vector<Block>& pool) { pool[3].Top -= kCellHeight; },
                   "stands at"},
        SpoiltCase{"ACellTextDisagreesWithItsBlock",
                   [](Well::Cells& board, Well::CellBlocks&, std::vector<Block>&) {
                       board[0][15].Assign(kBlockColourTexts[6]);
                   },
                   "holds"},
        SpoiltCase{"ACellNamesTheFallingBlock",
                   [](Well::Cells&, Well::CellBlocks& entries, std::vector<Block>&) { entries[1][15] = 5; },
                   "names the falling block"},
        SpoiltCase{"ABlockIsNeitherLandedFallingNorParked",
                   [](Well::Cells& board, Well::CellBlocks&, std::vector<Block>&) { board[0][14].Clear(); },
                   "neither landed, falling nor parked"},
        SpoiltCase{"TheFallingBlockOverlapsALandedOne",
                   [](Well::Cells&, Well::CellBlocks&, std::vector<Block>& pool) {
                       pool[5].Left = 0;
                       pool[5].Top = 15 * kCellHeight;
                   },
                   "overlaps"},
        SpoiltCase{"ABlockStandsBetweenRows",
                   [](Well::Cells&, Well::CellBlocks&, std::vector<Block>& pool) { pool[5].Top = 100; },
                   "has Top"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace huestack::testing
