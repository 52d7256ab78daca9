// The collapse that ends every match pass: blocks settle into the gaps the
// pass left beneath them, and the removed blocks are parked above the well.

#include "game/dropling_main.h"

namespace huestack {

void DroplingMain::DropEverything() {
    bool moved = false;
    // Each sweep lowers every block with a gap below it by one row; a sweep
    // that moves nothing means the well has settled and the rest would too.
    for (int sweep = 0; sweep < kSettlingSweeps; ++sweep) {
        bool sweepMoved = false;
        for (int row = kRows - 1; row >= 1; --row) {
            for (int col = 0; col < kColumns; ++col) {
                if (!Board[col][row].IsEmpty() || Board[col][row - 1].IsEmpty()) continue;
                Board[col][row] = Board[col][row - 1];
                Board[col][row - 1].Clear();
                Shape[BoardShape[col][row - 1]].Top += kCellHeight;
                BoardShape[col][row] = BoardShape[col][row - 1];
                BoardShape[col][row - 1] = 0;
                sweepMoved = true;
            }
        }
        if (!sweepMoved) break;
        moved = true;
    }

    // Only blocks this pass marked carry the removal mark; blocks parked by
    // earlier passes are cyan already and stay as they are.
    for (const std::int32_t index : marked_) {
        Block& block = Shape[index];
        if (block.FillColor != kRemovalMark) continue;
        block.FillColor = kCyan;
        block.Top = kParkedTop;
    }
    lastPassChanged_ = moved || !marked_.empty();
    marked_.clear();
}

}  // namespace huestack
