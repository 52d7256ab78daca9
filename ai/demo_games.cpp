/*
 * Two menu handlers that each start a game through StartGame, differing only in mode.
 */
#include "ai/demo_games.h"

namespace huestack {

void mnuFastDemo_Click(DroplingMain& game) { game.StartGame(GameMode::FastDemo); }
void mnuSlowDemo_Click(DroplingMain& game) { game.StartGame(GameMode::SlowDemo); }

}  // namespace huestack
