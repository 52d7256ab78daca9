// The model's costs: a block of a fast and of a slow computer game, a
// landing early and late in a very long game, one match pass, the collapse,
// the spawn and the chooser.
//
// Timings that need the game put back between calls (a pass that removes
// runs changes the board) use manual timing around the call alone; the
// pair of clock reads that costs is measured by ClockReadPair.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "bench/bench_games.h"

namespace huestack::bench {
namespace {

// --- Whole computer games ---------------------------------------------

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const std::size_t k = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
    return values[k];
}

// Plays the games from seeds 1.. one after another in one game object, as
// huestack-sim does, timing each whole game (game over included); reports
// the median, the 90th percentile and the mean cost of a block over games.
void ComputerGames(benchmark::State& state, bool fast) {
    const int games = static_cast<int>(state.range(0));
    std::vector<double> nsPerBlock;
    std::int64_t blocks = 0;
    std::int64_t ticks = 0;
    double seconds = 0;
    for (auto _ : state) {
        ComputerGame g;
        nsPerBlock.clear();
        for (int seed = 1; seed <= games; ++seed) {
            g.random = SeededRandom(static_cast<std::uint64_t>(seed));
            const auto start = Clock::now();
            if (fast) {
                g.game.StartGame(GameMode::FastDemo);
            } else {
                g.game.StartGame(GameMode::SlowDemo);
            }
            std::int64_t gameTicks = 0;
            while (g.game.State().Timer2.Enabled) {
                g.game.Timer2_Timer();
                ++gameTicks;
            }
            const double s = SecondsSince(start);
            const std::int64_t gameBlocks = g.game.State().CurShape - 1;
            nsPerBlock.push_back(s * 1e9 / static_cast<double>(gameBlocks));
            blocks += gameBlocks;
            ticks += gameTicks;
            seconds += s;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["games"] = games;
    state.counters["blocks_per_game"] = static_cast<double>(blocks) / games / state.iterations();
    state.counters["ticks_per_block"] = static_cast<double>(ticks) / static_cast<double>(blocks);
    state.counters["ns_per_block_median"] = Percentile(nsPerBlock, 0.5);
    state.counters["ns_per_block_p90"] = Percentile(nsPerBlock, 0.9);
    state.counters["ns_per_block_mean"] = seconds * 1e9 / static_cast<double>(blocks);
    state.counters["blocks_per_second"] = static_cast<double>(blocks) / seconds;
}

void BM_FastDemoBlock(benchmark::State& state) { ComputerGames(state, true); }
void BM_SlowDemoBlock(benchmark::State& state) { ComputerGames(state, false); }
BENCHMARK(BM_FastDemoBlock)->Arg(3000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SlowDemoBlock)->Arg(3000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// --- A landing early and late in a very long game ----------------------

// The same computer games (seeds 1, 2, ...) played from a well that has
// seen range(0) blocks already: 0 for a fresh game, 20000 for the end of a
// very long one whose pool has grown from 1664 to 26624 blocks. Each
// iteration is one whole game from that point; game over, which sweeps
// every block of the game by the rules, is left out of the time, so the
// figure is the cost of the landings alone. Every tick of a fast demo locks
// one block, so a tick is a landing.
void BM_LandingAfter(benchmark::State& state) {
    ComputerGame aged;
    AgeIntoFastDemo(aged, static_cast<int>(state.range(0)));
    ComputerGame g;
    std::uint64_t seed = 0;
    std::int64_t landings = 0;
    for (auto _ : state) {
        g.PutAt(aged);
        g.random = SeededRandom(++seed);
        const auto start = Clock::now();
        std::int64_t n = 0;
        while (!NextTickEndsGame(g.game)) {
            g.game.Timer2_Timer();
            ++n;
        }
        state.SetIterationTime(SecondsSince(start));
        landings += n;
        g.game.Timer2_Timer();  // game over, untimed
    }
    state.counters["pool"] = static_cast<double>(aged.game.State().TheWell().Shape().size());
    state.counters["first_block"] = aged.game.State().CurShape;
    state.counters["landings_per_game"] =
        static_cast<double>(landings) / static_cast<double>(state.iterations());
    state.counters["ns_per_landing"] = benchmark::Counter(
        static_cast<double>(landings), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LandingAfter)->Arg(0)->Arg(20000)->Iterations(400)->UseManualTime()->Unit(benchmark::kMicrosecond);

// --- Boards ----------------------------------------------------------------

// A game of its own for a board, its pool cut down to the blocks the board
// names (renumbered from 2), so that many fit in the cache together as one
// game does in play. The falling block is the last of the pool; when it is
// part of the board (a board caught at a lock) the board already names it.
std::unique_ptr<ComputerGame> CompactGame(const Snapshot& s) {
    auto g = std::make_unique<ComputerGame>();
    DroplingMain& game = g->game;
    std::map<std::int32_t, std::int32_t> renumber;
    std::int32_t next = kFirstGameBlock;
    std::vector<Block> pool(kFirstGameBlock);
    Well::CellBlocks entries{};
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            if (s.Board[c][r].IsEmpty()) continue;
            const std::int32_t index = s.BoardShape[c][r];
            if (index == s.CurShape) continue;  // numbered last, below
            renumber[index] = next++;
            pool.push_back(s.BlockAt(index));
            entries[c][r] = renumber[index];
        }
    }
    pool.push_back(s.falling);
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            if (!s.Board[c][r].IsEmpty() && s.BoardShape[c][r] == s.CurShape) entries[c][r] = next;
        }
    }
    pool.shrink_to_fit();
    GameState moment = game.State();
    moment.PutWell(Well::FromParts(s.Board, entries, std::move(pool)));
    moment.CurShape = next;
    moment.CurColor = s.falling.FillColor;
    moment.DemoOn = true;
    moment.DemoFast = true;
    game.Restore(moment);
    return g;
}

std::vector<std::unique_ptr<ComputerGame>> CompactGames(const std::vector<Snapshot>& shots,
                                                        std::size_t limit) {
    std::vector<std::unique_ptr<ComputerGame>> games;
    for (const Snapshot& s : shots) {
        if (games.size() == limit) break;
        games.push_back(CompactGame(s));
    }
    return games;
}

bool FirstPassRemoves(const Snapshot& s) {
    auto g = CompactGame(s);
    g->game.Check4Matches();
    return g->game.State().lbl3InARow.Value() + g->game.State().lbl4InARow.Value() > 0;
}

// Locks caught in the first 60 fast demos, split by whether the landing's
// first match pass removes a run.
struct LockSamples {
    std::vector<Snapshot> quiet;
    std::vector<Snapshot> busy;
};

const LockSamples& Locks() {
    static const LockSamples samples = [] {
        LockSamples s;
        for (Snapshot& shot : SampleLockedBoards(60, 3)) {
            (FirstPassRemoves(shot) ? s.busy : s.quiet).push_back(std::move(shot));
        }
        return s;
    }();
    return samples;
}

// A block's colour by the board's letters, for the drawn wells below.
ColorValue Letter(char ch) {
    switch (ch) {
    case 'B': return kBlue;
    case 'G': return kGreen;
    case 'K': return kBlack;
    case 'Y': return kYellow;
    case 'R': return kRed;
    default: return kWhite;
    }
}

// A well drawn as text, a row a string from the top, '.' for empty.
Snapshot Drawn(const std::array<const char*, kRows>& rows) {
    Snapshot s;
    std::int32_t index = kFirstGameBlock;
    for (int r = kRows - 1; r >= 0; --r) {
        for (int c = 0; c < kColumns; ++c) {
            s.BoardShape[c][r] = 0;
            if (rows[r][c] == '.') continue;
            const ColorValue colour = Letter(rows[r][c]);
            s.Board[c][r].Assign(std::to_string(colour));
            s.BoardShape[c][r] = index;
            s.blocks.push_back({index, Block{c * kCellWidth, r * kCellHeight, colour, kMenuColour,
                                             kBorderSolid, 4, true}});
            ++index;
        }
    }
    s.CurShape = index;
    s.falling = Block{0, 0, kRed, kMenuColour, kBorderSolid, 4, true};
    return s;
}

// Fifteen rows with no run of three anywhere: colour (c + 3r) mod 6.
const Snapshot& FullWellWithoutRuns() {
    static const Snapshot s = Drawn({"....", "BGKY", "YRWB", "BGKY", "YRWB", "BGKY", "YRWB",
                                     "BGKY", "YRWB", "BGKY", "YRWB", "BGKY", "YRWB", "BGKY",
                                     "YRWB", "BGKY"});
    return s;
}

// Fifteen rows of one colour: the busiest pass there is.
const Snapshot& FullWellOfOneColour() {
    static const Snapshot s = Drawn({"....", "RRRR", "RRRR", "RRRR", "RRRR", "RRRR", "RRRR",
                                     "RRRR", "RRRR", "RRRR", "RRRR", "RRRR", "RRRR", "RRRR",
                                     "RRRR", "RRRR"});
    return s;
}

// Four rows at the top over twelve empty ones: the longest settling, ten
// sweeps in one collapse.
const Snapshot& StackOverTwelveEmptyRows() {
    static const Snapshot s = Drawn({"BGKY", "YRWB", "BGKY", "YRWB", "....", "....", "....",
                                     "....", "....", "....", "....", "....", "....", "....",
                                     "....", "...."});
    return s;
}

// Runs `call` on a fresh copy of each game in turn, timing the call alone.
template <typename Call>
void TimedOnCopies(benchmark::State& state,
                   const std::vector<std::unique_ptr<ComputerGame>>& masters, Call call) {
    ComputerGame work;
    std::size_t k = 0;
    for (auto _ : state) {
        work.PutAt(*masters[k]);
        if (++k == masters.size()) k = 0;
        const auto start = Clock::now();
        call(work.game);
        state.SetIterationTime(SecondsSince(start));
    }
    state.counters["boards"] = static_cast<double>(masters.size());
}

// --- One match pass --------------------------------------------------------

// The first pass of a landing that completes no run: most landings. Such a
// pass changes nothing, so the same games serve every round.
void BM_MatchPass_Quiet_Typical(benchmark::State& state) {
    auto games = CompactGames(Locks().quiet, 128);
    std::size_t k = 0;
    for (auto _ : state) {
        games[k]->game.Check4Matches();
        if (++k == games.size()) k = 0;
    }
    state.counters["boards"] = static_cast<double>(games.size());
}
BENCHMARK(BM_MatchPass_Quiet_Typical);

void BM_MatchPass_Quiet_FullWell(benchmark::State& state) {
    auto g = CompactGame(FullWellWithoutRuns());
    for (auto _ : state) g->game.Check4Matches();
}
BENCHMARK(BM_MatchPass_Quiet_FullWell);

// The first pass of a landing that completes a run: removal, scoring,
// settling and parking.
void BM_MatchPass_Busy_Typical(benchmark::State& state) {
    TimedOnCopies(state, CompactGames(Locks().busy, 128),
                  [](DroplingMain& game) { game.Check4Matches(); });
}
BENCHMARK(BM_MatchPass_Busy_Typical)->UseManualTime();

void BM_MatchPass_Busy_OneColourWell(benchmark::State& state) {
    std::vector<std::unique_ptr<ComputerGame>> one;
    one.push_back(CompactGame(FullWellOfOneColour()));
    TimedOnCopies(state, one, [](DroplingMain& game) { game.Check4Matches(); });
}
BENCHMARK(BM_MatchPass_Busy_OneColourWell)->UseManualTime();

// --- The collapse ----------------------------------------------------------

// Typical wells with three cells taken out low in the well, as a removed
// run leaves them, with everything above to settle.
void BM_Collapse_Typical(benchmark::State& state) {
    std::vector<std::unique_ptr<ComputerGame>> games = CompactGames(Locks().quiet, 128);
    SeededRandom pick(7);
    for (auto& g : games) {
        DroplingMain& game = g->game;
        const Well& well = game.State().TheWell();
        Well::Cells board = well.Board();
        for (int taken = 0, tries = 0; taken < 3 && tries < 200; ++tries) {
            const int c = static_cast<int>(pick.Draw() * kColumns);
            const int r = kRows - 1 - static_cast<int>(pick.Draw() * 6);
            if (board[c][r].IsEmpty()) continue;
            board[c][r].Clear();
            ++taken;
        }
        GameState moment = game.State();
        moment.PutWell(Well::FromParts(board, well.BoardShape(), well.Shape()));
        game.Restore(moment);
    }
    TimedOnCopies(state, games, [](DroplingMain& game) { game.DropEverything(); });
}
BENCHMARK(BM_Collapse_Typical)->UseManualTime();

void BM_Collapse_TwelveRowGap(benchmark::State& state) {
    std::vector<std::unique_ptr<ComputerGame>> one;
    one.push_back(CompactGame(StackOverTwelveEmptyRows()));
    TimedOnCopies(state, one, [](DroplingMain& game) { game.DropEverything(); });
}
BENCHMARK(BM_Collapse_TwelveRowGap)->UseManualTime();

// --- The spawn ---------------------------------------------------------------

// A player's spawn: no chooser. The game is taken back to its first block
// now and then, so the pool does not grow through the run.
void BM_Spawn(benchmark::State& state) {
    ComputerGame g;
    g.game.StartGame(GameMode::Player);
    GameState back = g.game.State();
    back.CurShape = 1;
    for (auto _ : state) {
        g.game.NextShape();
        if (g.game.State().CurShape == 1000) {
            state.PauseTiming();
            g.game.Restore(back);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_Spawn);

// --- The chooser ---------------------------------------------------------------

// Wells as the chooser finds them, caught at every fifth spawn of the first
// 60 fast demos: the falling block in row 0, the well settled.
class SpawnRecorder final : public PlacementPort {
public:
    explicit SpawnRecorder(std::vector<Snapshot>& out) : out_(out) {}
    int ChooseColumn(const Well& well, const Block& falling) override {
        if (++spawns_ % 5 == 0) {
            out_.push_back(CatchSpawn(well, falling, testing::PoolIndexOf(well, falling)));
        }
        return player_.ChooseColumn(well, falling);
    }

private:
    std::vector<Snapshot>& out_;
    ComputerPlayer player_;
    int spawns_ = 0;
};

const std::vector<Snapshot>& Spawns() {
    static const std::vector<Snapshot> shots = [] {
        std::vector<Snapshot> s;
        for (int seed = 1; seed <= 60; ++seed) {
            SeededRandom random(static_cast<std::uint64_t>(seed));
            SpawnRecorder recorder(s);
            HeadlessGame headless(random, recorder);
            DroplingMain& game = headless.game;
            game.StartGame(GameMode::FastDemo);
            while (game.State().Timer2.Enabled) game.Timer2_Timer();
        }
        return s;
    }();
    return shots;
}

void BM_Chooser(benchmark::State& state) {
    auto games = CompactGames(Spawns(), 128);
    std::size_t k = 0;
    for (auto _ : state) {
        const DroplingMain& game = games[k]->game;
        benchmark::DoNotOptimize(ChoosePlacement(game.State().TheWell(), game.State().FallingBlock()));
        if (++k == games.size()) k = 0;
    }
    state.counters["boards"] = static_cast<double>(games.size());
}
BENCHMARK(BM_Chooser);

// --- What manual timing itself costs ------------------------------------------

void BM_ClockReadPair(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(SecondsSince(start));
    }
}
BENCHMARK(BM_ClockReadPair);

}  // namespace
}  // namespace huestack::bench

BENCHMARK_MAIN();
