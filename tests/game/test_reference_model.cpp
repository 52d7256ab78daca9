// The landing as the rules tell it, step by step and with no short cuts:
// always five match passes, every scan over every position, always ten
// settling sweeps, and the parking step visiting every block from 0 to
// CurShape. It is applied to a copy of the game's state before each tick and
// the result compared, whole, with the state the game itself arrived at. The
// game may skip work that changes nothing; this shows that it changes nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/dropling_main.h"
#include "game/random_sources.h"
#include "tests/support/scripted_spawns.h"
#include "tests/support/test_game.h"

namespace huestack::testing {
namespace {

// What the landings checked so far have gone through, so that a test can
// say it saw the rare paths: chains of removals, settlings cut short.
struct Coverage {
    long landings = 0;
    long removingPasses[6] = {};  // landings by how many of their passes removed a run
    long tenthSweepsThatMoved = 0;  // landings with a settling cut short

    std::string Describe() const {
        std::ostringstream out;
        out << landings << " landings; by passes that removed a run, 0 to 5:";
        for (long n : removingPasses) out << " " << n;
        out << "; " << tenthSweepsThatMoved << " with a settling cut short at ten sweeps";
        return out.str();
    }
};
Coverage coverage;

// --- The rules, literally -------------------------------------------------

// The well as the rules keep it: three plain arrays that the steps below
// change cell by cell, copied from the game's well before each tick.
struct RulesWell {
    Well::Cells Board;
    Well::CellBlocks BoardShape;
    std::vector<Block> Shape;

    static RulesWell Of(const Well& well) { return {well.Board(), well.BoardShape(), well.Shape()}; }
    Well AsWell() const { return Well::FromParts(Board, BoardShape, Shape); }
    friend bool operator==(const RulesWell&, const RulesWell&) = default;
};

bool TrimmedEmpty(const CellText& cell) {
    return cell.Text().find_first_not_of(' ') == std::string_view::npos;
}

bool SameText(const CellText& a, const CellText& b) { return a.Text() == b.Text(); }

void WriteText(CellText& cell, std::string_view text) {
    std::string padded(text.substr(0, 10));
    padded.resize(10, ' ');
    cell.Assign(padded);
}

int RoundHalfEven(double x) { return static_cast<int>(std::nearbyint(x)); }

struct Cell {
    int col;
    int row;
};

// One scan: its cells for a value of i and a column c (the vertical scans
// only), i from `from` down to `to`.
struct ReferenceScan {
    int cells;
    Cell (*cell)(int k, int i, int c);
    int from;
    int to;
    bool everyColumn;
    double points;
    bool four;
    RunKind tally;
};

const ReferenceScan kReferenceScans[] = {
    {4, [](int k, int i, int) { return Cell{k, i - k}; }, 15, 4, false, 2000, true, RunKind::Diag4},
    {4, [](int k, int i, int) { return Cell{3 - k, i - k}; }, 15, 4, false, 2000, true, RunKind::Diag4},
    {3, [](int k, int i, int) { return Cell{k, i - k}; }, 15, 3, false, 1000, false, RunKind::Diag3},
    {3, [](int k, int i, int) { return Cell{3 - k, i - k}; }, 15, 3, false, 1000, false, RunKind::Diag3},
    {3, [](int k, int i, int) { return Cell{k, i + k}; }, 13, 0, false, 1000, false, RunKind::Diag3},
    {3, [](int k, int i, int) { return Cell{3 - k, i + k}; }, 13, 0, false, 1000, false, RunKind::Diag3},
    {4, [](int k, int i, int) { return Cell{k, i}; }, 15, 0, false, 2000, true, RunKind::Horiz4},
    {4, [](int k, int i, int c) { return Cell{c, i - k}; }, 15, 4, true, 2000, true, RunKind::Vert4},
    {3, [](int k, int i, int) { return Cell{k, i}; }, 15, 0, false, 1000, false, RunKind::Horiz3},
    {3, [](int k, int i, int) { return Cell{1 + k, i}; }, 15, 0, false, 1000, false, RunKind::Horiz3},
    {3, [](int k, int i, int c) { return Cell{c, i - k}; }, 15, 3, true, 250, false, RunKind::Vert3},
};

// Returns whether the tenth sweep still moved a block: the settling was cut
// short.
bool ReferenceDropEverything(GameState& g, RulesWell& w) {
    bool tenthSweepMoved = false;
    for (int sweep = 0; sweep < 10; ++sweep) {
        for (int r = 15; r >= 1; --r) {
            for (int c = 0; c <= 3; ++c) {
                if (TrimmedEmpty(w.Board[c][r]) && !TrimmedEmpty(w.Board[c][r - 1])) {
                    if (sweep == 9) tenthSweepMoved = true;
                    WriteText(w.Board[c][r], w.Board[c][r - 1].Text());
                    WriteText(w.Board[c][r - 1], "");
                    w.Shape[w.BoardShape[c][r - 1]].Top += 360;
                    w.BoardShape[c][r] = w.BoardShape[c][r - 1];
                    w.BoardShape[c][r - 1] = 0;
                }
            }
        }
    }
    for (std::int32_t b = 0; b <= g.CurShape; ++b) {
        Block& block = w.Shape[b];
        if (block.FillColor == 0x80000004) {
            block.FillColor = 0x00FFFF00;
            while (block.Top != -360) block.Top -= 360;
        }
    }
    return tenthSweepMoved;
}

bool ReferenceCheck4Matches(GameState& g, RulesWell& w) {
    for (const ReferenceScan& scan : kReferenceScans) {
        for (int i = scan.from; i >= scan.to; --i) {
            for (int c = 0; c <= (scan.everyColumn ? 3 : 0); ++c) {
                const Cell anchor = scan.cell(0, i, c);
                if (TrimmedEmpty(w.Board[anchor.col][anchor.row])) continue;
                bool match = true;
                for (int k = 1; k < scan.cells; ++k) {
                    const Cell other = scan.cell(k, i, c);
                    if (!SameText(w.Board[other.col][other.row], w.Board[anchor.col][anchor.row])) {
                        match = false;
                    }
                }
                if (!match) continue;
                NumberCaption& count = scan.four ? g.lbl4InARow : g.lbl3InARow;
                count.SetValue(count.Value() + 1);
                g.lblScore.SetValue(g.lblScore.Value() + scan.points);
                g.MatchTallies[scan.tally] += 1;
                for (int k = 0; k < scan.cells; ++k) {
                    const Cell cell = scan.cell(k, i, c);
                    w.Shape[w.BoardShape[cell.col][cell.row]].FillColor = 0x80000004;
                }
                for (int k = 0; k < scan.cells; ++k) {
                    const Cell cell = scan.cell(k, i, c);
                    WriteText(w.Board[cell.col][cell.row], "");
                }
            }
        }
    }
    return ReferenceDropEverything(g, w);
}

bool ReferenceNextLineOk(GameState& g, const RulesWell& w) {
    const Block& block = w.Shape[g.CurShape];
    g.CurCol = RoundHalfEven(block.Left / 720.0);
    g.CurRow = RoundHalfEven((block.Top + 360) / 360.0);
    if (g.CurRow == 16) return false;
    return TrimmedEmpty(w.Board[g.CurCol][g.CurRow]);
}

// What the rules' account asks of the computer player: a column for the
// block just spawned, chosen from the state and the well at that moment.
class RulesChooser {
public:
    virtual int Column(const GameState& g, const RulesWell& w) = 0;

protected:
    ~RulesChooser() = default;
};

// The computer player's turn: the block's Left becomes the chosen column in
// one assignment and, in a fast demo, its Top grows a row at a time for as
// long as the landing test reports the cell below free.
void ReferenceDemo(GameState& g, RulesWell& w, RulesChooser& chooser) {
    w.Shape[g.CurShape].Left = chooser.Column(g, w) * 720;
    if (g.DemoFast) {
        while (ReferenceNextLineOk(g, w)) w.Shape[g.CurShape].Top += 360;
    }
}

// The spawn, drawing from `random`, a copy of the game's own source taken
// before the tick.
void ReferenceNextShape(GameState& g, RulesWell& w, RandomPort& random, RulesChooser& chooser) {
    g.CurShape += 1;
    // How the pool grows is the game's own choice; the reference follows it.
    if (g.CurShape >= static_cast<std::int32_t>(w.Shape.size())) w.Shape.resize(w.Shape.size() * 2);
    if (g.Timer1.Interval > 1) g.Timer1.Interval -= 1;
    g.LevelBlockCount += 1;
    if (g.LevelBlockCount == 40) {
        g.lblLevel.SetValue(g.lblLevel.Value() + 1);
        g.LevelBlockCount = 0;
    }
    Block& block = w.Shape[g.CurShape];
    random.Reseed();
    block.Left = static_cast<int>(random.Draw() * 4) * 720;
    block.Top = 0;
    random.Reseed();
    g.CurColorIndex = static_cast<int>(random.Draw() * 6) + 1;
    g.CurColor = kBlockColours[g.CurColorIndex];
    block.FillColor = g.CurColor;
    block.BorderColor = 0x80000004;
    block.BorderStyle = 1;
    block.BorderWidth = 4;
    block.Visible = true;
    g.lblScore.SetValue(g.lblScore.Value() + 50);
    if (g.DemoOn) ReferenceDemo(g, w, chooser);
    if (g.CheatOn) ReferenceDemo(g, w, chooser);
}

void ReferenceLockAndPasses(GameState& g, RulesWell& w, bool counted = false) {
    const Block& block = w.Shape[g.CurShape];
    WriteText(w.Board[g.CurCol][g.CurRow - 1], std::to_string(block.FillColor));
    w.BoardShape[g.CurCol][g.CurRow - 1] = g.CurShape;
    int removing = 0;
    bool cutShort = false;
    for (int pass = 0; pass < 5; ++pass) {
        const double runsBefore = g.lbl3InARow.Value() + g.lbl4InARow.Value();
        cutShort = ReferenceCheck4Matches(g, w) || cutShort;
        if (g.lbl3InARow.Value() + g.lbl4InARow.Value() > runsBefore) ++removing;
    }
    if (counted) {
        ++coverage.landings;
        ++coverage.removingPasses[removing];
        if (cutShort) ++coverage.tenthSweepsThatMoved;
    }
}

// A tick of Timer1 with no boxes and no windows to show.
void ReferenceTimer1Tick(GameState& g, RulesWell& w, RandomPort& random, RulesChooser& chooser) {
    if (ReferenceNextLineOk(g, w)) {
        w.Shape[g.CurShape].Top += 360;
        return;
    }
    if (g.CurRow == 1) {
        for (std::int32_t i = 0; i <= g.CurShape; ++i) {
            while (w.Shape[i].Top != -360) {
                w.Shape[i].FillColor = 0x00FFFF00;
                w.Shape[i].Top -= 360;
            }
        }
        g.Timer1.Enabled = false;
        g.mnuPause.Visible = false;
        return;
    }
    ReferenceLockAndPasses(g, w, /*counted=*/true);
    ReferenceNextShape(g, w, random, chooser);
}

// --- Comparing -----------------------------------------------------------

// What differs between the state the rules arrive at and the game's, for the
// message of a failed comparison.
std::string Difference(const GameState& want, const GameState& got) {
    std::ostringstream out;
    const Well& wantWell = want.TheWell();
    const Well& gotWell = got.TheWell();
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            if (wantWell.Board()[c][r].Text() != gotWell.Board()[c][r].Text()) {
                out << "Board(" << c << "," << r << ") \"" << gotWell.Board()[c][r].Text()
                    << "\", rules say \"" << wantWell.Board()[c][r].Text() << "\"; ";
            }
            if (wantWell.BoardShape()[c][r] != gotWell.BoardShape()[c][r]) {
                out << "BoardShape(" << c << "," << r << ") " << gotWell.BoardShape()[c][r] << ", rules say "
                    << wantWell.BoardShape()[c][r] << "; ";
            }
        }
    }
    if (want.CurShape != got.CurShape) out << "CurShape " << got.CurShape << " vs " << want.CurShape << "; ";
    if (wantWell.Shape().size() != gotWell.Shape().size()) {
        out << "a pool of " << gotWell.Shape().size() << " blocks, rules say " << wantWell.Shape().size()
            << "; ";
    }
    const std::size_t blocks = std::min(wantWell.Shape().size(), gotWell.Shape().size());
    for (std::size_t b = 0; b < blocks; ++b) {
        const Block& w = wantWell.Shape()[b];
        const Block& h = gotWell.Shape()[b];
        if (!(w == h)) {
            out << "block " << b << ": Left " << h.Left << " Top " << h.Top << " fill " << h.FillColor
                << " visible " << h.Visible << ", rules say Left " << w.Left << " Top " << w.Top
                << " fill " << w.FillColor << " visible " << w.Visible << "; ";
        }
    }
    auto label = [&](const char* name, const NumberCaption& w, const NumberCaption& h) {
        if (!(w == h)) out << name << " " << h.Text() << " vs " << w.Text() << "; ";
    };
    label("lblScore", want.lblScore, got.lblScore);
    label("lblLevel", want.lblLevel, got.lblLevel);
    label("lblHighScore", want.lblHighScore, got.lblHighScore);
    label("lbl3InARow", want.lbl3InARow, got.lbl3InARow);
    label("lbl4InARow", want.lbl4InARow, got.lbl4InARow);
    if (!(want.MatchTallies == got.MatchTallies)) out << "MatchTallies differ; ";
    if (want.CurCol != got.CurCol || want.CurRow != got.CurRow) out << "CurCol/CurRow differ; ";
    if (want.CurColorIndex != got.CurColorIndex || want.CurColor != got.CurColor) out << "CurColor differs; ";
    if (want.LevelBlockCount != got.LevelBlockCount) out << "LevelBlockCount differs; ";
    if (!(want.Timer1 == got.Timer1) || !(want.Timer2 == got.Timer2)) out << "timers differ; ";
    if (!(want.mnuPause == got.mnuPause)) out << "mnuPause differs; ";
    if (want.DemoOn != got.DemoOn || want.DemoFast != got.DemoFast || want.CheatOn != got.CheatOn) {
        out << "flags differ; ";
    }
    return out.str();
}

// --- Playing -------------------------------------------------------------

// The computer player of these games. The rules' account of each event runs
// first and asks it for its column; when the game then asks, it must hand
// over the same well and falling block, and gets the same column back.
// Greedy choices take the column whose landing scores most by the rules,
// which makes chains; random ones build tall, ragged wells.
class Player final : public PlacementPort, public RulesChooser {
public:
    Player(std::uint64_t seed, double greed) : choices_(seed), greed_(greed) {}

    bool keepSpawnColumn = false;
    std::string failure;

    int Column(const GameState& g, const RulesWell& w) override {
        const int column = keepSpawnColumn ? w.Shape[g.CurShape].Left / kCellWidth : Choose(g, w);
        turns_.push_back({column, w, g.CurShape});
        return column;
    }

    int ChooseColumn(const Well& well, const Block& falling) override {
        if (turns_.empty()) {
            Fail("the game asked for a column where the rules ask for none");
            return 0;
        }
        const Turn turn = turns_.front();
        turns_.pop_front();
        if (!(RulesWell::Of(well) == turn.well) || !(falling == turn.well.Shape[turn.block])) {
            Fail("the computer player was handed another well or block than the rules hand it");
        }
        return turn.column;
    }

    // After an event: the state the rules arrived at, `want` with the well
    // `wantWell`, against the game's.
    void Compare(GameState want, const RulesWell& wantWell, const GameState& got) {
        want.PutWell(wantWell.AsWell());
        if (!turns_.empty()) Fail("the rules asked for a column the game did not");
        turns_.clear();
        if (!(want == got)) {
            const std::string difference = Difference(want, got);
            Fail("after block " + std::to_string(want.CurShape) + ": " +
                 (difference.empty() ? "the states differ" : difference));
        }
    }

private:
    struct Turn {
        int column;
        RulesWell well;
        std::int32_t block;
    };

    void Fail(const std::string& why) {
        if (failure.empty()) failure = why;
    }

    int Choose(const GameState& game, const RulesWell& rules) {
        if (choices_.Draw() >= greed_) return static_cast<int>(choices_.Draw() * kColumns);
        int best = static_cast<int>(choices_.Draw() * kColumns);
        double bestGain = 0;
        for (int col = 0; col < kColumns; ++col) {
            GameState trial = game;
            RulesWell well = rules;
            Block& falling = well.Shape[trial.CurShape];
            falling.Left = col * kCellWidth;
            while (ReferenceNextLineOk(trial, well)) falling.Top += kCellHeight;
            if (trial.CurRow == 1) continue;
            const double before = trial.lblScore.Value();
            ReferenceLockAndPasses(trial, well);
            if (trial.lblScore.Value() - before > bestGain) {
                bestGain = trial.lblScore.Value() - before;
                best = col;
            }
        }
        return best;
    }

    SeededRandom choices_;
    double greed_;
    std::deque<Turn> turns_;
};

// Runs one event of the game beside the rules' account of it, `reference`,
// and compares the two states whole; returns the first difference found, or
// empty text.
template <typename Reference, typename Event>
std::string Checked(DroplingMain& game, Player& player, Reference reference, Event event) {
    GameState expected = game.State();
    RulesWell expectedWell = RulesWell::Of(game.State().TheWell());
    reference(expected, expectedWell);
    event();
    player.Compare(expected, expectedWell, game.State());
    return player.failure;
}

// Ticks the game to its end, checking each tick against the rules.
std::string PlayToTheEnd(DroplingMain& game, Player& player,
                         const std::function<std::unique_ptr<RandomPort>()>& copySpawns) {
    while (game.State().Timer1.Enabled) {
        const auto random = copySpawns();
        const std::string failure = Checked(
            game, player, [&](GameState& g, RulesWell& w) { ReferenceTimer1Tick(g, w, *random, player); },
            [&] { game.Timer1_Timer(); });
        if (!failure.empty()) return failure;
    }
    return {};
}

// A game driven through the spawn hook: a fast demo's flags on Timer1, so
// the chooser places and drops every block, and every tick is a landing or
// the game's end.
std::string StartGame(DroplingMain& game, Player& player) {
    game.StartGame(GameMode::Player);
    GameState demo = game.State();
    demo.DemoOn = true;
    demo.DemoFast = true;
    game.Restore(demo);
    return Checked(
        game, player, [&](GameState& g, RulesWell& w) { ReferenceDemo(g, w, player); }, [&] { game.Demo(); });
}

TEST(ReferenceModel, EveryLandingOfManyGamesIsTheRulesOwn) {
    coverage = {};
    for (std::uint64_t seed = 1; seed <= 160; ++seed) {
        SeededRandom spawns(seed);
        Player player(seed * 7919, static_cast<double>(seed % 5) / 4.0);  // greed 0 to 1
        TestGame t(spawns, player);
        DroplingMain& game = t.game;
        ASSERT_EQ(StartGame(game, player), "") << "seed " << seed;
        const std::string failure = PlayToTheEnd(game, player, [&] {
            return std::make_unique<SeededRandom>(spawns);
        });
        ASSERT_EQ(failure, "") << "seed " << seed;
    }
    std::printf("[coverage] %s\n", coverage.Describe().c_str());
    // Games without removals and chains would have shown little.
    EXPECT_GT(coverage.landings - coverage.removingPasses[0], coverage.landings / 10);
    EXPECT_GT(coverage.removingPasses[2] + coverage.removingPasses[3], 0);
}

TEST(ReferenceModel, AGameThatOutgrowsThePoolIsTheRulesOwnToTheEnd) {
    // Blue in columns 0, 1, 2 over and over: every third block takes the row
    // away, so the game goes on past the 1662 blocks of the window's pool.
    ScriptedSpawns spawns({{0, 1}, {1, 1}, {2, 1}, {0, 1}, {1, 1}, {2, 1}, {3, 2}, {3, 2}});
    Player player(1, 0);
    player.keepSpawnColumn = true;
    TestGame t(spawns, player);
    DroplingMain& game = t.game;
    ASSERT_EQ(StartGame(game, player), "");
    while (game.State().CurShape < kInitialPoolSize + 200) {
        ScriptedSpawns random = spawns;
        const std::string failure = Checked(
            game, player, [&](GameState& g, RulesWell& w) { ReferenceTimer1Tick(g, w, random, player); },
            [&] { game.Timer1_Timer(); });
        ASSERT_EQ(failure, "");
        ASSERT_TRUE(game.State().Timer1.Enabled);
    }
}

// Wells no game would leave: blocks floating over gaps of any height, runs
// already standing before the block lands, old BoardShape entries under
// emptied cells, blocks in row 0.
TEST(ReferenceModel, LandingsOnRaggedWellsAreTheRulesOwn) {
    coverage = {};
    for (std::uint64_t seed = 1; seed <= 400; ++seed) {
        SeededRandom spawns(seed);
        SeededRandom well(seed + 1000);
        Player player(seed, 0.5);
        TestGame t(spawns, player);
        DroplingMain& game = t.game;
        game.StartGame(GameMode::Player);
        t.Adjust([](GameState& s) {
            s.DemoOn = true;
            s.DemoFast = true;
        });
        const double fill = 0.2 + 0.7 * well.Draw();
        const int colours = 1 + static_cast<int>(well.Draw() * kColourCount);  // few colours: many runs
        RulesWell w = RulesWell::Of(Well{});
        std::int32_t last = 1;
        std::vector<std::int32_t> parked;
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                if (well.Draw() < 0.1) {
                    const std::int32_t index = ++last;
                    w.Shape[index] = Block{c * kCellWidth, kParkedTop, kCyan, kMenuColour, kBorderSolid, 4, true};
                    parked.push_back(index);
                }
                if (well.Draw() >= (r == 0 ? fill / 8 : fill)) {
                    if (!parked.empty() && well.Draw() < 0.5) {
                        w.BoardShape[c][r] = parked[static_cast<std::size_t>(well.Draw() * parked.size())];
                    }
                    continue;
                }
                const int colour = 1 + static_cast<int>(well.Draw() * colours);
                const std::int32_t index = ++last;
                w.Shape[index] = Block{c * kCellWidth, r * kCellHeight, kBlockColours[colour],
                                       kMenuColour, kBorderSolid, 4, true};
                w.Board[c][r].Assign(kBlockColourTexts[colour]);
                w.BoardShape[c][r] = index;
            }
        }
        t.Adjust([&w, last](GameState& s) {
            s.PutWell(w.AsWell());
            s.CurShape = last;
        });
        // The first spawn on the ragged well: the hook places and drops it.
        SeededRandom first = spawns;
        std::string failure = Checked(
            game, player, [&](GameState& g, RulesWell& rules) { ReferenceNextShape(g, rules, first, player); },
            [&] { game.NextShape(); });
        if (failure.empty()) {
            failure = PlayToTheEnd(game, player, [&] { return std::make_unique<SeededRandom>(spawns); });
        }
        ASSERT_EQ(failure, "") << "seed " << seed;
    }
    std::printf("[coverage] %s\n", coverage.Describe().c_str());
    EXPECT_GT(coverage.removingPasses[5], 0) << "no landing had a removal in all five passes";
    EXPECT_GT(coverage.tenthSweepsThatMoved, 0) << "no settling was cut short";
}

}  // namespace
}  // namespace huestack::testing
