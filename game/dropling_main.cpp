#include "game/dropling_main.h"

namespace huestack {

DroplingMain::DroplingMain(const GamePorts& ports) { Rewire(ports); }

void DroplingMain::Rewire(const GamePorts& ports) {
    random_ = &ports.random;
    dialogs_ = &ports.dialogs;
    windows_ = &ports.windows;
    program_ = &ports.program;
    highScores_ = &ports.highScores;
    placement_ = &ports.placement;
}

void DroplingMain::Form_Load() {
    GetHighScore();
    highScores_->InitHighScoreFile();
    CurShape = 0;
    CheatOn = false;
}

void DroplingMain::mnuExit_Click() { program_->EndProgram(); }

void DroplingMain::GetHighScore() {
    if (auto best = highScores_->BestStoredScore()) lblHighScore.SetValue(*best);
}

void DroplingMain::Check4Matches() {
    const MatchPassResult pass = well_.MatchPass();
    lastPassChanged_ = pass.changed;
    // A pass that changed nothing removed nothing and scored nothing.
    if (!pass.changed) return;
    lbl3InARow.Add(pass.runsOfThree);
    lbl4InARow.Add(pass.runsOfFour);
    lblScore.Add(pass.points);
    MatchTallies += pass.tallies;
}

void DroplingMain::DropEverything() { well_.DropEverything(); }

}  // namespace huestack
