#pragma once
// The well and the blocks in it. Three things tell where every block is, and
// they always tell it together: Board, the text of each cell (the colour of
// the block that landed there, blank when none has); BoardShape, the pool
// index of that block; and the pool Shape, every block the window has, with
// its place and colour. Only the operations below change them, each as the
// game's rules say, so a caller cannot move one without the others.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/block.h"
#include "game/cell_text.h"
#include "game/colours.h"
#include "game/run_kinds.h"

namespace huestack {

inline constexpr int kColumns = 4;
inline constexpr int kRows = 16;
inline constexpr int kCellWidth = 720;   // twips
inline constexpr int kCellHeight = 360;  // twips
inline constexpr int kParkedTop = -kCellHeight;
inline constexpr int kRightmostLeft = (kColumns - 1) * kCellWidth;
// The pool the window creates; a game that needs more grows it.
inline constexpr int kInitialPoolSize = 1664;
// Blocks 0 and 1 are never spawned; a game's first block is block 2.
inline constexpr int kFirstGameBlock = 2;
inline constexpr int kSettlingSweeps = 10;

// What one match pass did.
struct MatchPassResult {
    double points = 0;
    MatchTalliesType tallies;
    int runsOfThree = 0;
    int runsOfFour = 0;
    // False only when the pass removed nothing and moved nothing: then it left
    // the well exactly as it found it.
    bool changed = false;
    // The pool indices of the blocks it removed (and parked), in the order
    // the scans took them. Valid until the next change of the well.
    std::span<const std::int32_t> removed;
};

class Well {
public:
    // Board[col][row]: col 0..3 from the left, row 0..15 from the top.
    using Cells = std::array<std::array<CellText, kRows>, kColumns>;
    using CellBlocks = std::array<std::array<std::int32_t, kRows>, kColumns>;

    Well() : shape_(kInitialPoolSize) { removed_.reserve(kColumns * kRows); }
    // A well exactly as given, for a moment no game reaches through the steps
    // below: a test's ragged or spoilt well, the well the rules' own account
    // of a landing arrives at, a benchmark's well cut down to a few blocks.
    static Well FromParts(const Cells& board, const CellBlocks& boardShape, std::vector<Block> shape) {
        Well well;
        well.board_ = board;
        well.boardShape_ = boardShape;
        well.shape_ = std::move(shape);
        return well;
    }

    // --- What stands where -------------------------------------------------
    const Cells& Board() const { return board_; }
    // A cell that has been emptied may still name its removed block here;
    // only Board says whether a block stands in a cell.
    const CellBlocks& BoardShape() const { return boardShape_; }
    const std::vector<Block>& Shape() const { return shape_; }
    bool CellEmpty(int col, int row) const { return board_[col][row].IsEmpty(); }
    // The block that landed in a cell, which must not be empty.
    const Block& LandedBlock(int col, int row) const { return shape_[boardShape_[col][row]]; }

    // The pool indices, in pool order, of every block that can show in the
    // well between two events: the landed blocks the board names and the
    // falling block. Every other block is hidden or parked above the well.
    void StandingBlocks(std::int32_t falling, std::vector<std::int32_t>& into) const;

    // --- The rules' steps -----------------------------------------------------
    // Every Board cell empty and every BoardShape entry 0.
    void ClearBoard();
    // Hides blocks 0 to `last`; their places and colours stay as they are.
    void HideBlocks(std::int32_t last);
    // Block `index` appears in row 0 at `left` in the colour, with the spawn's
    // border. The pool grows (doubling) when a long game outgrows it.
    void Spawn(std::int32_t index, std::int32_t left, ColorValue colour) {
        // A long game outgrows the window's pool; the pool grows with it.
        if (index >= static_cast<std::int32_t>(shape_.size())) GrowPool(index);
        Block& block = shape_[index];
        block.Left = left;
        block.Top = 0;
        block.FillColor = colour;
        block.BorderColor = kMenuColour;
        block.BorderStyle = kBorderSolid;
        block.BorderWidth = 4;
        // Last, so that the block appears already in place and coloured.
        block.Visible = true;
    }
    // The falling block's moves: sideways, down, or straight to its column.
    void MoveBlock(std::int32_t index, std::int32_t left, std::int32_t top) {
        Block& block = shape_[index];
        block.Left = left;
        block.Top = top;
    }
    // Block `index` locks in the cell it stands in: the cell takes the decimal
    // text of its colour and names it.
    void Land(std::int32_t index);
    // One match pass (Check4Matches): the scans of every kind of run in
    // their fixed order, then the collapse.
    MatchPassResult MatchPass();
    // The collapse on its own (DropEverything): blocks settle into the gaps
    // beneath them. Returns whether any block moved.
    bool DropEverything();
    // Game over: blocks 0 to `last` go up out of the well, cyan.
    void ParkBlocks(std::int32_t last);

    // What must hold between any two events: cells, indices and pool tell the
    // same story. `last` is CurShape, `inPlay` whether its block is still in
    // play (false after game over). Empty when all holds; else what does not.
    std::string Disagreement(std::int32_t last, bool inPlay) const;

    // The same cells, block indices and pool. What a match pass keeps for
    // its own collapse is no part of the well.
    friend bool operator==(const Well& a, const Well& b) {
        return a.board_ == b.board_ && a.boardShape_ == b.boardShape_ && a.shape_ == b.shape_;
    }

private:
    void GrowPool(std::int32_t index);
    void Mark(int col, int row);
    // Settles when a block stands over a gap, then parks what the pass marked.
    bool SettleAndPark(bool gapUnderABlock);

    Cells board_{};
    CellBlocks boardShape_{};
    std::vector<Block> shape_;
    // The blocks the current match pass took, for the collapse to park.
    std::vector<std::int32_t> removed_;
};

}  // namespace huestack
