// The keys that reach Command1, and the Pause menu command.

#include "game/dropling_main.h"

namespace huestack {

void DroplingMain::Command1_KeyPress(int keyAscii) {
    switch (keyAscii) {
    case kKeyPause:
        mnuPause_Click();
        break;
    case kKeyRight:
        MoveSideways(+1);
        break;
    case kKeyLeft:
        MoveSideways(-1);
        break;
    case kKeyDrop:
    case kKeySpace:
        Drop();
        break;
    case kKeyEscape:
        mnuExit_Click();
        break;
    case kKeyCheat:
        AskToCheat();
        break;
    default:
        break;
    }
}

void DroplingMain::mnuPause_Click() {
    // Pausing means something only in the player's own game; elsewhere it
    // would start Timer1 on a demo's block or on a parked one.
    if (!state_.InPlayersGame()) return;
    state_.Timer1.Enabled = !state_.Timer1.Enabled;
}

void DroplingMain::MoveSideways(int step) {
    // The block of any game under way can be steered, a demo's included;
    // before the first game and after game over there is none.
    if (!state_.BlockInPlay()) return;
    const Block& block = state_.FallingBlock();
    state_.CurCol = (block.Left + step * kCellWidth) / kCellWidth;
    state_.CurRow = block.Top / kCellHeight;
    const bool wallInTheWay = step > 0 ? block.Left >= kRightmostLeft : block.Left <= 0;
    if (!wallInTheWay && state_.TheWell().CellEmpty(state_.CurCol, state_.CurRow)) {
        MoveFallingBlock(block.Left + step * kCellWidth, block.Top);
    }
}

void DroplingMain::Drop() {
    if (!state_.BlockInPlay()) return;
    // The block comes to rest but is not locked: the next tick does that, and
    // until then it may still slide into a free cell beside it.
    DropFallingBlock();
}

void DroplingMain::DropFallingBlock() {
    while (NextLineOk()) {
        const Block& block = state_.FallingBlock();
        MoveFallingBlock(block.Left, block.Top + kCellHeight);
    }
}

void DroplingMain::AskToCheat() {
    // Only in the player's own game: a demo refuses the key.
    if (!state_.InPlayersGame()) return;
    if (state_.CheatOn) {
        state_.CheatOn = false;
        return;
    }
    state_.Timer1.Enabled = false;
    const bool yes = ports_.dialogs.AskYesNo("Would you like to cheat?", "Huestack Cheater");
    // The game goes on after the question, a paused one too.
    state_.Timer1.Enabled = true;
    if (yes) state_.CheatOn = true;
}

}  // namespace huestack
