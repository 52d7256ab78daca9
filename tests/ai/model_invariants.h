#pragma once
// What must hold between any two events of a game: the board, its block
// indices and the pool tell the same story. Returns a description of the
// first thing that does not, or empty text.

#include <string>

#include "game/dropling_main.h"

namespace huestack::ai_testing {

namespace invariants_detail {

inline bool IsBlockColour(ColorValue colour) {
    for (int i = 1; i <= kColourCount; ++i) {
        if (kBlockColours[i] == colour) return true;
    }
    return false;
}

inline std::string Cell(int col, int row) {
    return "(" + std::to_string(col) + ", " + std::to_string(row) + ")";
}

inline std::string Where(const Block& block) {
    return "Left " + std::to_string(block.Left) + " Top " + std::to_string(block.Top);
}

}  // namespace invariants_detail

inline std::string ModelInvariantViolation(const DroplingMain& game) {
    using namespace invariants_detail;
    const std::int32_t last = game.CurShape;
    if (last < 0 || last >= static_cast<std::int32_t>(game.Shape.size())) {
        return "CurShape " + std::to_string(last) + " is outside the pool";
    }

    // Every block the game has touched stands on whole rows and never above
    // the parking row: the sweeps that park blocks rely on it to stop.
    for (std::int32_t i = 0; i <= last; ++i) {
        const Block& block = game.Shape[i];
        if (block.Top % kCellHeight != 0 || block.Top < kParkedTop || block.Top > (kRows - 1) * kCellHeight) {
            return "block " + std::to_string(i) + " has Top " + std::to_string(block.Top);
        }
        if (i >= kFirstGameBlock &&
            (block.Left % kCellWidth != 0 || block.Left < 0 || block.Left > kRightmostLeft)) {
            return "block " + std::to_string(i) + " has Left " + std::to_string(block.Left);
        }
    }

    if (!game.BlockInPlay()) {
        // After game over every block of the game is swept up to the parking
        // row; the board keeps what had landed.
        for (std::int32_t i = 0; i <= last; ++i) {
            const Block& block = game.Shape[i];
            if (block.Top != kParkedTop) {
                return "after game over block " + std::to_string(i) + " is not parked: " + Where(block);
            }
            if (i >= kFirstGameBlock && block.FillColor != kCyan) {
                return "after game over block " + std::to_string(i) + " is not cyan";
            }
        }
        return {};
    }

    // Each cell's block must stand in that very cell, so no block can be
    // named by two cells.
    for (int col = 0; col < kColumns; ++col) {
        for (int row = 0; row < kRows; ++row) {
            if (game.CellEmpty(col, row)) continue;
            const std::int32_t index = game.BoardShape[col][row];
            if (index < kFirstGameBlock || index > last) {
                return "cell " + Cell(col, row) + " names block " + std::to_string(index) +
                       ", which is not a block of this game";
            }
            if (index == last) return "cell " + Cell(col, row) + " names the falling block";
            const Block& block = game.Shape[index];
            if (!IsBlockColour(block.FillColor) || !block.Visible) {
                return "block " + std::to_string(index) + " in " + Cell(col, row) +
                       " is not a visible block of one of the six colours";
            }
            if (!(CellText(std::to_string(block.FillColor)) == game.Board[col][row])) {
                return "cell " + Cell(col, row) + " holds \"" + std::string(game.Board[col][row].Text()) +
                       "\" but its block " + std::to_string(index) + " has colour " +
                       std::to_string(block.FillColor);
            }
            if (block.Left != col * kCellWidth || block.Top != row * kCellHeight) {
                return "block " + std::to_string(index) + " of cell " + Cell(col, row) +
                       " stands at " + Where(block);
            }
        }
    }

    for (std::int32_t i = kFirstGameBlock; i <= last; ++i) {
        const Block& block = game.Shape[i];
        const int col = block.Left / kCellWidth;
        const int row = block.Top / kCellHeight;
        if (i != last && block.Top >= 0 && !game.CellEmpty(col, row) && game.BoardShape[col][row] == i) {
            continue;  // landed, and checked with its cell above
        }
        if (i == last) {
            if (!block.Visible || !IsBlockColour(block.FillColor) || block.FillColor != game.CurColor) {
                return "the falling block " + std::to_string(i) + " is not shown in its colour";
            }
            if (row < 0 || !game.CellEmpty(col, row)) {
                return "the falling block " + std::to_string(i) + " overlaps a landed block at " +
                       Cell(col, row);
            }
            continue;
        }
        if (block.FillColor != kCyan || block.Top != kParkedTop) {
            return "block " + std::to_string(i) + " is neither landed, falling nor parked: " +
                   Where(block) + ", colour " + std::to_string(block.FillColor);
        }
    }
    return {};
}

}  // namespace huestack::ai_testing
