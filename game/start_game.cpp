// New Game and the two demo commands: one reset, in one order, for all three.
// They differ in the flags they set, in whether the Pause item is offered,
// and in the timer that drives the game: Timer1 from 300 ms for the player,
// Timer2 at 50 ms for a demo.

#include "game/dropling_main.h"

namespace huestack {

void DroplingMain::StartGame(GameMode mode) {
    const bool demo = mode != GameMode::Player;

    state_.MatchTallies = {};
    state_.LevelBlockCount = 0;
    state_.DemoFast = mode == GameMode::FastDemo;
    state_.DemoOn = demo;
    // A cheat mode left on by the abandoned game would hand every block to
    // the chooser a second time.
    state_.CheatOn = false;
    // New Game's window gives Command1 the keyboard focus once this returns.
    // Both timers stop before anything is read or reset: the best-score read
    // may open a box, and no tick of the abandoned game may run inside it,
    // nor on a half-cleared well.
    state_.Timer1.Enabled = false;
    state_.Timer2.Enabled = false;
    GetHighScore();
    state_.mnuPause.Visible = !demo;
    OwnWell().ClearBoard();
    // The blocks of the game being abandoned.
    OwnWell().HideBlocks(state_.CurShape);
    state_.CurShape = 1;
    state_.lbl3InARow.SetText("0");
    state_.lbl4InARow.SetText("0");
    state_.lblLevel.SetText("1");
    if (demo) {
        // Timer1's interval is left alone: the demo runs at 50 ms whatever
        // the level, and only a player's game starts Timer1 afresh.
        state_.Timer2.Interval = kDemoInterval;
        state_.Timer2.Enabled = true;
    } else {
        state_.Timer1.Interval = kPlayerStartInterval;
        state_.Timer1.Enabled = true;
    }
    NextShape();
    // The first block's points go: the score shows 0 while it falls.
    state_.lblScore.SetText("0");
}

}  // namespace huestack
