/*
 * Checks, on records built in memory, how the high score table is searched, tested and ranked.
 * BestScore gives the largest score, EntersTopTen decides whether a final score gets in, and
 * SortTopTen turns records in file order into a TopTenTable. That table has ten slots in Top,
 * while Lines lists only the positive scores with a name. File order matters to the last two: it
 * sets how far the walk goes, which of two equal scores ranks first and what fills the unused
 * slots.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "score_fixtures.h"
#include "scores/printed_number.h"
#include "scores/score_table.h"

namespace huestack {
namespace {

using testing::Entry;
using Records = std::vector<HighScoreRecord>;

// A ranked line carries its name filled up with blanks to 25 characters. A name passed here must
// not be longer, or the unsigned subtraction wraps round to a huge length.
std::string Padded(const std::string& name) { return name + std::string(25 - name.size(), ' '); }

// Names follow the position, P1, P2 and so on, so that records with equal scores can still be told
// apart.
Records Scores(std::initializer_list<std::int32_t> scores) {
    Records records;
    for (std::int32_t score : scores) records.push_back(Entry("P" + std::to_string(records.size() + 1), score));
    return records;
}

TEST(BestScore, IsTheLargestScoreInAnyOrder) {
    EXPECT_EQ(BestScore(Records{}), 0);
    EXPECT_EQ(BestScore(Records{HighScoreRecord::Blank()}), 0);
    EXPECT_EQ(BestScore(Scores({500, 700, 300})), 700);
    // With only negative scores the larger one wins; 0 is the answer for an empty table, not a
    // lower bound.
    EXPECT_EQ(BestScore(Scores({-5, -9})), -5);
}

struct EntryCase {
    const char* what;
    Records records;
    double score;
    bool enters;
};

// A score enters when it is strictly above a record the walk reaches. Having fewer than ten
// records is not enough: 100 fails against 500 and 300, yet gets in once zero slots follow them.
TEST(EntersTopTen, WalksTheRecordsInFileOrder) {
    const Records tenDownTo800 = Scores({1700, 1600, 1500, 1400, 1300, 1200, 1100, 1000, 900, 800});
    const Records lowestFirst = Scores({800, 900, 1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700});
    const EntryCase cases[] = {
        {"equal to the lowest of ten", tenDownTo800, 800, false},
        {"one above the lowest of ten", tenDownTo800, 801, true},
        {"one above the lowest, stored first", lowestFirst, 801, true},
        {"equal to the lowest, stored first", lowestFirst, 800, false},
        {"fresh file, 50", {HighScoreRecord::Blank()}, 50, true},
        {"fresh file, 0", {HighScoreRecord::Blank()}, 0, false},
        {"no record at all", {}, 50, false},
        {"fewer than ten, a score of 0", Scores({500, 300}), 0, false},
        {"fewer than ten beats none of them", Scores({500, 300}), 100, false},
        {"beats a zero slot of a sorted file", Scores({500, 300, 0, 0}), 100, true},
        // The walk stops at the tenth positive score: an eleventh, lower one
        // appended behind them is never reached.
        {"eleventh record not reached", [] {
             Records r = Scores({900, 900, 900, 900, 900, 900, 900, 900, 900, 900});
             r.push_back(Entry("Low", 100));
             return r;
         }(), 500, false},
    };
    for (const EntryCase& c : cases) {
        EXPECT_EQ(EntersTopTen(c.records, c.score), c.enters) << c.what;
    }
}

TEST(SortTopTen, EqualScoresKeepFileOrderAndEmptySlotsRepeatRecordOne) {
    const Records file = {Entry("Ann", 300, 3), Entry("Bob", 900, 7), Entry("Cal", 300, 2),
                          Entry("Dee", 500, 4)};
    const TopTenTable table = SortTopTen(file);

    const std::vector<RankedLine> lines = {{1, Padded("Bob"), 900, 7},
                                           {2, Padded("Dee"), 500, 4},
                                           {3, Padded("Ann"), 300, 3},
                                           {4, Padded("Cal"), 300, 2}};
    EXPECT_EQ(table.Lines, lines);
    EXPECT_EQ(table.TopScore(), 900);

    // The six unused slots take the name and level of the file's first record, Ann at level 3,
    // with a score of 0. Bob, the best record, has no part in them.
    const Records expected = {Entry("Bob", 900, 7), Entry("Dee", 500, 4), Entry("Ann", 300, 3),
                              Entry("Cal", 300, 2), Entry("Ann", 0, 3),   Entry("Ann", 0, 3),
                              Entry("Ann", 0, 3),   Entry("Ann", 0, 3),   Entry("Ann", 0, 3),
                              Entry("Ann", 0, 3)};
    EXPECT_EQ(Records(table.Top.begin(), table.Top.end()), expected);
}

TEST(SortTopTen, ElevenRecordsLoseTheLaterOfTheEqualLowest) {
    Records file = Scores({100, 200, 300, 400, 500, 600, 700, 800, 900, 1000});
    // Stored behind P1, P2 and P3, this makes eleven positive scores, two of which tie at 100 for
    // the tenth place.
    file.insert(file.begin() + 3, Entry("Early", 100));
    // P1 (100) comes before Early (100) in the file, so Early is dropped.
    const TopTenTable table = SortTopTen(file);
    ASSERT_EQ(table.Lines.size(), 10u);
    EXPECT_EQ(table.Lines.back(), (RankedLine{10, Padded("P1"), 100, 1}));
    for (const HighScoreRecord& slot : table.Top) EXPECT_NE(slot.PlayerNameText(), Padded("Early"));
}

TEST(SortTopTen, APositiveScoreWithABlankNameIsKeptButNotRanked) {
    const Records file = {Entry("Ann", 300), Entry("", 800, 5), Entry("Bob", 200)};
    const TopTenTable table = SortTopTen(file);
    // The nameless record keeps its slot, so TopScore still gives 800, but the ranks close up over
    // it and Ann with 300 becomes number 1.
    EXPECT_EQ(table.Top[0], Entry("", 800, 5));
    const std::vector<RankedLine> lines = {{1, Padded("Ann"), 300, 1}, {2, Padded("Bob"), 200, 1}};
    EXPECT_EQ(table.Lines, lines);
    EXPECT_EQ(table.TopScore(), 800);
}

TEST(SortTopTen, AFreshOrEmptyTableBecomesTenBlankRecords) {
    // Without a first record to repeat, the slots must still come out blank.
    for (const Records& file : {Records{HighScoreRecord::Blank()}, Records{}}) {
        const TopTenTable table = SortTopTen(file);
        EXPECT_TRUE(table.Lines.empty());
        EXPECT_EQ(table.TopScore(), 0);
        for (const HighScoreRecord& slot : table.Top) EXPECT_EQ(slot, HighScoreRecord::Blank());
    }
}

TEST(SortTopTen, ANewEntryAppendedToASortedTableTakesItsRank) {
    Records file = {Entry("Ann", 500, 3), Entry("Bob", 300, 2)};
    // Eight zero slots make up the ten records a sort leaves, so Eve is the eleventh. Her 400 goes
    // between 500 and 300, and one zero slot drops out.
    file.insert(file.end(), 8, Entry("Ann", 0, 3));
    file.push_back(Entry("Eve", 400, 6));
    const TopTenTable table = SortTopTen(file);
    const std::vector<RankedLine> lines = {
        {1, Padded("Ann"), 500, 3}, {2, Padded("Eve"), 400, 6}, {3, Padded("Bob"), 300, 2}};
    EXPECT_EQ(table.Lines, lines);
    EXPECT_EQ(table.Top[9], Entry("Ann", 0, 3));
}

TEST(SortTopTen, NegativeScoresOfADamagedFileAreNeverRanked) {
    const TopTenTable table = SortTopTen({Entry("Neg", -5), Entry("Ok", 10)});
    const std::vector<RankedLine> lines = {{1, Padded("Ok"), 10, 1}};
    EXPECT_EQ(table.Lines, lines);
}

TEST(PrintedNumber, HasABlankForTheSignAndOneAfter) {
    EXPECT_EQ(PrintedNumber(900), " 900 ");
    EXPECT_EQ(PrintedNumber(0), " 0 ");
    EXPECT_EQ(PrintedNumber(-3), "-3 ");
}

}  // namespace
}  // namespace huestack
