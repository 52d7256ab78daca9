// The game's clock: the spawn, the landing test, the fall tick and game over.

#include <algorithm>

#include "game/dropling_main.h"

namespace huestack {

namespace {

int WholePart(double r, int scale) {
    // Draws are in [0, 1); the clamp keeps a source that returns 1.0 in range.
    return std::clamp(static_cast<int>(r * scale), 0, scale - 1);
}

}  // namespace

void DroplingMain::NextShape() {
    ++CurShape;
    if (Timer1.Interval > 1) --Timer1.Interval;
    if (++LevelBlockCount == kBlocksPerLevel) {
        lblLevel.Add(1);
        LevelBlockCount = 0;
    }

    random_->Reseed();
    const int left = WholePart(random_->Draw(), kColumns) * kCellWidth;
    random_->Reseed();
    CurColorIndex = WholePart(random_->Draw(), kColourCount) + 1;
    CurColor = kBlockColours[CurColorIndex];
    well_.Spawn(CurShape, left, CurColor);

    lblScore.Add(kPoints.Block);

    if (DemoOn) placement_->Demo(*this);
    if (CheatOn) placement_->Demo(*this);
}

void DroplingMain::Timer1_Timer() { FallTick(Timer1); }
void DroplingMain::Timer2_Timer() { FallTick(Timer2); }

void DroplingMain::FallTick(TimerState& driving) {
    // A tick that arrives with no game under way (none can, as the timers are
    // stopped at game over) must not wake the parked block.
    if (!BlockInPlay()) return;
    if (NextLineOk()) {
        const Block& block = FallingBlock();
        MoveFallingBlock(block.Left, block.Top + kCellHeight);
        return;
    }
    if (CurRow == 1) {
        GameOver(driving);
        return;
    }
    LockFallingBlock();
}

void DroplingMain::LockFallingBlock() {
    well_.Land(CurShape);

    for (int pass = 0; pass < kMatchPassesPerLanding; ++pass) {
        Check4Matches();
        if (!lastPassChanged_) break;  // the remaining passes would change nothing
    }
    NextShape();
}

void DroplingMain::GameOver(TimerState& driving) {
    // Every block of the game goes up out of the well at once.
    well_.ParkBlocks(CurShape);
    driving.Enabled = false;

    const double score = lblScore.Value();
    if (highScores_->NewHighScore(score)) {
        highScores_->UpdateHighScore(DemoOn, score, lblLevel.Value());
    } else {
        dialogs_->ShowMessage("Better luck next time...", "Game Over");
    }
    mnuPause.Visible = false;
    windows_->ShowHighScores();
    windows_->ShowSubTotals();
}

}  // namespace huestack
