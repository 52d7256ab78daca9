#pragma once
// The state and the handlers of the main window, without any drawing: the
// well with its blocks, the falling block, the flags, the timers, the menu
// item that comes and goes and the value labels. The window turns its events
// into calls of these handlers and shows the state afterwards.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/block.h"
#include "game/cell_text.h"
#include "game/colours.h"
#include "game/number_caption.h"
#include "game/points.h"
#include "game/ports.h"
#include "game/well.h"

namespace huestack {

inline constexpr int kMatchPassesPerLanding = 5;
inline constexpr int kBlocksPerLevel = 40;
inline constexpr int kPlayerStartInterval = 300;  // ms
inline constexpr int kDemoInterval = 50;          // ms

// Character codes that Command1 reacts to.
inline constexpr int kKeyPause = 48;   // 0
inline constexpr int kKeyRight = 54;   // 6
inline constexpr int kKeyLeft = 52;    // 4
inline constexpr int kKeyDrop = 53;    // 5
inline constexpr int kKeySpace = 32;   // space, also drops
inline constexpr int kKeyEscape = 27;
inline constexpr int kKeyCheat = 55;   // 7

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

// The three ways to start a game: New Game, and the two demo commands.
enum class GameMode { Player, FastDemo, SlowDemo };

class DroplingMain {
public:
    explicit DroplingMain(const GamePorts& ports);

    // --- The main window's events -------------------------------------
    void Form_Load();
    void mnuStart_Click() { StartGame(GameMode::Player); }
    void mnuPause_Click();
    void mnuExit_Click();
    void Timer1_Timer();
    void Timer2_Timer();
    void Command1_KeyPress(int keyAscii);

    // --- The main window's routines -----------------------------------
    void NextShape();
    // Defined below, in this header: the fast drops call it once a row.
    bool NextLineOk();
    void Check4Matches();
    void DropEverything();
    void GetHighScore();

    // New Game and the two demo commands: each abandons whatever game is on,
    // without game over or a high-score check, and starts one from an empty
    // well at level 1 and score 0. Both timers stop before anything else is
    // touched, the best-score read included, so that no tick of the
    // abandoned game runs while a box of that read waits for the player.
    void StartGame(GameMode mode);

    // --- The falling block, for the computer player -----------------------
    void MoveFallingBlock(std::int32_t left, std::int32_t top) { well_.MoveBlock(CurShape, left, top); }
    // Lowers the falling block row by row for as long as the row below is
    // free. It is not locked: the next tick does that.
    void DropFallingBlock();

    // Puts the game on a well made elsewhere (a drawn well in a test, a
    // moment of a game in a benchmark); `curShape` is its falling or last block.
    void SetWell(const Well& well, std::int32_t curShape) {
        well_ = well;
        CurShape = curShape;
    }
    // The ports again, for a game copied whole with its own.
    void Rewire(const GamePorts& ports);

    // --- Queries --------------------------------------------------------
    const Well& TheWell() const { return well_; }
    bool CellEmpty(int col, int row) const { return well_.CellEmpty(col, row); }
    // A game (the player's or a demo) is under way and its block has not been
    // swept away by game over.
    bool BlockInPlay() const {
        return CurShape >= kFirstGameBlock && FallingBlock().Top >= 0;
    }
    // The player's own game is under way (running or paused): the state in
    // which the Pause item is offered.
    bool InPlayersGame() const { return BlockInPlay() && !DemoOn; }
    const Block& FallingBlock() const { return well_.Shape()[CurShape]; }

    // --- State ------------------------------------------------------------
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

private:
    void FallTick(TimerState& driving);
    void LockFallingBlock();
    void GameOver(TimerState& driving);
    void MoveSideways(int step);
    void Drop();
    void AskToCheat();

    // Board, BoardShape and the block pool Shape.
    Well well_;
    // Kept as pointers so that a game can be copied and rewired; never null.
    RandomPort* random_;
    DialogPort* dialogs_;
    WindowPort* windows_;
    ProgramPort* program_;
    HighScorePort* highScores_;
    PlacementPort* placement_;
    // Whether the last match pass removed or moved anything. A pass that did
    // neither leaves the state exactly as it found it, so the passes after
    // it in the same landing would find the same nothing.
    bool lastPassChanged_ = false;
};

inline bool DroplingMain::NextLineOk() {
    const Block& block = FallingBlock();
    CurCol = block.Left / kCellWidth;
    CurRow = (block.Top + kCellHeight) / kCellHeight;
    if (CurRow == kRows) return false;  // on the floor
    return well_.CellEmpty(CurCol, CurRow);
}

}  // namespace huestack
