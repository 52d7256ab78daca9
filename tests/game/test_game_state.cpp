// The game's state is everything the game carries from one event to the
// next: a moment kept and put back plays on exactly as it did the first
// time.

#include <gtest/gtest.h>

#include <array>

#include "game/dropling_main.h"
#include "game/random_sources.h"
#include "tests/support/test_game.h"

namespace huestack::testing {
namespace {

// A player's game driven by ticks and keys in a fixed pattern: moves both
// ways, drops, a pause and its resumption.
void PlayOn(DroplingMain& game, int steps) {
    constexpr std::array<int, 7> kKeys = {kKeyLeft,  kKeyDrop,  kKeyRight, kKeyRight,
                                          kKeySpace, kKeyPause, kKeyPause};
    for (int step = 0; step < steps && game.BlockInPlay(); ++step) {
        game.Command1_KeyPress(kKeys[static_cast<std::size_t>(step) % kKeys.size()]);
        game.Timer1_Timer();
    }
}

TEST(GameState, AMomentPutBackPlaysOnAsTheFirstTime) {
    SeededRandom random(17);
    TestGame t(random);
    DroplingMain& game = t.game;
    game.mnuStart_Click();
    PlayOn(game, 60);
    ASSERT_TRUE(game.BlockInPlay());

    const GameState kept = game.State();
    const SeededRandom keptRandom = random;
    EXPECT_TRUE(kept == game.State());
    // On to its game over: locks, a removed run, the blocks parked.
    PlayOn(game, 1000);
    ASSERT_FALSE(game.BlockInPlay());
    const GameState first = game.State();

    game.State() = kept;
    random = keptRandom;
    EXPECT_TRUE(game.State() == kept);
    PlayOn(game, 1000);
    EXPECT_TRUE(game.State() == first);
}

}  // namespace
}  // namespace huestack::testing
