#include "game/dropling_main.h"

namespace huestack {

void DroplingMain::Form_Load() {
    GetHighScore();
    ports_.highScores.InitHighScoreFile();
    state_.CurShape = 0;
    state_.CheatOn = false;
}

void DroplingMain::mnuExit_Click() { ports_.program.EndProgram(); }

void DroplingMain::GetHighScore() {
    if (auto best = ports_.highScores.BestStoredScore()) state_.lblHighScore.SetValue(*best);
}

void DroplingMain::ShowBestScore(std::int32_t best) { state_.lblHighScore.SetValue(best); }

bool DroplingMain::MatchPass() {
    const MatchPassResult pass = OwnWell().MatchPass();
    // A pass that changed nothing removed nothing and scored nothing.
    if (!pass.changed) return false;
    state_.lbl3InARow.Add(pass.runsOfThree);
    state_.lbl4InARow.Add(pass.runsOfFour);
    state_.lblScore.Add(pass.points);
    state_.MatchTallies += pass.tallies;
    return true;
}

void DroplingMain::Demo() {
    const int column = ports_.placement.ChooseColumn(state_.TheWell(), state_.FallingBlock());
    // One step straight to the column: the block stands in row 0, which never
    // holds a landed block, so nothing lies in its way.
    MoveFallingBlock(column * kCellWidth, state_.FallingBlock().Top);
    if (state_.DemoFast) DropFallingBlock();
}

}  // namespace huestack
