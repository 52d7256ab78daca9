#pragma once
// Wells drawn as text for tests: the bottom rows of the well, top row first,
// one character per column:  B blue, G green, K black, Y yellow, R red,
// W white, . empty. The rows above the drawing are empty, so a drawing shows
// only the rows that matter; all 16 may be given.
// Landed blocks are made in a Well the way a game leaves them: pool index,
// Board text, BoardShape entry and position all agree.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/game_state.h"
#include "game/well.h"

namespace huestack::testing {

class DrawnWell {
public:
    DrawnWell() = default;
    DrawnWell(std::initializer_list<std::string_view> rows) : rows_(rows) {
        if (rows_.size() > kRows) throw std::invalid_argument("a well has 16 rows");
        for (std::string_view row : rows_) {
            if (row.size() != kColumns) throw std::invalid_argument("a row has 4 cells");
        }
    }

    // Row `row` of the well, 0 at the top: '.' cells above the drawing.
    char At(int col, int row) const {
        const int first = kRows - static_cast<int>(rows_.size());
        return row < first ? '.' : rows_[static_cast<std::size_t>(row - first)][col];
    }
    // All 16 rows, top first.
    std::vector<std::string> Full() const {
        std::vector<std::string> rows;
        for (int row = 0; row < kRows; ++row) {
            std::string line;
            for (int col = 0; col < kColumns; ++col) line += At(col, row);
            rows.push_back(line);
        }
        return rows;
    }

private:
    std::vector<std::string_view> rows_;
};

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

// A well holding the drawing. The blocks take pool indices from 2 up, row by
// row from the top; `last` is the last of them (1 for an empty drawing).
struct BuiltWell {
    Well well;
    std::int32_t last = kFirstGameBlock - 1;
};

inline BuiltWell BuildWell(const DrawnWell& drawing) {
    BuiltWell built;
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kColumns; ++col) {
            const char letter = drawing.At(col, row);
            if (letter == '.') continue;
            const std::int32_t block = ++built.last;
            built.well.Spawn(block, col * kCellWidth, kBlockColours[ColourIndexOf(letter)]);
            built.well.MoveBlock(block, col * kCellWidth, row * kCellHeight);
            built.well.Land(block);
        }
    }
    return built;
}

// Replaces the game's well by the drawing; CurShape ends on its last block,
// so the next spawn takes a fresh block.
inline void LoadWell(GameState& game, const DrawnWell& drawing) {
    BuiltWell built = BuildWell(drawing);
    game.PutWell(std::move(built.well));
    game.CurShape = built.last;
}

// The pool index of a block of the well's pool, such as the falling block a
// placement port is handed.
inline std::int32_t PoolIndexOf(const Well& well, const Block& block) {
    const Block* first = well.Shape().data();
    const Block* end = first + well.Shape().size();
    if (std::less<>{}(&block, first) || !std::less<>{}(&block, end)) {
        throw std::invalid_argument("not a block of this well's pool");
    }
    return static_cast<std::int32_t>(&block - first);
}

inline std::vector<std::string> DrawWell(const Well& well) {
    std::vector<std::string> rows;
    for (int row = 0; row < kRows; ++row) {
        std::string line;
        for (int col = 0; col < kColumns; ++col) line += LetterOf(well.Board()[col][row]);
        rows.push_back(line);
    }
    return rows;
}

inline std::vector<std::string> DrawWell(const GameState& game) { return DrawWell(game.TheWell()); }

}  // namespace huestack::testing
