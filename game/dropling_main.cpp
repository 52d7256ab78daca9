#include "game/dropling_main.h"

namespace huestack {

void DroplingMain::Form_Load() {
    GetHighScore();
    ports_.highScores.InitHighScoreFile();
    CurShape = 0;
    CheatOn = false;
}

void DroplingMain::mnuExit_Click() { ports_.program.EndProgram(); }

void DroplingMain::GetHighScore() {
    if (auto best = ports_.highScores.BestStoredScore()) lblHighScore.SetValue(*best);
}

bool DroplingMain::MatchPass() {
    const MatchPassResult pass = TheWell().MatchPass();
    // A pass that changed nothing removed nothing and scored nothing.
    if (!pass.changed) return false;
    lbl3InARow.Add(pass.runsOfThree);
    lbl4InARow.Add(pass.runsOfFour);
    lblScore.Add(pass.points);
    MatchTallies += pass.tallies;
    return true;
}

void DroplingMain::Demo() {
    const int column = ports_.placement.ChooseColumn(TheWell(), FallingBlock());
    // One step straight to the column: the block stands in row 0, which never
    // holds a landed block, so nothing lies in its way.
    MoveFallingBlock(column * kCellWidth, FallingBlock().Top);
    if (DemoFast) DropFallingBlock();
}

}  // namespace huestack
