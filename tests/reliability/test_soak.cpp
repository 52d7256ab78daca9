// Long runs of the model: whole computer games, fast and slow, seed after
// seed, with everything the game keeps checked after every tick; and a few
// player's games of more than five thousand blocks, which take the pool far
// past the 1664 blocks the window starts with.

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "ai/placement_chooser.h"
#include "game/random_sources.h"
#include "game_checks.h"
#include "long_game_player.h"
#include "run_settings.h"
#include "tests/support/test_game.h"

namespace huestack::reliability {
namespace {

using testing::CountingPlayer;
using testing::CountingTable;
using testing::CountingWindows;
using testing::TestDialogs;
using testing::TestGame;

// A demo of slow blocks takes at most 16 ticks a block; no game of this
// model reaches a hundred thousand blocks.
constexpr std::int64_t kTickLimit = 2'000'000;

struct Figures {
    std::int64_t games = 0;
    std::int64_t blocks = 0;
    std::int64_t ticks = 0;
    std::int64_t checks = 0;
    std::int64_t longest = 0;
    std::int64_t pastPool = 0;  // games that needed more than the window's pool
    std::int64_t gameOvers = 0;
};

void Print(const char* what, const Figures& f, std::int64_t firstSeed) {
    std::printf("[figures] %s: %lld games (seeds %lld to %lld), %lld blocks, %lld ticks, "
                "%lld checks of the whole state, %lld game overs, longest game %lld blocks, "
                "%lld games past the pool of %d blocks\n",
                what, static_cast<long long>(f.games), static_cast<long long>(firstSeed),
                static_cast<long long>(firstSeed + f.games - 1), static_cast<long long>(f.blocks),
                static_cast<long long>(f.ticks), static_cast<long long>(f.checks),
                static_cast<long long>(f.gameOvers), static_cast<long long>(f.longest),
                static_cast<long long>(f.pastPool), kInitialPoolSize);
    std::fflush(stdout);
}

// How a game ended: the same seed must end the same way, fast or slow.
struct Ending {
    std::int32_t blocks = 0;
    std::string score;
    MatchTalliesType tallies;
    std::string board;
    friend bool operator==(const Ending&, const Ending&) = default;
};

// The game over's "Better luck next time..." boxes among those kept.
std::size_t BetterLuck(const TestDialogs& dialogs) {
    std::size_t count = 0;
    for (const std::string& text : dialogs.MessageTexts()) count += text == "Better luck next time...";
    return count;
}

// Plays one demo to its end; empty text when everything held throughout.
class DemoSoak {
public:
    // Every second game enters the table.
    DemoSoak() {
        table_.enters = [this](double) { return table_.entryTests % 2 == 0; };
    }

    std::string Play(std::uint64_t seed, bool fast, Figures& figures) {
        random_ = SeededRandom(seed);
        const int testsBefore = table_.entryTests;
        const int entriesBefore = table_.entries;
        // What the game asks of the boxes, the windows and the player is
        // kept for this game only.
        dialogs_.boxes.clear();
        windows_.opened.clear();
        player_.calls.clear();

        if (fast) {
            game_.StartGame(GameMode::FastDemo);
        } else {
            game_.StartGame(GameMode::SlowDemo);
        }
        if (std::string problem = Check("the demo command"); !problem.empty()) return problem;

        std::int64_t ticks = 0;
        while (game_.State().Timer2.Fires()) {
            if (++ticks > kTickLimit) return "the game did not end within " + std::to_string(kTickLimit) + " ticks";
            const std::int32_t before = game_.State().CurShape;
            game_.Timer2_Timer();
            if (std::string problem = Check("tick " + std::to_string(ticks)); !problem.empty()) return problem;
            if (game_.State().Timer1.Fires()) return "Timer1 fires during a demo";
            if (fast && game_.State().Timer2.Fires() && game_.State().CurShape != before + 1) {
                return "tick " + std::to_string(ticks) + " of a fast demo locked no block";
            }
        }

        const std::int64_t blocks = game_.State().CurShape - 1;
        if (game_.State().BlockInPlay()) return "Timer2 stopped with the block still in play";
        if (game_.State().mnuPause.Visible) return "the Pause item is shown after a demo";
        if (table_.entryTests - testsBefore != 1) return "the game over tested the score " +
                                                         std::to_string(table_.entryTests - testsBefore) + " times";
        if ((table_.entries - entriesBefore) + static_cast<int>(BetterLuck(dialogs_)) != 1 ||
            dialogs_.boxes.size() != BetterLuck(dialogs_)) {
            return "the game over stored an entry or wished better luck other than once";
        }
        if (windows_.opened != std::vector<std::string>{"High Scores", "Sub Totals"}) {
            return "the High Scores window was not shown once";
        }
        if (static_cast<std::int64_t>(player_.calls.size()) != blocks) {
            return std::to_string(player_.calls.size()) + " placings for " + std::to_string(blocks) + " blocks";
        }
        if (fast && ticks != blocks) return std::to_string(ticks) + " ticks for " + std::to_string(blocks) + " fast blocks";

        ++figures.games;
        ++figures.gameOvers;
        figures.blocks += blocks;
        figures.ticks += ticks;
        figures.longest = std::max(figures.longest, blocks);
        if (blocks > kInitialPoolSize - kFirstGameBlock) ++figures.pastPool;
        checks_ += ticks + 1;
        const GameState& ended = game_.State();
        ending_ = {ended.CurShape, ended.lblScore.Text(), ended.MatchTallies, {}};
        for (int row = 0; row < kRows; ++row) {
            for (int col = 0; col < kColumns; ++col) ending_.board += ended.TheWell().Board()[col][row].Text();
        }
        return {};
    }

    std::int64_t Checks() const { return checks_; }
    const Ending& LastEnding() const { return ending_; }

private:
    std::string Check(const std::string& after) {
        std::string problem = GameViolation(game_.State());
        return problem.empty() ? problem : "after " + after + ": " + problem;
    }

    SeededRandom random_{0};
    ComputerPlayer computer_;
    TestGame t_{random_, computer_};
    TestDialogs& dialogs_ = t_.dialogs;
    CountingWindows& windows_ = t_.windows;
    CountingTable& table_ = t_.table;
    CountingPlayer& player_ = t_.player;
    DroplingMain& game_ = t_.game;
    std::int64_t checks_ = 0;
    Ending ending_;
};

// The slow demos take seeds of their own; each is also played fast, and must
// end exactly as its fast twin, for the chooser places every block the same
// whether it then drops at once or falls row by row.
constexpr std::int64_t kSlowSeedOffset = 1'000'000;

void Soak(bool fast, std::int64_t games) {
    const std::int64_t first = Settings().firstSeed + (fast ? 0 : kSlowSeedOffset);
    DemoSoak soak;
    DemoSoak twin;
    Figures figures;
    Figures twinFigures;
    for (std::int64_t seed = first; seed < first + games; ++seed) {
        const std::string problem = soak.Play(static_cast<std::uint64_t>(seed), fast, figures);
        ASSERT_EQ(problem, "") << (fast ? "fast" : "slow") << " demo of seed " << seed;
        if (!fast) {
            ASSERT_EQ(twin.Play(static_cast<std::uint64_t>(seed), true, twinFigures), "") << "fast twin of seed " << seed;
            ASSERT_TRUE(twin.LastEnding() == soak.LastEnding()) << "seed " << seed << " ends otherwise fast than slow";
        }
    }
    figures.checks = soak.Checks();
    Print(fast ? "fast demos" : "slow demos", figures, first);
    ::testing::Test::RecordProperty("games", std::to_string(figures.games));
    ::testing::Test::RecordProperty("ticks", std::to_string(figures.ticks));
    ::testing::Test::RecordProperty("blocks", std::to_string(figures.blocks));
}

TEST(Soak, FastDemosKeepTheWholeStateInAgreementAfterEveryTick) { Soak(true, Settings().fastGames); }

TEST(Soak, SlowDemosKeepTheWholeStateInAgreementAfterEveryTick) { Soak(false, Settings().slowGames); }

// A player's game in cheat mode whose blocks the long-game player places;
// the player drops most of them and lets the rest fall tick by tick. Past the
// wanted length, cheat mode goes off and every block is dropped where it
// spawns, so the game soon ends and its game over sweeps the whole grown pool.
TEST(Soak, PlayersGamesOfThousandsOfBlocksGrowThePoolAndEndCleanly) {
    const RunSettings& settings = Settings();
    Figures figures;
    for (std::int64_t n = 0; n < settings.longGames; ++n) {
        const std::uint64_t seed = static_cast<std::uint64_t>(settings.firstSeed + n);
        SCOPED_TRACE("long game of seed " + std::to_string(seed));
        SeededRandom random(seed);
        LongGamePlayer placer(random);
        TestGame t(random, placer);
        DroplingMain& game = t.game;
        std::mt19937_64 hands(seed);

        game.StartGame(GameMode::Player);
        t.dialogs.yesNoAnswers = {true};
        game.Command1_KeyPress(kKeyCheat);
        ASSERT_TRUE(game.State().CheatOn);
        ASSERT_TRUE(game.State().Timer1.Fires()) << "the cheat question leaves the game running";
        ASSERT_EQ(GameViolation(game.State()), "");

        std::int64_t ticks = 0;
        std::int32_t seen = 0;
        while (game.State().Timer1.Fires()) {
            ASSERT_LT(ticks, kTickLimit);
            if (game.State().CurShape != seen) {
                seen = game.State().CurShape;
                if (game.State().CheatOn && seen - 1 > settings.longBlocks) game.Command1_KeyPress(kKeyCheat);
                if (!game.State().CheatOn || hands() % 10 < 7) {
                    game.Command1_KeyPress(kKeyDrop);
                    ASSERT_EQ(GameViolation(game.State()), "") << "after the drop of block " << seen;
                    ++figures.checks;
                }
            }
            game.Timer1_Timer();
            ++ticks;
            ASSERT_EQ(GameViolation(game.State()), "")
                << "after tick " << ticks << ", block " << game.State().CurShape;
            ++figures.checks;
        }

        const std::int64_t blocks = game.State().CurShape - 1;
        ASSERT_FALSE(game.State().BlockInPlay());
        EXPECT_GT(blocks, settings.longBlocks) << "the game ended before it was long enough";
        EXPECT_GT(static_cast<std::int64_t>(game.State().TheWell().Shape().size()), blocks + 1)
            << "the pool holds every block";
        EXPECT_EQ(t.table.entryTests, 1);
        EXPECT_EQ(t.windows.opened, (std::vector<std::string>{"High Scores", "Sub Totals"}));
        EXPECT_EQ(t.dialogs.Questions().size(), 1u) << "the cheat question is asked once, switching off asks nothing";
        ++figures.games;
        ++figures.gameOvers;
        figures.blocks += blocks;
        figures.ticks += ticks;
        figures.longest = std::max(figures.longest, blocks);
        if (blocks > kInitialPoolSize - kFirstGameBlock) ++figures.pastPool;
    }
    Print("long player's games", figures, settings.firstSeed);
}

}  // namespace
}  // namespace huestack::reliability
