#pragma once
// A player that keeps a game going for thousands of blocks, to take the
// model far past the window's pool of 1664 blocks. It is handed each block
// the way cheat mode hands it to the computer player, and picks the column by
// trying every column, and every column for each possible next colour, on a
// rough copy of the well: it looks for runs of three in every direction,
// empties them and lets the rest fall. The copy need not follow the game's
// precedence of runs exactly; the real game does the real work afterwards.

#include <array>
#include <vector>

#include "game/block.h"
#include "game/ports.h"
#include "game/random_sources.h"
#include "game/well.h"

namespace huestack::reliability {

class LongGamePlayer final : public PlacementPort {
public:
    // `source` is the game's own random source; it is only ever copied.
    explicit LongGamePlayer(const SeededRandom& source, int lookahead = 4)
        : source_(source), lookahead_(lookahead) {}
    int ChooseColumn(const huestack::Well& well, const Block& falling) override;

    // Colour index 1 to 6 per cell, 0 for empty; [col][row], row 0 at the top.
    using Well = std::array<std::array<int, kRows>, kColumns>;
    static Well Read(const huestack::Well& well);
    // `colours` holds the colour of the falling block, then those to come.
    static int BestColumn(const Well& well, const std::vector<int>& colours);

private:
    const SeededRandom& source_;
    int lookahead_;
};

}  // namespace huestack::reliability
