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

    ports_.random.Reseed();
    const int left = WholePart(ports_.random.Draw(), kColumns) * kCellWidth;
    ports_.random.Reseed();
    CurColorIndex = WholePart(ports_.random.Draw(), kColourCount) + 1;
    CurColor = kBlockColours[CurColorIndex];
    TheWell().Spawn(CurShape, left, CurColor);

    lblScore.Add(kPoints.Block);

    if (DemoOn) Demo();
    if (CheatOn) Demo();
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
    TheWell().Land(CurShape);

    for (int pass = 0; pass < kMatchPassesPerLanding; ++pass) {
        // A pass that changed nothing leaves the well as it found it, so the
        // passes after it would find the same nothing.
        if (!MatchPass()) break;
    }
    NextShape();
}

void DroplingMain::GameOver(TimerState& driving) {
    // Every block of the game goes up out of the well at once.
    TheWell().ParkBlocks(CurShape);
    driving.Enabled = false;

    const double score = lblScore.Value();
    if (ports_.highScores.NewHighScore(score)) {
        ports_.highScores.UpdateHighScore(DemoOn, score, lblLevel.Value());
    } else {
        ports_.dialogs.ShowMessage("Better luck next time...", "Game Over");
    }
    mnuPause.Visible = false;
    ports_.windows.ShowHighScores();
    ports_.windows.ShowSubTotals();
}

}  // namespace huestack
