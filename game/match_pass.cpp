// One match pass: eleven scans in a fixed order, each emptying the cells of
// every run it finds at once, so that later positions and later scans see
// them gone. The order decides which run takes a shared cell.

#include <array>
#include <bit>
#include <utility>

#include "game/well.h"
#include "game/well_codes.h"

namespace huestack {

namespace {

struct Scan {
    int length;                 // 3 or 4 cells
    std::array<int, 4> cols;    // column of each cell, anchor first
    std::array<int, 4> rowOff;  // row of each cell relative to i
    int iFrom;                  // i runs from iFrom down to iTo
    int iTo;
    bool everyColumn;           // vertical scans: columns 0 to 3 within each i
    RunKind kind;               // what it scores and where it is tallied
};

// The bottom of the well first in every scan.
constexpr std::array<Scan, 11> kScans = {{
    {4, {0, 1, 2, 3}, {0, -1, -2, -3}, 15, 4, false, RunKind::Diag4},
    {4, {3, 2, 1, 0}, {0, -1, -2, -3}, 15, 4, false, RunKind::Diag4},
    {3, {0, 1, 2, 0}, {0, -1, -2, 0}, 15, 3, false, RunKind::Diag3},
    {3, {3, 2, 1, 0}, {0, -1, -2, 0}, 15, 3, false, RunKind::Diag3},
    {3, {0, 1, 2, 0}, {0, 1, 2, 0}, 13, 0, false, RunKind::Diag3},
    {3, {3, 2, 1, 0}, {0, 1, 2, 0}, 13, 0, false, RunKind::Diag3},
    {4, {0, 1, 2, 3}, {0, 0, 0, 0}, 15, 0, false, RunKind::Horiz4},
    {4, {0, 0, 0, 0}, {0, -1, -2, -3}, 15, 4, true, RunKind::Vert4},
    {3, {0, 1, 2, 0}, {0, 0, 0, 0}, 15, 0, false, RunKind::Horiz3},
    {3, {1, 2, 3, 0}, {0, 0, 0, 0}, 15, 0, false, RunKind::Horiz3},
    {3, {0, 0, 0, 0}, {0, -1, -2, 0}, 15, 3, true, RunKind::Vert3},
}};

// Runs the scans one after the other in the table's order, each with its row
// of the table known when it is compiled, so that its loops unroll.
template <typename EachScan>
void ForEachScanInOrder(EachScan&& each) {
    [&]<std::size_t... S>(std::index_sequence<S...>) {
        (each.template operator()<S>(), ...);
    }(std::make_index_sequence<kScans.size()>{});
}

// --- The prefilter --------------------------------------------------------
//
// A scan only empties cells, and a run needs every one of its cells to hold
// a block, so a position can match only where all its cells held one colour
// when the scan began. Those positions are the scan's candidates, found for
// all rows at once from the well's code words; every other position would
// fail its test. Visiting the positions in the scan's own order and testing
// only the candidates, each afresh when its turn comes, removes exactly what
// testing every position would.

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

// The candidates of scan S: per column shift (only 0 unless the scan takes
// every column), a flag in bit 4i for each i whose run may match.
template <std::size_t S>
struct Candidates {
    static constexpr Scan scan = kScans[S];
    static constexpr int kShifts = scan.everyColumn ? kColumns : 1;

    explicit Candidates(const WellCodes& well) {
        for (int shift = 0; shift < kShifts; ++shift) {
            const CodeWord anchor = well[scan.cols[0] + shift];
            CodeWord rows = RowsBetween(scan.iTo, scan.iFrom) & Occupied(anchor);
            for (int k = 1; k < scan.length; ++k) {
                rows &= ~Occupied(anchor ^ RowsShifted(well[scan.cols[k] + shift], scan.rowOff[k]));
            }
            perShift[shift] = rows;
            any |= rows;
        }
    }
    // Calls visit(i, shift) for every candidate in the scan's own order: i
    // from the bottom of the well up, and within one i the columns from the
    // left.
    template <typename Visit>
    void InScanOrder(Visit&& visit) const {
        CodeWord rows = any;
        while (rows != 0) {
            const int bit = 63 - std::countl_zero(rows);  // the lowest row first
            rows &= ~(CodeWord{1} << bit);
            for (int shift = 0; shift < kShifts; ++shift) {
                if ((perShift[shift] >> bit & 1) != 0) visit(bit / 4, shift);
            }
        }
    }

    std::array<CodeWord, kShifts> perShift{};
    CodeWord any = 0;
};

}  // namespace

void Well::Mark(int col, int row) {
    const std::int32_t index = boardShape_[col][row];
    shape_[index].FillColor = kRemovalMark;
    removed_.push_back(index);
}

MatchPassResult Well::MatchPass() {
    removed_.clear();
    MatchPassResult result;
    // Kept in step with the cells the scans empty, for the candidates of the
    // later scans and for the collapse's test.
    WellCodes codes = ReadCodes(board_);

    // The run of `scan` at i, in the column `shift` to the right for the
    // vertical scans: when all its cells hold the anchor's text it scores
    // and its cells are emptied at once.
    auto tryRun = [&](const Scan& scan, int i, int shift) {
        const CellText& anchor = board_[scan.cols[0] + shift][i + scan.rowOff[0]];
        if (anchor.IsEmpty()) return;
        for (int k = 1; k < scan.length; ++k) {
            if (!(board_[scan.cols[k] + shift][i + scan.rowOff[k]] == anchor)) return;
        }

        ++(scan.length == 4 ? result.runsOfFour : result.runsOfThree);
        result.points += kPoints[scan.kind];
        result.tallies.Count(scan.kind);
        for (int k = 0; k < scan.length; ++k) Mark(scan.cols[k] + shift, i + scan.rowOff[k]);
        for (int k = 0; k < scan.length; ++k) {
            const int col = scan.cols[k] + shift;
            const int row = i + scan.rowOff[k];
            board_[col][row].Clear();
            codes[col] &= ~(CodeWord{0xF} << (4 * row));
        }
    };

    // Every run a scan tests is a straight line of three or four cells of
    // one colour, and so holds a line of three: a well without one has
    // nothing for any scan.
    if (MayHoldLineOfThree(codes)) {
        ForEachScanInOrder([&]<std::size_t S>() {
            Candidates<S>(codes).InScanOrder([&](int i, int shift) { tryRun(kScans[S], i, shift); });
        });
    }

    // With nothing removed and no block over an empty cell the collapse
    // would move nothing and park nothing.
    const bool gapUnderABlock = HasGapUnderABlock(codes);
    if (removed_.empty() && !gapUnderABlock) return result;
    result.changed = SettleAndPark(gapUnderABlock) || !removed_.empty();
    result.removed = removed_;
    return result;
}

}  // namespace huestack
