// One match pass: eleven scans in a fixed order, each emptying the cells of
// every run it finds at once, so that later positions and later scans see
// them gone. The order decides which run takes a shared cell.

#include <array>

#include "game/dropling_main.h"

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

}  // namespace

void DroplingMain::Mark(int col, int row) {
    const std::int32_t index = BoardShape[col][row];
    Shape[index].FillColor = kRemovalMark;
    marked_.push_back(index);
}

void DroplingMain::Check4Matches() {
    marked_.clear();
    for (const Scan& scan : kScans) {
        const int lastColumnShift = scan.everyColumn ? kColumns - 1 : 0;
        for (int i = scan.iFrom; i >= scan.iTo; --i) {
            for (int shift = 0; shift <= lastColumnShift; ++shift) {
                const CellText& anchor = Board[scan.cols[0] + shift][i + scan.rowOff[0]];
                if (anchor.IsEmpty()) continue;
                bool match = true;
                for (int k = 1; k < scan.length && match; ++k) {
                    match = Board[scan.cols[k] + shift][i + scan.rowOff[k]] == anchor;
                }
                if (!match) continue;

                (scan.length == 4 ? lbl4InARow : lbl3InARow).Add(1);
                lblScore.Add(scan.points);
                ++Tally(MatchTallies, scan.kind);
                for (int k = 0; k < scan.length; ++k) {
                    Mark(scan.cols[k] + shift, i + scan.rowOff[k]);
                }
                for (int k = 0; k < scan.length; ++k) {
                    Board[scan.cols[k] + shift][i + scan.rowOff[k]].Clear();
                }
            }
        }
    }
    DropEverything();
}

}  // namespace huestack
