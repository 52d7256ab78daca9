// The game's clock: the spawn, the landing test, the fall tick and game over.

#include <algorithm>
#include <charconv>
#include <string_view>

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
    if (CurShape >= static_cast<std::int32_t>(Shape.size())) {
        // A long game outgrows the window's pool; the pool grows with it.
        Shape.resize(Shape.size() * 2);
    }
    if (Timer1.Interval > 1) --Timer1.Interval;
    if (++LevelBlockCount == kBlocksPerLevel) {
        lblLevel.Add(1);
        LevelBlockCount = 0;
    }

    Block& block = Shape[CurShape];
    ports_.random->Reseed();
    block.Left = WholePart(ports_.random->Draw(), kColumns) * kCellWidth;
    block.Top = 0;
    ports_.random->Reseed();
    CurColorIndex = WholePart(ports_.random->Draw(), kColourCount) + 1;
    CurColor = kBlockColours[CurColorIndex];

    block.FillColor = CurColor;
    block.BorderColor = kMenuColour;
    block.BorderStyle = kBorderSolid;
    block.BorderWidth = 4;
    // Last, so that the block appears already in place and coloured.
    block.Visible = true;

    lblScore.Add(50);

    if (DemoOn && ports_.placement != nullptr) ports_.placement->Demo(*this);
    if (CheatOn && ports_.placement != nullptr) ports_.placement->Demo(*this);
}

void DroplingMain::Timer1_Timer() { FallTick(Timer1); }
void DroplingMain::Timer2_Timer() { FallTick(Timer2); }

void DroplingMain::FallTick(TimerState& driving) {
    // A tick that arrives with no game under way (none can, as the timers are
    // stopped at game over) must not wake the parked block.
    if (!BlockInPlay()) return;
    if (NextLineOk()) {
        Shape[CurShape].Top += kCellHeight;
        return;
    }
    if (CurRow == 1) {
        GameOver(driving);
        return;
    }
    LockFallingBlock();
}

void DroplingMain::LockFallingBlock() {
    const int row = CurRow - 1;
    const ColorValue fill = Shape[CurShape].FillColor;
    // The falling block always carries one of the six colours.
    const auto* found = std::find(kBlockColours.begin() + 1, kBlockColours.end(), fill);
    if (found != kBlockColours.end()) {
        Board[CurCol][row].Assign(kBlockColourTexts[found - kBlockColours.begin()]);
    } else {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, fill).ptr;
        Board[CurCol][row].Assign(std::string_view(digits, static_cast<std::size_t>(end - digits)));
    }
    BoardShape[CurCol][row] = CurShape;

    for (int pass = 0; pass < kMatchPassesPerLanding; ++pass) {
        Check4Matches();
        if (!lastPassChanged_) break;  // the remaining passes would change nothing
    }
    NextShape();
}

void DroplingMain::GameOver(TimerState& driving) {
    // Every block of the game goes up out of the well at once. Tops are whole
    // rows and never above the parking row, so each block simply ends there.
    for (std::int32_t i = 0; i <= CurShape; ++i) {
        Block& block = Shape[i];
        if (block.Top != kParkedTop) {
            block.FillColor = kCyan;
            block.Top = kParkedTop;
        }
    }
    driving.Enabled = false;

    const double score = lblScore.Value();
    if (ports_.highScores != nullptr && ports_.highScores->NewHighScore(score)) {
        ports_.highScores->UpdateHighScore(DemoOn, score, lblLevel.Value());
    } else if (ports_.dialogs != nullptr) {
        ports_.dialogs->ShowMessage("Better luck next time...", "Game Over");
    }
    mnuPause.Visible = false;
    if (ports_.windows != nullptr) {
        ports_.windows->ShowHighScores();
        ports_.windows->ShowSubTotals();
    }
}

}  // namespace huestack
