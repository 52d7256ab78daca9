#pragma once
// The state and the handlers of the main window, without any drawing: the
// well, the block pool, the falling block, the flags, the timers, the menu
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
#include "game/ports.h"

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
inline constexpr int kMatchPassesPerLanding = 5;
inline constexpr int kBlocksPerLevel = 40;
inline constexpr int kPlayerStartInterval = 300;  // ms
inline constexpr int kDemoInterval = 50;          // ms
inline constexpr int kSettlingSweeps = 10;

// Character codes that Command1 reacts to.
inline constexpr int kKeyPause = 48;   // 0
inline constexpr int kKeyRight = 54;   // 6
inline constexpr int kKeyLeft = 52;    // 4
inline constexpr int kKeyDrop = 53;    // 5
inline constexpr int kKeySpace = 32;   // space, also drops
inline constexpr int kKeyEscape = 27;
inline constexpr int kKeyCheat = 55;   // 7

// Removed runs by kind, for the Sub Totals window. Cleared by every new game
// or demo; wide enough that no game can overflow them.
struct MatchTalliesType {
    std::int32_t Diag4 = 0;
    std::int32_t Diag3 = 0;
    std::int32_t Horiz4 = 0;
    std::int32_t Horiz3 = 0;
    std::int32_t Vert4 = 0;
    std::int32_t Vert3 = 0;

    friend bool operator==(const MatchTalliesType&, const MatchTalliesType&) = default;
};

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

// The ports the game talks through. Any of them but `random` may be absent:
// then the call is a sound no-op (no box, no window, nothing stored), which is
// how the headless player runs.
struct GamePorts {
    RandomPort* random = nullptr;
    DialogPort* dialogs = nullptr;
    WindowPort* windows = nullptr;
    ProgramPort* program = nullptr;
    HighScorePort* highScores = nullptr;
    PlacementPort* placement = nullptr;
};

class DroplingMain {
public:
    explicit DroplingMain(GamePorts ports);

    // --- The main window's events -------------------------------------
    void Form_Load();
    void mnuStart_Click();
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

    // --- Shared steps of New Game and the demo commands ---------------
    void ClearBoard();
    // Hides blocks 0 to CurShape, the blocks of the game being abandoned.
    void HideUsedBlocks();
    void ResetTallies() { MatchTallies = {}; }

    // --- Queries --------------------------------------------------------
    bool CellEmpty(int col, int row) const { return Board[col][row].IsEmpty(); }
    // A game (the player's or a demo) is under way and its block has not been
    // swept away by game over.
    bool BlockInPlay() const {
        return CurShape >= kFirstGameBlock && Shape[CurShape].Top >= 0;
    }
    // The player's own game is under way (running or paused): the state in
    // which the Pause item is offered.
    bool InPlayersGame() const { return BlockInPlay() && !DemoOn; }
    Block& FallingBlock() { return Shape[CurShape]; }
    const Block& FallingBlock() const { return Shape[CurShape]; }
    GamePorts& Ports() { return ports_; }

    // --- State ------------------------------------------------------------
    // Board[col][row]: col 0..3 from the left, row 0..15 from the top.
    std::array<std::array<CellText, kRows>, kColumns> Board{};
    std::array<std::array<std::int32_t, kRows>, kColumns> BoardShape{};
    std::vector<Block> Shape;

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
    void Mark(int col, int row);
    // The collapse once the caller knows whether any block stands over an
    // empty cell.
    void SettleAndPark(bool gapUnderABlock);

    GamePorts ports_;
    // Blocks the current match pass marked, for the collapse to park.
    std::vector<std::int32_t> marked_;
    // Whether the last match pass removed or moved anything. A pass that did
    // neither leaves the state exactly as it found it, so the passes after
    // it in the same landing would find the same nothing.
    bool lastPassChanged_ = false;
};

inline bool DroplingMain::NextLineOk() {
    const Block& block = Shape[CurShape];
    CurCol = block.Left / kCellWidth;
    CurRow = (block.Top + kCellHeight) / kCellHeight;
    if (CurRow == kRows) return false;  // on the floor
    return Board[CurCol][CurRow].IsEmpty();
}

}  // namespace huestack
