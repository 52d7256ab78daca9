#pragma once
// The computer player: it takes the block that has just appeared in row 0,
// picks the column it is to land in from the landed blocks and the block's
// colour alone, and moves it there. It keeps nothing from one block to the
// next and never changes the board.

#include "game/dropling_main.h"
#include "game/ports.h"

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
// The same for the game's falling block (block CurShape).
Placement ChoosePlacement(const DroplingMain& game);

// Puts the falling block into its chosen column in one step and, in a fast
// demo, lets it fall straight onto the top of that column. It is not locked:
// the next fall tick does that.
void Demo(DroplingMain& game);

// The chooser as the spawn step calls it, in a demo and in cheat mode.
class ComputerPlayer final : public PlacementPort {
public:
    void Demo(DroplingMain& game) override;
};

}  // namespace huestack
