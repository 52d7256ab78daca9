#pragma once
// The well read as four words, one per column, with the code of each
// cell's text (CellText::Code, 0 for blank) in a four-bit field: row r in
// bits 4r to 4r+3. Comparing whole words compares sixteen cells at once, so
// a match pass and a collapse can find out cheaply where they might act,
// and do the work of the rules only there.
//
// A result "per row" is a word with one flag per row, in bit 4r.

#include <array>
#include <cstdint>

#include "game/cell_text.h"
#include "game/well.h"

namespace huestack {

using CodeWord = std::uint64_t;
using WellCodes = std::array<CodeWord, kColumns>;

inline constexpr CodeWord kEveryRow = 0x1111111111111111ULL;
// Rows 0 to 14: the rows that have a row below them.
inline constexpr CodeWord kRowsAboveTheFloor = 0x0111111111111111ULL;

static_assert(CellText::kOtherText < 16, "a code must fit in its four bits");

inline WellCodes ReadCodes(const Well::Cells& board) {
    WellCodes codes{};
    for (int col = 0; col < kColumns; ++col) {
        CodeWord word = 0;
#pragma GCC unroll 16
        for (int row = 0; row < kRows; ++row) word |= CodeWord{board[col][row].Code()} << (4 * row);
        codes[col] = word;
    }
    return codes;
}

// Per row: the cell is not blank.
inline CodeWord Occupied(CodeWord word) {
    word |= word >> 2;
    word |= word >> 1;
    return word & kEveryRow;
}

// Per row: both cells hold a block and their codes agree. Equal texts have
// equal codes, so a row without the flag never holds two equal texts; a
// flag on the one code that stands for any odd text is only a "maybe".
inline CodeWord SameBlock(CodeWord a, CodeWord b) { return Occupied(a) & ~Occupied(a ^ b); }

// Row r of the result holds row r + offset of `word`; rows beyond the well
// come in blank.
constexpr CodeWord RowsShifted(CodeWord word, int offset) {
    return offset >= 0 ? word >> (4 * offset) : word << (4 * -offset);
}

// False only when no straight line of three cells, anywhere in the well and
// in any direction, holds three blocks of one colour.
inline bool MayHoldLineOfThree(const WellCodes& w) {
    CodeWord lines = 0;
    for (const CodeWord column : w) {
        const CodeWord down = SameBlock(column, RowsShifted(column, 1));
        lines |= down & RowsShifted(down, 1);
    }
    const CodeWord across01 = SameBlock(w[0], w[1]);
    const CodeWord across12 = SameBlock(w[1], w[2]);
    const CodeWord across23 = SameBlock(w[2], w[3]);
    lines |= (across01 & across12) | (across12 & across23);
    // From (c, r) to (c + 1, r + 1), and from (c, r) to (c - 1, r + 1).
    const CodeWord downRight0 = SameBlock(w[0], RowsShifted(w[1], 1));
    const CodeWord downRight1 = SameBlock(w[1], RowsShifted(w[2], 1));
    const CodeWord downRight2 = SameBlock(w[2], RowsShifted(w[3], 1));
    lines |= (downRight0 & RowsShifted(downRight1, 1)) | (downRight1 & RowsShifted(downRight2, 1));
    const CodeWord downLeft1 = SameBlock(w[1], RowsShifted(w[0], 1));
    const CodeWord downLeft2 = SameBlock(w[2], RowsShifted(w[1], 1));
    const CodeWord downLeft3 = SameBlock(w[3], RowsShifted(w[2], 1));
    lines |= (downLeft3 & RowsShifted(downLeft2, 1)) | (downLeft2 & RowsShifted(downLeft1, 1));
    return lines != 0;
}

// A block stands directly over an empty cell somewhere: the one thing that
// makes the settling move a block.
inline bool HasGapUnderABlock(const WellCodes& w) {
    CodeWord gaps = 0;
    for (const CodeWord column : w) {
        const CodeWord occupied = Occupied(column);
        gaps |= occupied & ~RowsShifted(occupied, 1) & kRowsAboveTheFloor;
    }
    return gaps != 0;
}

}  // namespace huestack
