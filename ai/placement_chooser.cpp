// The seven placement rules and the fallback.
//
// Each rule is a small pattern of cells around blocks already in the well.
// The rules are written below cell by cell as the computer player knows them,
// lopsided cells included: rules 1 to 3 test the cell under their diagonal's
// gap, rule 4 the gap itself and it sends the block to column 0. None of
// rules 1 to 4 looks at what the block will land on, so a fitting rule does
// not by itself complete the diagonal; rules 5 to 7 do, by asking for an
// empty third cell with a block under it.
//
// For speed the rules are unrolled at compile time into the list of every
// (rule, i, row) in the order of trial, each as three masks over the 64
// cells; a call builds the masks of the occupied and the matching cells once
// and runs down that list.

#include "ai/placement_chooser.h"

#include <array>
#include <cstdint>

namespace huestack {

namespace {

using CellMask = std::uint64_t;

constexpr CellMask Bit(int col, int row) {
    return CellMask{1} << (row * kColumns + col);
}

// A cell of a rule: its column, and its row relative to the row r the rule is
// tried for.
struct RuleCell {
    int col;
    int dRow;
};

struct Rule {
    int number;
    int i;  // rules 5 and 6 come in two shapes, one per value of i
    int matchCount;
    std::array<RuleCell, 3> mustMatch;
    RuleCell mustBeEmpty;
    bool needsSupport;
    RuleCell mustHold;
    int rowFrom;  // rows from the bottom up
    int rowTo;
    int column;
};

constexpr RuleCell kNone{0, 0};

// For rules 5 and 6 the first value of i is tried over all its rows before
// the second one, so each value is a shape of its own, in that order.
constexpr std::array<Rule, 9> kRules = {{
    // 1: diagonal rising to the right, gap in column 1; tests the cell under the gap.
    {1, -1, 3, {{{0, 0}, {2, -2}, {3, -3}}}, {1, 0}, false, kNone, 15, 3, 1},
    // 2: diagonal rising to the left, gap in column 2; tests the cell under the gap.
    {2, -1, 3, {{{3, 0}, {1, -2}, {0, -3}}}, {2, 0}, false, kNone, 15, 3, 2},
    // 3: diagonal rising to the right, gap in column 2; tests the cell under the gap.
    {3, -1, 3, {{{0, 0}, {1, -1}, {3, -3}}}, {2, -1}, false, kNone, 15, 3, 2},
    // 4: diagonal rising to the left, gap in column 1; tests the gap, goes to column 0.
    {4, -1, 3, {{{3, 0}, {2, -1}, {0, -3}}}, {1, -2}, false, kNone, 15, 3, 0},
    // 5: pair rising to the left, third cell up and to the left, i = 3 then 2.
    {5, 3, 2, {{{3, 0}, {2, -1}, kNone}}, {1, -2}, true, {1, -1}, 15, 2, 1},
    {5, 2, 2, {{{2, 0}, {1, -1}, kNone}}, {0, -2}, true, {0, -1}, 15, 2, 0},
    // 6: pair rising to the right, third cell up and to the right, i = 0 then 1.
    {6, 0, 2, {{{0, 0}, {1, -1}, kNone}}, {2, -2}, true, {2, -1}, 15, 2, 2},
    {6, 1, 2, {{{1, 0}, {2, -1}, kNone}}, {3, -2}, true, {3, -1}, 15, 2, 3},
    // 7: pair in columns 0 and 1, third cell in column 2; row 15 is never tried.
    {7, -1, 2, {{{0, 0}, {1, 0}, kNone}}, {2, 0}, true, {2, 1}, 14, 0, 2},
}};

// One rule tried at one row: it fits when every matching cell matches, the
// empty cell is empty and the holding cell holds a block.
struct Trial {
    CellMask mustMatch;
    CellMask mustBeEmpty;
    CellMask mustHold;
    std::int8_t column;
    std::int8_t rule;
    std::int8_t i;
    std::int8_t row;
};

constexpr std::size_t CountTrials() {
    std::size_t n = 0;
    for (const Rule& rule : kRules) n += static_cast<std::size_t>(rule.rowFrom - rule.rowTo + 1);
    return n;
}

constexpr std::array<Trial, CountTrials()> MakeTrials() {
    std::array<Trial, CountTrials()> trials{};
    std::size_t n = 0;
    for (const Rule& rule : kRules) {
        for (int r = rule.rowFrom; r >= rule.rowTo; --r) {
            Trial& t = trials[n++];
            t.mustMatch = 0;
            for (int k = 0; k < rule.matchCount; ++k) {
                t.mustMatch |= Bit(rule.mustMatch[k].col, r + rule.mustMatch[k].dRow);
            }
            t.mustBeEmpty = Bit(rule.mustBeEmpty.col, r + rule.mustBeEmpty.dRow);
            t.mustHold = rule.needsSupport ? Bit(rule.mustHold.col, r + rule.mustHold.dRow) : 0;
            t.column = static_cast<std::int8_t>(rule.column);
            t.rule = static_cast<std::int8_t>(rule.number);
            t.i = static_cast<std::int8_t>(rule.i);
            t.row = static_cast<std::int8_t>(r);
        }
    }
    return trials;
}

constexpr auto kTrials = MakeTrials();

constexpr bool EveryCellInsideTheWell() {
    for (const Rule& rule : kRules) {
        for (int r = rule.rowFrom; r >= rule.rowTo; --r) {
            auto inside = [r](RuleCell cell) {
                const int row = r + cell.dRow;
                return cell.col >= 0 && cell.col < kColumns && row >= 0 && row < kRows;
            };
            for (int k = 0; k < rule.matchCount; ++k) {
                if (!inside(rule.mustMatch[k])) return false;
            }
            if (!inside(rule.mustBeEmpty)) return false;
            if (rule.needsSupport && !inside(rule.mustHold)) return false;
        }
    }
    return true;
}
static_assert(EveryCellInsideTheWell());

Placement Fallback(const Block& falling, CellMask occupied, CellMask matching) {
    // The depth of a column is the row of its top block, looked for from the
    // falling block's row down; a column with no block counts as 15, the same
    // as one whose only block stands in row 15.
    const int fromRow = falling.Top / kCellHeight;
    std::array<int, kColumns> depth{};
    for (int c = 0; c < kColumns; ++c) {
        depth[c] = kRows - 1;
        for (int r = fromRow < 0 ? 0 : fromRow; r < kRows; ++r) {
            if ((occupied & Bit(c, r)) == 0) continue;
            // A top block of the falling colour settles it at once; the
            // columns to its right are not looked at.
            if ((matching & Bit(c, r)) != 0) return {c, kFallbackRule, -1, -1};
            depth[c] = r;
            break;
        }
    }
    // Each column is compared with its left neighbour, not with the deepest
    // column so far: the last column that is deeper than the one to its left
    // wins, even over a deeper column further left.
    int best = 0;
    int previous = 0;
    for (int c = 0; c < kColumns; ++c) {
        if (depth[c] > previous) best = c;
        previous = depth[c];
    }
    return {best, kFallbackRule, -1, -1};
}

}  // namespace

Placement ChoosePlacement(const Well& well, const Block& falling) {
    const ColorValue colour = falling.FillColor;
    CellMask occupied = 0;
    CellMask matching = 0;
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            if (well.CellEmpty(c, r)) continue;
            occupied |= Bit(c, r);
            if (well.LandedBlock(c, r).FillColor == colour) matching |= Bit(c, r);
        }
    }

    // Every rule needs at least two cells of the falling colour.
    if ((matching & (matching - 1)) == 0) return Fallback(falling, occupied, matching);
    for (const Trial& t : kTrials) {
        if ((matching & t.mustMatch) == t.mustMatch && (occupied & t.mustBeEmpty) == 0 &&
            (occupied & t.mustHold) == t.mustHold) {
            return {t.column, t.rule, t.row, t.i};
        }
    }
    return Fallback(falling, occupied, matching);
}

}  // namespace huestack
