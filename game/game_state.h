#pragma once
// Everything the main window carries from one event to the next, as one
// value: the well with its blocks, the falling block, the flags, the
// counters, the two timers, the menu item that comes and goes and the value
// labels. A copy is a moment of a game that can be compared with another
// or put back (DroplingMain::Restore).

#include <cstdint>
#include <utility>

#include "game/block.h"
#include "game/colours.h"
#include "game/number_caption.h"
#include "game/run_kinds.h"
#include "game/well.h"

namespace huestack {

inline constexpr int kPlayerStartInterval = 300;  // ms
inline constexpr int kDemoInterval = 50;          // ms

// An interval timer as the game drives it. An interval of 0 never fires.
struct TimerState {
    int Interval = 0;  // ms
    bool Enabled = false;

    bool Fires() const { return Enabled && Interval > 0; }
    friend bool operator==(const TimerState&, const TimerState&) = default;
};

struct MenuItemState {
    bool Visible = true;
    friend bool operator==(const MenuItemState&, const MenuItemState&) = default;
};

class DroplingMain;

class GameState {
public:
    // Board, BoardShape and the block pool Shape. Only the well's own steps
    // change them, so they always tell the same story, and only the game's
    // handlers take those steps on a game's well.
    const Well& TheWell() const { return well_; }
    // A whole well put in place, for a moment no game reaches by playing: a
    // test's drawn well, a benchmark's typical one.
    void PutWell(Well well) { well_ = std::move(well); }

    const Block& FallingBlock() const { return well_.Shape()[CurShape]; }
    // A game (the player's or a demo) is under way and its block has not been
    // swept away by game over.
    bool BlockInPlay() const { return CurShape >= kFirstGameBlock && FallingBlock().Top >= 0; }
    // The player's own game is under way (running or paused): the state in
    // which the Pause item is offered.
    bool InPlayersGame() const { return BlockInPlay() && !DemoOn; }

    std::int32_t CurShape = 0;
    int CurCol = 0;
    int CurRow = 0;
    int CurColorIndex = 0;
    ColorValue CurColor = 0;
    int LevelBlockCount = 0;
    bool DemoOn = false;
    bool DemoFast = false;
    bool CheatOn = false;
    MatchTalliesType MatchTallies;

    TimerState Timer1{kPlayerStartInterval, false};
    TimerState Timer2{0, true};
    MenuItemState mnuPause{false};

    NumberCaption lblScore{"0"};
    NumberCaption lblLevel{"1"};
    NumberCaption lblHighScore{"0"};
    NumberCaption lbl3InARow{"0"};
    NumberCaption lbl4InARow{"0"};

    friend bool operator==(const GameState&, const GameState&) = default;

private:
    friend class DroplingMain;

    Well well_;
};

}  // namespace huestack
