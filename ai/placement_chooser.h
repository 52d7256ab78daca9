#pragma once
// The computer player: it looks at the block that has just appeared in row 0
// and picks the column it is to land in from the landed blocks and the
// block's colour alone. It keeps nothing from one block to the next and
// changes nothing; the game moves the block (DroplingMain::Demo).

#include "game/block.h"
#include "game/ports.h"
#include "game/well.h"

namespace huestack {

// The rule that decided a placement: 1 to 7 for the placement rules in the
// order they are tried, 0 when none fitted and the fallback chose.
inline constexpr int kFallbackRule = 0;

struct Placement {
    int column = 0;
    int rule = kFallbackRule;
    // The row r the rule fitted for; -1 for the fallback.
    int row = -1;
    // The i of rules 5 and 6; -1 for every other rule and the fallback.
    int i = -1;

    friend bool operator==(const Placement&, const Placement&) = default;
};

// Chooses the column for the falling block from the blocks landed in the
// well and the falling block's colour and row, without moving anything.
Placement ChoosePlacement(const Well& well, const Block& falling);

// The chooser as the spawn step asks it, in a demo and in cheat mode.
class ComputerPlayer final : public PlacementPort {
public:
    int ChooseColumn(const Well& well, const Block& falling) override {
        return ChoosePlacement(well, falling).column;
    }
};

}  // namespace huestack
