/*
 * Runs a HighScoreBook on a real score file and compares the file's bytes, the returned values and
 * the dialog boxes with what is expected. A test writes bytes to path_, lets a book work on them,
 * and reads the result back from the disk rather than from the book. Answers are queued in
 * dialogs_ before the call and the boxes shown are looked at after it, so loops clear the boxes
 * between rounds. The two failure tests keep one book for several calls, because whether a failure
 * was already told has to carry over from one call to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "score_fixtures.h"
#include "scores/high_score_book.h"
#include "scores/high_score_entry.h"

namespace huestack {
namespace {

using testing::Bytes;
using testing::BytesOf;
using testing::Entry;
using testing::FullDiskWriter;
using testing::NamesIn;
using testing::ReadBytes;
using testing::ScriptedDialogs;
using testing::TestDialogs;
using testing::WriteBytes;
using Records = std::vector<HighScoreRecord>;

class HighScoreBookTest : public testing::ScoreFolderTest {
protected:
    TestDialogs dialogs_;
    // Deliberately out of order, with Ann and Cal tied on 300, so that a sort shows both that it
    // ran and which of two equals it puts first.
    const Records annBobCalDee_ = {Entry("Ann", 300, 3), Entry("Bob", 900, 7), Entry("Cal", 300, 2),
                                   Entry("Dee", 500, 4)};

    // Makes a new book on the same file and dialogs at each call, so whatever a second book knows
    // has come through the file.
    HighScoreBook Book() { return HighScoreBook(path_, dialogs_); }
    Bytes Fresh() { return BytesOf({HighScoreRecord::Blank()}); }
};

TEST_F(HighScoreBookTest, FirstStartMakesTheBlankRecordAndShowsZero) {
    HighScoreBook book = Book();
    // Zero and not nullopt: a table without records has a best score of 0, while nullopt is the
    // answer when the file cannot be read.
    EXPECT_EQ(book.BestStoredScore(), 0);
    book.InitHighScoreFile();
    EXPECT_EQ(ReadBytes(path_), Fresh());
    // 25 bytes of name, 4 of score and 2 of level.
    EXPECT_EQ(ReadBytes(path_).size(), 31u);
    EXPECT_TRUE(dialogs_.boxes.empty());
}

TEST_F(HighScoreBookTest, StartUpLeavesAFileWithAnythingInItAlone) {
    Bytes damaged = BytesOf(annBobCalDee_);
    damaged.insert(damaged.end(), 7, 0x55);
    // The files of 1, 7 and 30 bytes hold no whole record, yet they are not empty. Start-up has to
    // go by the length in bytes; going by the number of records, it would write over them.
    const std::vector<Bytes> files = {BytesOf(annBobCalDee_), Bytes(1, 'x'), Bytes(7, 'x'),
                                      Bytes(30, 'x'), damaged};
    for (const Bytes& bytes : files) {
        WriteBytes(path_, bytes);
        Book().InitHighScoreFile();
        EXPECT_EQ(ReadBytes(path_), bytes) << "a file of " << bytes.size() << " bytes";
    }
    EXPECT_TRUE(dialogs_.boxes.empty());
}

TEST_F(HighScoreBookTest, TheBestScoreIsFoundInAnyOrder) {
    // The best score is in the middle, so taking the first or the last record would give a wrong
    // answer.
    WriteBytes(path_, BytesOf({Entry("A", 500), Entry("B", 700), Entry("C", 300)}));
    EXPECT_EQ(Book().BestStoredScore(), 700);
    // Stray bytes after the records are no record of their own.
    WriteBytes(path_, Bytes(30, 0x7F));
    EXPECT_EQ(Book().BestStoredScore(), 0);
}

TEST_F(HighScoreBookTest, TheEntryTestReadsTheFile) {
    Records ten;
    // The lowest of the ten is 800, in third place. A tie with it is not enough, so 800 is refused
    // and 801 gets in.
    for (int score : {900, 1000, 800, 1100, 1200, 1300, 1400, 1500, 1600, 1700}) ten.push_back(Entry("P", score));
    WriteBytes(path_, BytesOf(ten));
    EXPECT_FALSE(Book().NewHighScore(800));
    EXPECT_TRUE(Book().NewHighScore(801));

    WriteBytes(path_, Fresh());
    // The blank record counts as a slot of score 0: 50 beats it, while 0 only ties with it and
    // stays out.
    EXPECT_TRUE(Book().NewHighScore(50));
    EXPECT_FALSE(Book().NewHighScore(0));
}

// A start that could not give the table its blank record (another copy held
// it) leaves a file of no bytes: the entry test gives it the record first,
// as the start would have. Stray bytes are a damaged table and stay as they
// are; their few bytes hold no record, so no slot of score 0 to beat.
TEST_F(HighScoreBookTest, TheEntryTestGivesAnEmptyTableItsBlankRecordFirst) {
    WriteBytes(path_, {});
    EXPECT_TRUE(Book().NewHighScore(50));
    EXPECT_EQ(ReadBytes(path_), Fresh());

    // A missing file is to end up the same as an empty one, with the blank record in it.
    std::filesystem::remove(path_);
    EXPECT_TRUE(Book().NewHighScore(50));
    EXPECT_EQ(ReadBytes(path_), Fresh());

    const Bytes stray(7, 'x');
    WriteBytes(path_, stray);
    EXPECT_FALSE(Book().NewHighScore(50));
    EXPECT_EQ(ReadBytes(path_), stray);
    EXPECT_TRUE(dialogs_.boxes.empty());
}

// An answer of "" stands for Cancel, which differs from nullopt. The unnamed namespace keeps this
// type apart from the NameCase of the record tests, which has other fields.
struct NameCase {
    const char* what;
    std::optional<std::string> answer;  // nullopt: the default accepted
    std::optional<std::string> stored;  // the bytes stored; nullopt: nothing stored
};

// The name is cut to 25 characters before it is tested for being blank: 25 blanks and "Late" lose
// the "Late" and store nothing. Leading blanks before a letter are kept.
TEST_F(HighScoreBookTest, TheNameBoxStoresTheNameAsTyped) {
    const NameCase cases[] = {
        {"the default", std::nullopt, "Anonymous"},
        {"40 characters", "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN", "abcdefghijklmnopqrstuvwxy"},
        {"two leading blanks", "  Bo", "  Bo"},
        {"only blanks", "      ", std::nullopt},
        {"Cancel", "", std::nullopt},
        {"blanks up to the cut", std::string(25, ' ') + "Late", std::nullopt},
        {"a character outside the code page", "Zo\xC3\xAB \xE6\x97\xA5", "Zo\xEB ?"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts again from the single blank record, so a stored name is always the
        // second of two.
        WriteBytes(path_, Fresh());
        dialogs_.boxes.clear();
        dialogs_.textAnswers = {c.answer};

        Book().UpdateHighScore(false, 1250, 3);

        ASSERT_EQ(dialogs_.boxes.size(), 1u);
        const ScriptedDialogs::Box& box = dialogs_.boxes[0];
        EXPECT_EQ(box.kind, "text");
        EXPECT_EQ(box.text, "Congradulations! You're in the Top 10...Please enter your name...");
        EXPECT_EQ(box.title, "Game Over");
        EXPECT_EQ(box.defaultText, "Anonymous");
        if (c.stored) {
            const Records records = HighScoreFile(path_).Read().records;
            ASSERT_EQ(records.size(), 2u);
            // The entry goes after the records already there, even with a higher score than
            // theirs; putting them in order is left to LoadTopTen.
            EXPECT_EQ(records[0], HighScoreRecord::Blank());
            // A stored name in the table above must have at most 25 bytes, or this unsigned
            // subtraction wraps around. "Zo\xEB ?" has 5 bytes and gets 20 blanks.
            const std::string padded = *c.stored + std::string(25 - c.stored->size(), ' ');
            EXPECT_EQ(std::string(records[1].PlayerName.begin(), records[1].PlayerName.end()), padded);
            EXPECT_EQ(records[1].Score, 1250);
            EXPECT_EQ(records[1].Level, 3);
        } else {
            EXPECT_EQ(ReadBytes(path_), Fresh());
        }
    }
}

TEST_F(HighScoreBookTest, ADemoAsksWhetherTheComputerMayTakeThePlace) {
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        WriteBytes(path_, Fresh());
        dialogs_.boxes.clear();
        dialogs_.yesNoAnswers = {yes};

        Book().UpdateHighScore(true, 4650, 2);

        // One box in all: after a Yes the name "Computer" is stored without a name box.
        ASSERT_EQ(dialogs_.boxes.size(), 1u);
        EXPECT_EQ(dialogs_.boxes[0].kind, "yesno");
        EXPECT_EQ(dialogs_.boxes[0].text, "Will you let the computer take a spot in the top 10?");
        EXPECT_EQ(dialogs_.boxes[0].title, "Game Over");
        const Records expected = yes ? Records{HighScoreRecord::Blank(), Entry("Computer", 4650, 2)}
                                     : Records{HighScoreRecord::Blank()};
        EXPECT_EQ(ReadBytes(path_), BytesOf(expected));
    }
}

TEST(HighScoreFields, ScoreAndLevelAreRoundedAndHeldInRange) {
    EXPECT_EQ(ScoreField(40000), 40000);
    // Halves go to the even neighbour, so 2.5 goes down to 2 and 3.5 goes up to 4.
    EXPECT_EQ(ScoreField(2.5), 2);
    EXPECT_EQ(ScoreField(3.5), 4);
    EXPECT_EQ(ScoreField(3e12), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(ScoreField(-3e12), std::numeric_limits<std::int32_t>::min());
    // NaN compares false with both limits, so holding a value between them does not settle this
    // case; the field is to be 0.
    EXPECT_EQ(ScoreField(std::nan("")), 0);
    EXPECT_EQ(LevelField(3), 3);
    EXPECT_EQ(LevelField(40000), 32767);
    EXPECT_EQ(LevelField(-40000), -32768);
}

TEST_F(HighScoreBookTest, TheWindowsLoadSortsAndKeepsTenRecords) {
    WriteBytes(path_, BytesOf(annBobCalDee_));
    const std::optional<TopTenTable> table = Book().LoadTopTen();
    ASSERT_TRUE(table);
    // The window gets lines for the four scores, although the file is filled up to ten records by
    // the same load.
    ASSERT_EQ(table->Lines.size(), 4u);
    EXPECT_EQ(table->Lines[0].Name, "Bob" + std::string(22, ' '));
    EXPECT_EQ(table->TopScore(), 900);

    // Ann stays ahead of Cal on the same 300 points because she comes first in the file: equal
    // scores keep their order.
    Records expected = {Entry("Bob", 900, 7), Entry("Dee", 500, 4), Entry("Ann", 300, 3),
                        Entry("Cal", 300, 2)};
    // The six empty slots have score 0 but the name and level of the first record as it was read,
    // before the sort. That is Ann at level 3, not Bob.
    expected.insert(expected.end(), 6, Entry("Ann", 0, 3));
    EXPECT_EQ(ReadBytes(path_), BytesOf(expected));
    EXPECT_EQ(NamesIn(folder_), std::vector<std::string>{"DroplingHighScore.dat"});
    EXPECT_TRUE(dialogs_.boxes.empty());

    // Loaded again, the empty slots take the name and level of record 1 as
    // it then stands: Bob's.
    Book().LoadTopTen();
    std::fill(expected.begin() + 4, expected.end(), Entry("Bob", 0, 7));
    EXPECT_EQ(ReadBytes(path_), BytesOf(expected));
}

TEST_F(HighScoreBookTest, TheLoadOfAFreshFileWritesTenBlankRecords) {
    WriteBytes(path_, Fresh());
    const std::optional<TopTenTable> table = Book().LoadTopTen();
    ASSERT_TRUE(table);
    // A record of score 0 makes no line in the window, even though it is in the file.
    EXPECT_TRUE(table->Lines.empty());
    EXPECT_EQ(ReadBytes(path_), BytesOf(Records(10, HighScoreRecord::Blank())));
}

TEST_F(HighScoreBookTest, ElevenRecordsAreTrimmedToTheBestTen) {
    Records eleven;
    // P1 gets 1100 points and P11 gets 100. They are in order already, so the trimmed table is
    // simply the first ten.
    for (int i = 1; i <= 11; ++i) eleven.push_back(Entry("P" + std::to_string(i), 100 * (12 - i)));
    WriteBytes(path_, BytesOf(eleven));
    Book().LoadTopTen();
    EXPECT_EQ(ReadBytes(path_), BytesOf(Records(eleven.begin(), eleven.begin() + 10)));
}

TEST_F(HighScoreBookTest, ARewriteThatRunsOutOfDiskKeepsTheOldTableAndSaysSo) {
    WriteBytes(path_, BytesOf(annBobCalDee_));
    // Ten records need 310 bytes, so a disk with room for 100 fails partway through the rewrite.
    FullDiskWriter disk(100);
    HighScoreBook book(HighScoreFile(path_, disk), dialogs_);

    const std::optional<TopTenTable> table = book.LoadTopTen();

    ASSERT_TRUE(table) << "the table read is still shown";
    EXPECT_EQ(table->Lines.size(), 4u);
    EXPECT_EQ(ReadBytes(path_), BytesOf(annBobCalDee_));
    ASSERT_EQ(dialogs_.boxes.size(), 1u);
    EXPECT_EQ(dialogs_.boxes[0].title, "High Scores");
    EXPECT_NE(dialogs_.boxes[0].text.find(path_.string()), std::string::npos);
    EXPECT_NE(dialogs_.boxes[0].text.find("No space left on device"), std::string::npos);

    // The blank record needs just 31 bytes, so this failure relies on the disk still being full
    // after the first rewrite.
    EXPECT_FALSE(book.ClearScores());
    EXPECT_EQ(ReadBytes(path_), BytesOf(annBobCalDee_));
    // The boxes were not cleared in between: one is from the load, and the second shows that a
    // failed clearing is told although the same failure was told before.
    EXPECT_EQ(dialogs_.boxes.size(), 2u);
}

TEST_F(HighScoreBookTest, ClearScoresLeavesTheBlankRecord) {
    WriteBytes(path_, BytesOf(annBobCalDee_));
    EXPECT_TRUE(Book().ClearScores());
    EXPECT_EQ(ReadBytes(path_), Fresh());
    EXPECT_EQ(NamesIn(folder_), std::vector<std::string>{"DroplingHighScore.dat"});
}

TEST_F(HighScoreBookTest, AnUnusableFolderIsToldOnceAndTheNextOperationTriesAgain) {
    const auto blocker = folder_ / "blocked";
    // A plain file stands where the score folder should be, so the folder cannot be made and the
    // system answers "Not a directory".
    WriteBytes(blocker, {1});
    path_ = blocker / "DroplingHighScore.dat";
    HighScoreBook book(path_, dialogs_);

    // Checks the messages since the last call and then clears the boxes for the next step. The
    // name box shown by an entry must not count as a message. A failed ASSERT leaves just this
    // lambda, so the boxes then stay and the test goes on.
    const auto expectBoxes = [&](std::size_t count, const char* operation) {
        const auto messages = dialogs_.Messages();
        ASSERT_EQ(messages.size(), count) << operation;
        for (const auto& message : messages) {
            EXPECT_EQ(message.title, "High Scores") << operation;
            EXPECT_NE(message.text.find(path_.string()), std::string::npos) << operation;
            EXPECT_NE(message.text.find("Not a directory"), std::string::npos) << operation;
        }
        dialogs_.boxes.clear();
    };
    book.InitHighScoreFile();
    expectBoxes(1, "start-up");
    // The same failure again is not told again...
    EXPECT_EQ(book.BestStoredScore(), std::nullopt);
    // With no table to read, a score is not taken for a high score, so the player is not asked for
    // a name that could not be kept.
    EXPECT_FALSE(book.NewHighScore(500));
    EXPECT_EQ(book.LoadTopTen(), std::nullopt);
    expectBoxes(0, "reads and rewrites after the first");
    // ...but a clearing the player asked for, or an entry the player typed,
    // that did not reach the file always is.
    EXPECT_FALSE(book.ClearScores());
    expectBoxes(1, "Clear Scores");
    dialogs_.textAnswers = {"Ann"};
    book.UpdateHighScore(false, 500, 1);
    expectBoxes(1, "name entry");
    dialogs_.textAnswers = {"Bob"};
    book.UpdateHighScore(false, 600, 1);
    expectBoxes(1, "second name entry");

    // Once the folder can be made, the same book works again; a failure after
    // that is told afresh.
    std::filesystem::remove(blocker);
    // This read succeeds, as the folder can now be made in the blocker's place. The success also
    // ends the silence about the earlier failure, which the last step depends on.
    EXPECT_EQ(book.BestStoredScore(), 0);
    book.InitHighScoreFile();
    EXPECT_EQ(ReadBytes(path_), Fresh());
    EXPECT_TRUE(dialogs_.boxes.empty());
    // The blocker is now a folder with the score file in it, which a plain remove would refuse to
    // delete.
    std::filesystem::remove_all(blocker);
    WriteBytes(blocker, {1});
    EXPECT_EQ(book.BestStoredScore(), std::nullopt);
    expectBoxes(1, "a new failure");
}

}  // namespace
}  // namespace huestack
