// The collapse that ends every match pass: blocks settle into the gaps the
// pass left beneath them, and the removed blocks are parked above the well.

#include <algorithm>

#include "game/well.h"
#include "game/well_codes.h"

namespace huestack {

namespace {

// The ten settling sweeps in one go. Each sweep lowers by one row every
// block that has an empty cell anywhere below it in its column, and so
// takes one from the empty cells below it: after the ten sweeps a block
// with g empty cells below it has fallen min(g, 10) rows. Blocks keep their
// order in the column, so handling them from the bottom up puts each where
// the sweeps would, and no later one lands on an earlier one. A block that
// falls leaves, one after the other, every cell from its own down to the one
// above where it comes to rest, and each cell a block leaves gets 0 in
// BoardShape; a block handled later may stop in one of them and write its
// own index there, as it would by the sweeps. Cells that no block passes
// keep what they held.
void Settle(Well::Cells& board, Well::CellBlocks& boardShape, std::vector<Block>& shape) {
    for (int col = 0; col < kColumns; ++col) {
        int emptyBelow = 0;
        for (int row = kRows - 1; row >= 0; --row) {
            if (board[col][row].IsEmpty()) {
                ++emptyBelow;
                continue;
            }
            const int fall = std::min(emptyBelow, kSettlingSweeps);
            if (fall == 0) continue;
            const int rest = row + fall;
            const std::int32_t index = boardShape[col][row];
            board[col][rest] = board[col][row];
            board[col][row].Clear();
            shape[index].Top += fall * kCellHeight;
            for (int left = row; left < rest; ++left) boardShape[col][left] = 0;
            boardShape[col][rest] = index;
        }
    }
}

}  // namespace

bool Well::DropEverything() {
    removed_.clear();
    return SettleAndPark(HasGapUnderABlock(ReadCodes(board_)));
}

bool Well::SettleAndPark(bool gapUnderABlock) {
    // With no block over an empty cell the sweeps move nothing; with one,
    // that block moves.
    const bool moved = gapUnderABlock;
    if (moved) Settle(board_, boardShape_, shape_);

    // Only blocks this pass took carry the removal mark; blocks parked by
    // earlier passes are cyan already and stay as they are.
    for (const std::int32_t index : removed_) {
        Block& block = shape_[index];
        if (block.FillColor != kRemovalMark) continue;
        block.FillColor = kCyan;
        block.Top = kParkedTop;
    }
    return moved;
}

}  // namespace huestack
