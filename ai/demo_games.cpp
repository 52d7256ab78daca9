#include "ai/demo_games.h"

#include "ai/placement_chooser.h"

namespace huestack {

namespace {

// The chooser keeps nothing between calls, so one serves every game.
ComputerPlayer& SharedComputerPlayer() {
    static ComputerPlayer player;
    return player;
}

void StartDemo(DroplingMain& game, bool fast) {
    // A demo without a computer player would leave its blocks where they
    // spawn; the window normally brings its own.
    if (game.Ports().placement == nullptr) game.Ports().placement = &SharedComputerPlayer();

    game.ResetTallies();
    game.LevelBlockCount = 0;
    game.DemoFast = fast;
    game.DemoOn = true;
    // A cheat mode left on by the abandoned game would hand every block to
    // the chooser a second time.
    game.CheatOn = false;
    game.GetHighScore();
    game.mnuPause.Visible = false;
    // Both timers stop before anything is reset, so no tick of the abandoned
    // game can run on a half-cleared well.
    game.Timer1.Enabled = false;
    game.Timer2.Enabled = false;
    game.ClearBoard();
    game.HideUsedBlocks();
    game.CurShape = 1;
    game.lbl3InARow.SetText("0");
    game.lbl4InARow.SetText("0");
    game.lblLevel.SetText("1");
    // Timer1's interval is left alone: the demo runs at 50 ms whatever the
    // level, and only a player's game starts Timer1 afresh.
    game.Timer2.Interval = kDemoInterval;
    game.Timer2.Enabled = true;
    game.NextShape();
    // The first block's 50 points go, as in a player's game.
    game.lblScore.SetText("0");
}

}  // namespace

void mnuFastDemo_Click(DroplingMain& game) { StartDemo(game, true); }
void mnuSlowDemo_Click(DroplingMain& game) { StartDemo(game, false); }

}  // namespace huestack
