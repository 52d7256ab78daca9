#pragma once
// The handlers and routines of the main window, without any drawing, over
// the game's state (game/game_state.h) and the ports it talks through. The
// window turns its events into calls of these handlers and shows the state
// afterwards.

#include <cstdint>

#include "game/game_state.h"
#include "game/ports.h"
#include "game/well.h"

namespace huestack {

inline constexpr int kMatchPassesPerLanding = 5;
inline constexpr int kBlocksPerLevel = 40;

// Character codes that Command1 reacts to.
inline constexpr int kKeyPause = 48;   // 0
inline constexpr int kKeyRight = 54;   // 6
inline constexpr int kKeyLeft = 52;    // 4
inline constexpr int kKeyDrop = 53;    // 5
inline constexpr int kKeySpace = 32;   // space, also drops
inline constexpr int kKeyEscape = 27;
inline constexpr int kKeyCheat = 55;   // 7

// The three ways to start a game: New Game, and the two demo commands.
enum class GameMode { Player, FastDemo, SlowDemo };

// The game holds its state and its ports. The handlers read and write the
// state by the names the game's rules give it (CurShape, Timer1, lblScore
// ...); everyone else reads it through State(), and a moment of the game
// kept as a value goes back in whole through Restore(). The ports are the
// caller's, held by reference, so the game itself is never copied or
// compared: a copy would talk to the same ports.
class DroplingMain {
public:
    explicit DroplingMain(const GamePorts& ports) : ports_(ports) {}
    DroplingMain(const DroplingMain&) = delete;
    DroplingMain& operator=(const DroplingMain&) = delete;

    const GameState& State() const { return state_; }
    // Puts a moment of a game back: one kept earlier, or one a test or a
    // benchmark arranged. The game plays on from it as from any other.
    void Restore(const GameState& moment) { state_ = moment; }

    // --- The main window's events -------------------------------------
    void Form_Load();
    // New Game (mnuStart_Click) and Options > Demo > Fast and Slow
    // (mnuFastDemo_Click, mnuSlowDemo_Click): the one start routine, below,
    // with the mode of the game to start.
    void mnuPause_Click();
    void mnuExit_Click();
    void Timer1_Timer();
    void Timer2_Timer();
    void Command1_KeyPress(int keyAscii);

    // --- The main window's routines -----------------------------------
    void NextShape();
    // Defined below, in this header: the fast drops call it once a row.
    bool NextLineOk();
    void Check4Matches() { MatchPass(); }
    void DropEverything() { OwnWell().DropEverything(); }
    void GetHighScore();
    // The best stored score as the High Scores window finds it (at its load,
    // and 0 when it clears the table), shown in lblHighScore.
    void ShowBestScore(std::int32_t best);
    // The computer player's turn, in a demo and in cheat mode: the falling
    // block goes straight to the column the placement port chooses and, in a
    // fast demo, falls onto the top of that column. It is not locked: the
    // next tick does that.
    void Demo();

    // New Game and the two demo commands: each abandons whatever game is on,
    // without game over or a high-score check, and starts one from an empty
    // well at level 1 and score 0. Both timers stop before anything else is
    // touched, the best-score read included, so that no tick of the
    // abandoned game runs while a box of that read waits for the player.
    // A demo runs on Timer2 with every block placed by the computer player;
    // a fast one drops each block as soon as its column is chosen, so each
    // block takes a single tick, and a slow one lets it fall a row a tick.
    void StartGame(GameMode mode);

private:
    // The game's own well: only these handlers take its steps.
    Well& OwnWell() { return state_.well_; }
    void MoveFallingBlock(std::int32_t left, std::int32_t top) {
        OwnWell().MoveBlock(state_.CurShape, left, top);
    }
    // Lowers the falling block row by row for as long as the row below is
    // free. It is not locked: the next tick does that.
    void DropFallingBlock();
    // One match pass; returns false when it removed nothing and moved
    // nothing, and so left the state exactly as it found it.
    bool MatchPass();
    void FallTick(TimerState& driving);
    void LockFallingBlock();
    void GameOver(TimerState& driving);
    void MoveSideways(int step);
    void Drop();
    void AskToCheat();

    GamePorts ports_;
    GameState state_;
};

inline bool DroplingMain::NextLineOk() {
    const Block& block = state_.FallingBlock();
    state_.CurCol = block.Left / kCellWidth;
    state_.CurRow = (block.Top + kCellHeight) / kCellHeight;
    if (state_.CurRow == kRows) return false;  // on the floor
    return state_.TheWell().CellEmpty(state_.CurCol, state_.CurRow);
}

}  // namespace huestack
