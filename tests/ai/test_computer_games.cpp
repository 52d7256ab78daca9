// Whole computer games from many seeds, with the model's bookkeeping checked
// after every tick.

#include <gtest/gtest.h>

#include "ai/placement_chooser.h"
#include "game/random_sources.h"
#include "model_invariants.h"
#include "tests/support/test_game.h"

namespace huestack::ai_testing {
namespace {

// Far more ticks than any game of slow blocks could take before the pool's
// first few thousand blocks run out.
constexpr std::int64_t kTickLimit = 2'000'000;

// One way of running the demo, with the number of seeds to play; the name also ends up in the
// test's own name.
struct Kind {
    const char* name;
    bool fast;
    int games;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }

class ComputerGames : public ::testing::TestWithParam<Kind> {};

TEST_P(ComputerGames, KeepBoardAndPoolInAgreementAndEnd) {
    const Kind kind = GetParam();
    SeededRandom random(0);
    ComputerPlayer computer;
    testing::TestGame t(random, computer);
    DroplingMain& game = t.game;
    testing::CountingPlayer& player = t.player;
    std::int64_t blocks = 0;

    for (int seed = 1; seed <= kind.games; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Assigned to the same object that the game was built with, so one TestGame serves for all
        // seeds and each game can be repeated from its seed alone.
        random = SeededRandom(static_cast<std::uint64_t>(seed));
        // The calls are counted per game below, so those of the previous seed must go first.
        player.calls.clear();
        if (kind.fast) {
            game.StartGame(GameMode::FastDemo);
        } else {
            game.StartGame(GameMode::SlowDemo);
        }
        ASSERT_EQ(ModelInvariantViolation(game.State()), "") << "after the demo command";

        std::int64_t ticks = 0;
        while (game.State().Timer2.Enabled && ticks < kTickLimit) {
            const std::int32_t before = game.State().CurShape;
            game.Timer2_Timer();
            ++ticks;
            ASSERT_EQ(ModelInvariantViolation(game.State()), "") << "after tick " << ticks;
            // A fast tick takes one block all the way down and spawns the next. The tick that ends
            // the game is left out, since it need not bring a new block.
            if (kind.fast && game.State().Timer2.Enabled) {
                ASSERT_EQ(game.State().CurShape, before + 1) << "tick " << ticks << " locked no block";
            }
        }
        // Tells a finished game from one that merely ran into kTickLimit.
        ASSERT_FALSE(game.State().Timer2.Enabled) << "the game did not end";
        ASSERT_FALSE(game.State().BlockInPlay());
        // Numbering starts at 2 for the first falling block, so a game that ends with CurShape at
        // 40 has placed 39.
        ASSERT_EQ(player.calls.size(), static_cast<std::size_t>(game.State().CurShape - 1))
            << "every block placed exactly once";
        if (kind.fast) {
            // With one block per tick, the ticks must equal the blocks placed, the last tick
            // included.
            EXPECT_EQ(ticks, game.State().CurShape - 1);
        }
        blocks += game.State().CurShape - 1;
    }
    RecordProperty("blocks", std::to_string(blocks));
}

// The generator's text becomes the last part of each test's name, so names must be unique and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(ManySeeds, ComputerGames,
                         ::testing::Values(Kind{"Fast", true, 300}, Kind{"Slow", false, 300}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace huestack::ai_testing
