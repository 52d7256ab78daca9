#pragma once
// Wells drawn as text for tests: 16 strings, top row first, one character per
// column:  B blue, G green, K black, Y yellow, R red, W white, . empty.
// Landed blocks are created in the pool the way a game leaves them: pool
// index, Board text, BoardShape entry and position all agree.

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/dropling_main.h"

namespace huestack::testing {

using DrawnWell = std::array<std::string_view, kRows>;

inline int ColourIndexOf(char letter) {
    switch (letter) {
    case 'B': return 1;
    case 'G': return 2;
    case 'K': return 3;
    case 'Y': return 4;
    case 'R': return 5;
    case 'W': return 6;
    default: throw std::invalid_argument(std::string("not a colour letter: ") + letter);
    }
}

inline char LetterOf(const CellText& cell) {
    if (cell.IsEmpty()) return '.';
    for (int i = 1; i <= kColourCount; ++i) {
        if (CellText(kBlockColourTexts[i]) == cell) return "?BGKYRW"[i];
    }
    return '?';
}

// Replaces the well's contents by the drawing. The blocks take pool indices
// from 2 up, row by row from the top; CurShape ends on the last of them, so
// the next spawn takes a fresh block.
inline void LoadWell(DroplingMain& game, const DrawnWell& well) {
    game.ClearBoard();
    game.HideUsedBlocks();
    game.CurShape = 1;
    for (int row = 0; row < kRows; ++row) {
        if (well[row].size() != kColumns) throw std::invalid_argument("a row has 4 cells");
        for (int col = 0; col < kColumns; ++col) {
            const char letter = well[row][col];
            if (letter == '.') continue;
            const int index = ColourIndexOf(letter);
            const std::int32_t block = ++game.CurShape;
            game.Shape[block] = Block{col * kCellWidth, row * kCellHeight, kBlockColours[index],
                                      kMenuColour,      kBorderSolid,      4,
                                      true};
            game.Board[col][row].Assign(kBlockColourTexts[index]);
            game.BoardShape[col][row] = block;
        }
    }
}

inline std::vector<std::string> DrawWell(const DroplingMain& game) {
    std::vector<std::string> rows;
    for (int row = 0; row < kRows; ++row) {
        std::string line;
        for (int col = 0; col < kColumns; ++col) line += LetterOf(game.Board[col][row]);
        rows.push_back(line);
    }
    return rows;
}

}  // namespace huestack::testing
