// The well's simple steps, the blocks it shows, and the agreement that its
// cells, their block indices and the pool keep.

#include "game/well.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace huestack {

void Well::ClearBoard() {
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kColumns; ++col) {
            board_[col][row].Clear();
            boardShape_[col][row] = 0;
        }
    }
}

void Well::HideBlocks(std::int32_t last) {
    for (std::int32_t i = 0; i <= last; ++i) shape_[i].Visible = false;
}

void Well::GrowPool(std::int32_t index) {
    while (index >= static_cast<std::int32_t>(shape_.size())) {
        shape_.resize(shape_.empty() ? kInitialPoolSize : shape_.size() * 2);
    }
}

void Well::Land(std::int32_t index) {
    const Block& block = shape_[index];
    const int col = block.Left / kCellWidth;
    const int row = block.Top / kCellHeight;
    // The falling block always carries one of the six colours.
    const auto* found = std::find(kBlockColours.begin() + 1, kBlockColours.end(), block.FillColor);
    if (found != kBlockColours.end()) {
        board_[col][row].Assign(kBlockColourTexts[found - kBlockColours.begin()]);
    } else {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, block.FillColor).ptr;
        board_[col][row].Assign(std::string_view(digits, static_cast<std::size_t>(end - digits)));
    }
    boardShape_[col][row] = index;
}

void Well::ParkBlocks(std::int32_t last) {
    // Tops are whole rows and never above the parking row, so each block
    // simply ends there.
    for (std::int32_t i = 0; i <= last; ++i) {
        Block& block = shape_[i];
        if (block.Top != kParkedTop) {
            block.FillColor = kCyan;
            block.Top = kParkedTop;
        }
    }
}

void Well::StandingBlocks(std::int32_t falling, std::vector<std::int32_t>& into) const {
    into.clear();
    for (int col = 0; col < kColumns; ++col) {
        for (int row = 0; row < kRows; ++row) {
            if (!board_[col][row].IsEmpty()) into.push_back(boardShape_[col][row]);
        }
    }
    into.push_back(falling);
    std::sort(into.begin(), into.end());
    into.erase(std::unique(into.begin(), into.end()), into.end());
    std::erase_if(into, [this](std::int32_t i) {
        return i < 0 || i >= static_cast<std::int32_t>(shape_.size());
    });
}

namespace {

bool IsBlockColour(ColorValue colour) {
    return std::find(kBlockColours.begin() + 1, kBlockColours.end(), colour) != kBlockColours.end();
}

std::string CellName(int col, int row) {
    // Appended piece by piece: GCC 12's -O3 sees a false overlap in
    // "(" + std::string&& and warns (-Wrestrict) from its own headers.
    std::string name = "(";
    name += std::to_string(col);
    name += ", ";
    name += std::to_string(row);
    name += ')';
    return name;
}

std::string Where(const Block& block) {
    return "Left " + std::to_string(block.Left) + " Top " + std::to_string(block.Top);
}

}  // namespace

std::string Well::Disagreement(std::int32_t last, bool inPlay) const {
    if (last < 0 || last >= static_cast<std::int32_t>(shape_.size())) {
        return "CurShape " + std::to_string(last) + " is outside the pool";
    }

    // Every block the game has touched stands on whole rows and never above
    // the parking row: the sweeps that park blocks rely on it to stop.
    for (std::int32_t i = 0; i <= last; ++i) {
        const Block& block = shape_[i];
        if (block.Top % kCellHeight != 0 || block.Top < kParkedTop ||
            block.Top > (kRows - 1) * kCellHeight) {
            return "block " + std::to_string(i) + " has Top " + std::to_string(block.Top);
        }
        if (i >= kFirstGameBlock &&
            (block.Left % kCellWidth != 0 || block.Left < 0 || block.Left > kRightmostLeft)) {
            return "block " + std::to_string(i) + " has Left " + std::to_string(block.Left);
        }
    }

    if (!inPlay) {
        // After game over every block of the game is swept up to the parking
        // row; the board keeps what had landed.
        for (std::int32_t i = 0; i <= last; ++i) {
            const Block& block = shape_[i];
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
            if (CellEmpty(col, row)) continue;
            const std::int32_t index = boardShape_[col][row];
            if (index < kFirstGameBlock || index > last) {
                return "cell " + CellName(col, row) + " names block " + std::to_string(index) +
                       ", which is not a block of this game";
            }
            if (index == last) return "cell " + CellName(col, row) + " names the falling block";
            const Block& block = shape_[index];
            if (!IsBlockColour(block.FillColor) || !block.Visible) {
                return "block " + std::to_string(index) + " in " + CellName(col, row) +
                       " is not a visible block of one of the six colours";
            }
            if (!(CellText(std::to_string(block.FillColor)) == board_[col][row])) {
                return "cell " + CellName(col, row) + " holds \"" + std::string(board_[col][row].Text()) +
                       "\" but its block " + std::to_string(index) + " has colour " +
                       std::to_string(block.FillColor);
            }
            if (block.Left != col * kCellWidth || block.Top != row * kCellHeight) {
                return "block " + std::to_string(index) + " of cell " + CellName(col, row) +
                       " stands at " + Where(block);
            }
        }
    }

    for (std::int32_t i = kFirstGameBlock; i <= last; ++i) {
        const Block& block = shape_[i];
        const int col = block.Left / kCellWidth;
        const int row = block.Top / kCellHeight;
        if (i != last && block.Top >= 0 && !CellEmpty(col, row) && boardShape_[col][row] == i) {
            continue;  // landed, and checked with its cell above
        }
        if (i == last) {
            if (!block.Visible || !IsBlockColour(block.FillColor)) {
                return "the falling block " + std::to_string(i) + " is not shown in one of the six colours";
            }
            if (row < 0 || !CellEmpty(col, row)) {
                return "the falling block " + std::to_string(i) + " overlaps a landed block at " +
                       CellName(col, row);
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

}  // namespace huestack
