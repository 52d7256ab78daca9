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
    ++state_.CurShape;
    if (state_.Timer1.Interval > 1) --state_.Timer1.Interval;
    if (++state_.LevelBlockCount == kBlocksPerLevel) {
        state_.lblLevel.Add(1);
        state_.LevelBlockCount = 0;
    }

    ports_.random.Reseed();
    const int left = WholePart(ports_.random.Draw(), kColumns) * kCellWidth;
    ports_.random.Reseed();
    state_.CurColorIndex = WholePart(ports_.random.Draw(), kColourCount) + 1;
    state_.CurColor = kBlockColours[state_.CurColorIndex];
    OwnWell().Spawn(state_.CurShape, left, state_.CurColor);

    state_.lblScore.Add(kPoints.Block);

    if (state_.DemoOn) Demo();
    if (state_.CheatOn) Demo();
}

void DroplingMain::Timer1_Timer() { FallTick(state_.Timer1); }
void DroplingMain::Timer2_Timer() { FallTick(state_.Timer2); }

void DroplingMain::FallTick(TimerState& driving) {
    // A tick that arrives with no game under way (none can, as the timers are
    // stopped at game over) must not wake the parked block.
    if (!state_.BlockInPlay()) return;
    if (NextLineOk()) {
        const Block& block = state_.FallingBlock();
        MoveFallingBlock(block.Left, block.Top + kCellHeight);
        return;
    }
    if (state_.CurRow == 1) {
        GameOver(driving);
        return;
    }
    LockFallingBlock();
}

void DroplingMain::LockFallingBlock() {
    OwnWell().Land(state_.CurShape);

    for (int pass = 0; pass < kMatchPassesPerLanding; ++pass) {
        // A pass that changed nothing leaves the well as it found it, so the
        // passes after it would find the same nothing.
        if (!MatchPass()) break;
    }
    NextShape();
}

void DroplingMain::GameOver(TimerState& driving) {
    // Every block of the game goes up out of the well at once.
    OwnWell().ParkBlocks(state_.CurShape);
    driving.Enabled = false;

    const double score = state_.lblScore.Value();
    if (ports_.highScores.NewHighScore(score)) {
        ports_.highScores.UpdateHighScore(state_.DemoOn, score, state_.lblLevel.Value());
    } else {
        ports_.dialogs.ShowMessage("Better luck next time...", "Game Over");
    }
    state_.mnuPause.Visible = false;
    ports_.windows.ShowHighScores();
    ports_.windows.ShowSubTotals();
}

}  // namespace huestack
