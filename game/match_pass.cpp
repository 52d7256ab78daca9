// One match pass: the scans of every kind of run in a fixed order, each
// emptying the cells of every run it finds at once, so that later positions
// and later scans see them gone. The order decides which run takes a shared
// cell.

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

#include "game/well.h"
#include "game/well_codes.h"

namespace huestack {

namespace {

struct Scan {
    int length;                            // cells, its kind's length
    std::array<int, kLongestRun> cols;     // column of each cell, anchor first
    std::array<int, kLongestRun> rowOff;   // row of each cell relative to i
    int iFrom;                             // i runs from iFrom down to iTo
    int iTo;
    bool everyColumn;                      // vertical scans: columns 0 to 3 within each i
    RunKind kind;                          // what it scores and where it is tallied
};

// A scan of `row`'s kind: its cells start at (anchorCol, i) and step
// colStep, rowStep a cell.
constexpr Scan LineScan(const RunKindRow& row, int anchorCol, int colStep, int rowStep) {
    Scan scan{row.length, {}, {}, 0, 0, false, row.kind};
    for (int k = 0; k < row.length; ++k) {
        scan.cols[k] = anchorCol + k * colStep;
        scan.rowOff[k] = k * rowStep;
    }
    if (rowStep < 0) {
        // A run that rises from its anchor is looked for until its top cell
        // is in row 1: row 0 never holds a landed block.
        scan.iFrom = kRows - 1;
        scan.iTo = row.length;
    } else {
        // One that lies along its row, or falls from it, up to row 0.
        scan.iFrom = kRows - 1 - (row.length - 1) * rowStep;
        scan.iTo = 0;
    }
    return scan;
}

// The scans of one kind, in the order the pass runs them; `into` from `n`.
template <std::size_t N>
constexpr void AddScans(const RunKindRow& row, std::array<Scan, N>& into, std::size_t& n) {
    const int last = kColumns - 1;
    switch (row.direction) {
    case RunDirection::Diagonal:
        // Rising from the left wall to the right, and from the right wall to
        // the left; a run shorter than the well is wide also falls from
        // either wall, which reaches the spans that do not touch that wall.
        into[n++] = LineScan(row, 0, +1, -1);
        into[n++] = LineScan(row, last, -1, -1);
        if (row.length < kColumns) {
            into[n++] = LineScan(row, 0, +1, +1);
            into[n++] = LineScan(row, last, -1, +1);
        }
        break;
    case RunDirection::Horizontal:
        // Each span of the row, from the left.
        for (int left = 0; left + row.length <= kColumns; ++left) into[n++] = LineScan(row, left, +1, 0);
        break;
    case RunDirection::Vertical: {
        // Up from each cell; within one i the columns from the left.
        Scan scan = LineScan(row, 0, 0, -1);
        scan.everyColumn = true;
        into[n++] = scan;
        break;
    }
    }
}

constexpr std::size_t ScansOf(const RunKindRow& row) {
    switch (row.direction) {
    case RunDirection::Diagonal:
        return row.length < kColumns ? 4 : 2;
    case RunDirection::Horizontal:
        return static_cast<std::size_t>(kColumns - row.length + 1);
    case RunDirection::Vertical:
        return 1;
    }
    return 0;
}

constexpr std::size_t kScanCount = [] {
    std::size_t n = 0;
    for (const RunKindRow& row : kRunKindRows) n += ScansOf(row);
    return n;
}();

// The kinds in the order the pass looks for them.
constexpr std::array<RunKindRow, kRunKindCount> kRowsInPassOrder = [] {
    std::array<RunKindRow, kRunKindCount> rows = kRunKindRows;
    std::sort(rows.begin(), rows.end(),
              [](const RunKindRow& a, const RunKindRow& b) { return a.passRank < b.passRank; });
    return rows;
}();

constexpr bool EveryKindHasARankOfItsOwn() {
    for (std::size_t k = 1; k < kRunKindCount; ++k) {
        if (kRowsInPassOrder[k - 1].passRank == kRowsInPassOrder[k].passRank) return false;
    }
    return true;
}
static_assert(EveryKindHasARankOfItsOwn(), "two kinds of run cannot be looked for at once");

// Every scan, the kinds in their pass order; the bottom of the well first in
// every scan.
constexpr std::array<Scan, kScanCount> kScans = [] {
    std::array<Scan, kScanCount> scans{};
    std::size_t n = 0;
    for (const RunKindRow& row : kRowsInPassOrder) AddScans(row, scans, n);
    return scans;
}();

// The pass skips a well with no line of three in it.
static_assert(kShortestRun >= 3, "every run holds a line of three");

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

        ++(RowOf(scan.kind).counter == RunCounter::FourInARow ? result.runsOfFour : result.runsOfThree);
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
