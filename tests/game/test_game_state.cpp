// The game's state is everything the game carries from one event to the
// next: a moment kept and put back plays on exactly as it did the first
// time.

#include <gtest/gtest.h>

#include <array>
#include <concepts>
#include <type_traits>
#include <utility>

#include "game/dropling_main.h"
#include "game/random_sources.h"
#include "tests/support/test_game.h"

namespace huestack::testing {
namespace {

// Two games compare alike only in what they hold, so the game itself has no
// ==: its state has. And a game's well is only ever read from outside it.
static_assert(!std::equality_comparable<DroplingMain>);
static_assert(std::equality_comparable<GameState>);
static_assert(std::is_same_v<decltype(std::declval<GameState&>().TheWell()), const Well&>);

// A player's game driven by ticks and keys in a fixed pattern: moves both
// ways, drops, a pause and its resumption.
void PlayOn(DroplingMain& game, int steps) {
    constexpr std::array<int, 7> kKeys = {kKeyLeft,  kKeyDrop,  kKeyRight, kKeyRight,
                                          kKeySpace, kKeyPause, kKeyPause};
    for (int step = 0; step < steps && game.State().BlockInPlay(); ++step) {
        game.Command1_KeyPress(kKeys[static_cast<std::size_t>(step) % kKeys.size()]);
        game.Timer1_Timer();
    }
}

TEST(GameState, AMomentPutBackPlaysOnAsTheFirstTime) {
    SeededRandom random(17);
    TestGame t(random);
    DroplingMain& game = t.game;
    game.StartGame(GameMode::Player);
    PlayOn(game, 60);
    ASSERT_TRUE(game.State().BlockInPlay());

    const GameState kept = game.State();
    const SeededRandom keptRandom = random;
    EXPECT_TRUE(kept == game.State());
    // On to its game over: locks, a removed run, the blocks parked.
    PlayOn(game, 1000);
    ASSERT_FALSE(game.State().BlockInPlay());
    const GameState first = game.State();

    game.Restore(kept);
    random = keptRandom;
    EXPECT_TRUE(game.State() == kept);
    PlayOn(game, 1000);
    EXPECT_TRUE(game.State() == first);
}

}  // namespace
}  // namespace huestack::testing
