#include "game/dropling_main.h"

#include <stdexcept>

namespace huestack {

DroplingMain::DroplingMain(GamePorts ports) : Shape(kInitialPoolSize), ports_(ports) {
    if (ports_.random == nullptr) throw std::invalid_argument("the game needs a random source");
    marked_.reserve(kColumns * kRows);
}

void DroplingMain::Form_Load() {
    GetHighScore();
    if (ports_.highScores != nullptr) ports_.highScores->InitHighScoreFile();
    CurShape = 0;
    CheatOn = false;
}

void DroplingMain::mnuStart_Click() {
    ResetTallies();
    LevelBlockCount = 0;
    DemoFast = false;
    DemoOn = false;
    CheatOn = false;
    // The window gives Command1 the keyboard focus once this handler returns.
    Timer1.Enabled = false;
    Timer2.Enabled = false;
    GetHighScore();
    mnuPause.Visible = true;
    ClearBoard();
    HideUsedBlocks();
    CurShape = 1;
    lbl3InARow.SetText("0");
    lbl4InARow.SetText("0");
    lblLevel.SetText("1");
    Timer1.Interval = kPlayerStartInterval;
    Timer1.Enabled = true;
    NextShape();
    // The first block's 50 points go: the score shows 0 while it falls.
    lblScore.SetText("0");
}

void DroplingMain::mnuExit_Click() {
    if (ports_.program != nullptr) ports_.program->EndProgram();
}

void DroplingMain::ClearBoard() {
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kColumns; ++col) {
            Board[col][row].Clear();
            BoardShape[col][row] = 0;
        }
    }
}

void DroplingMain::HideUsedBlocks() {
    for (std::int32_t i = 0; i <= CurShape; ++i) Shape[i].Visible = false;
}

void DroplingMain::GetHighScore() {
    if (ports_.highScores == nullptr) return;
    if (auto best = ports_.highScores->BestStoredScore()) lblHighScore.SetValue(*best);
}

}  // namespace huestack
