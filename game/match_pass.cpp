// One match pass: eleven scans in a fixed order, each emptying the cells of
// every run it finds at once, so that later positions and later scans see
// them gone. The order decides which run takes a shared cell.

#include <array>
#include <bit>
#include <utility>

#include "game/dropling_main.h"
#include "game/well_codes.h"

namespace huestack {

namespace {

enum class RunKind { Diag4, Diag3, Horiz4, Horiz3, Vert4, Vert3 };

struct Scan {
    int length;                 // 3 or 4 cells
    std::array<int, 4> cols;    // column of each cell, anchor first
    std::array<int, 4> rowOff;  // row of each cell relative to i
    int iFrom;                  // i runs from iFrom down to iTo
    int iTo;
    bool everyColumn;           // vertical scans: columns 0 to 3 within each i
    double points;
    RunKind kind;
};

// The bottom of the well first in every scan.
constexpr std::array<Scan, 11> kScans = {{
    {4, {0, 1, 2, 3}, {0, -1, -2, -3}, 15, 4, false, 2000, RunKind::Diag4},
    {4, {3, 2, 1, 0}, {0, -1, -2, -3}, 15, 4, false, 2000, RunKind::Diag4},
    {3, {0, 1, 2, 0}, {0, -1, -2, 0}, 15, 3, false, 1000, RunKind::Diag3},
    {3, {3, 2, 1, 0}, {0, -1, -2, 0}, 15, 3, false, 1000, RunKind::Diag3},
    {3, {0, 1, 2, 0}, {0, 1, 2, 0}, 13, 0, false, 1000, RunKind::Diag3},
    {3, {3, 2, 1, 0}, {0, 1, 2, 0}, 13, 0, false, 1000, RunKind::Diag3},
    {4, {0, 1, 2, 3}, {0, 0, 0, 0}, 15, 0, false, 2000, RunKind::Horiz4},
    {4, {0, 0, 0, 0}, {0, -1, -2, -3}, 15, 4, true, 2000, RunKind::Vert4},
    {3, {0, 1, 2, 0}, {0, 0, 0, 0}, 15, 0, false, 1000, RunKind::Horiz3},
    {3, {1, 2, 3, 0}, {0, 0, 0, 0}, 15, 0, false, 1000, RunKind::Horiz3},
    {3, {0, 0, 0, 0}, {0, -1, -2, 0}, 15, 3, true, 250, RunKind::Vert3},
}};

std::int32_t& Tally(MatchTalliesType& tallies, RunKind kind) {
    switch (kind) {
    case RunKind::Diag4: return tallies.Diag4;
    case RunKind::Diag3: return tallies.Diag3;
    case RunKind::Horiz4: return tallies.Horiz4;
    case RunKind::Horiz3: return tallies.Horiz3;
    case RunKind::Vert4: return tallies.Vert4;
    case RunKind::Vert3: return tallies.Vert3;
    }
    return tallies.Vert3;
}

constexpr bool EveryAnchorOnRowI() {
    for (const Scan& scan : kScans) {
        if (scan.rowOff[0] != 0) return false;
    }
    return true;
}
static_assert(EveryAnchorOnRowI(), "the candidates are found per anchor row");

constexpr CodeWord RowsBetween(int top, int bottom) {
    CodeWord rows = 0;
    for (int row = top; row <= bottom; ++row) rows |= CodeWord{1} << (4 * row);
    return rows;
}

// Per value of i: every cell of the scan's run at i holds a block of the
// anchor's colour (or maybe does, for odd texts).
template <std::size_t S>
CodeWord Candidates(const WellCodes& well, int shift) {
    constexpr Scan scan = kScans[S];
    const CodeWord anchor = well[scan.cols[0] + shift];
    CodeWord candidates = RowsBetween(scan.iTo, scan.iFrom) & Occupied(anchor);
    for (int k = 1; k < scan.length; ++k) {
        candidates &= ~Occupied(anchor ^ RowsShifted(well[scan.cols[k] + shift], scan.rowOff[k]));
    }
    return candidates;
}

}  // namespace

void DroplingMain::Mark(int col, int row) {
    const std::int32_t index = BoardShape[col][row];
    Shape[index].FillColor = kRemovalMark;
    marked_.push_back(index);
}

void DroplingMain::Check4Matches() {
    marked_.clear();
    // Kept in step with the cells the scans empty, for the collapse's test.
    WellCodes well = ReadCodes(Board);

    // Tests the scan's run at i, in the column `shift` to the right for the
    // vertical scans, and removes it if it matches.
    auto tryRun = [this, &well](const Scan& scan, int i, int shift) {
        const CellText& anchor = Board[scan.cols[0] + shift][i + scan.rowOff[0]];
        if (anchor.IsEmpty()) return;
        for (int k = 1; k < scan.length; ++k) {
            if (!(Board[scan.cols[k] + shift][i + scan.rowOff[k]] == anchor)) return;
        }

        (scan.length == 4 ? lbl4InARow : lbl3InARow).Add(1);
        lblScore.Add(scan.points);
        ++Tally(MatchTallies, scan.kind);
        for (int k = 0; k < scan.length; ++k) Mark(scan.cols[k] + shift, i + scan.rowOff[k]);
        for (int k = 0; k < scan.length; ++k) {
            const int col = scan.cols[k] + shift;
            const int row = i + scan.rowOff[k];
            Board[col][row].Clear();
            well[col] &= ~(CodeWord{0xF} << (4 * row));
        }
    };

    // A scan only empties cells, and a run needs every one of its cells to
    // hold a block, so a position can match only where all its cells held
    // one colour when the scan began: the candidates. Visiting just those,
    // in the scan's own order, and testing each afresh when its turn comes,
    // removes exactly what visiting every position would.
    auto runScan = [&]<std::size_t S>() {
        constexpr Scan scan = kScans[S];
        constexpr int lastColumnShift = scan.everyColumn ? kColumns - 1 : 0;
        std::array<CodeWord, lastColumnShift + 1> candidates{};
        CodeWord anyColumn = 0;
        for (int shift = 0; shift <= lastColumnShift; ++shift) {
            candidates[shift] = Candidates<S>(well, shift);
            anyColumn |= candidates[shift];
        }
        while (anyColumn != 0) {
            const int bit = 63 - std::countl_zero(anyColumn);  // the lowest row first
            anyColumn &= ~(CodeWord{1} << bit);
            for (int shift = 0; shift <= lastColumnShift; ++shift) {
                if ((candidates[shift] >> bit & 1) != 0) tryRun(scan, bit / 4, shift);
            }
        }
    };

    // Every run a scan tests is a straight line of three or four cells of
    // one colour, and so holds a line of three: a well without one has
    // nothing for any scan.
    if (MayHoldLineOfThree(well)) {
        [&]<std::size_t... S>(std::index_sequence<S...>) {
            (runScan.template operator()<S>(), ...);  // in the table's order
        }(std::make_index_sequence<kScans.size()>{});
    }

    // With nothing marked and no block over an empty cell the collapse
    // would move nothing and park nothing.
    const bool gapUnderABlock = HasGapUnderABlock(well);
    if (marked_.empty() && !gapUnderABlock) {
        lastPassChanged_ = false;
        return;
    }
    SettleAndPark(gapUnderABlock);
}

}  // namespace huestack
