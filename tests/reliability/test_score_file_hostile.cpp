// The score file on a file system set against it: a pipe, a device or a huge
// file where the table should be, a table kept elsewhere through a link, a
// link to nothing, a file of chosen permissions, a file the player may not
// write, and no home folder at all. Nothing hangs, nothing grows without
// bound, and no file changes that the player did not mean to change.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "book_game.h"
#include "child_run.h"
#include "game/dropling_main.h"
#include "scores/high_score_book.h"
#include "scores/record_file.h"
#include "table_check.h"
#include "tests/scores/score_fixtures.h"
#include "tests/support/gtest_dialogs.h"

namespace huestack::reliability {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::BytesOf;
using testing::ReadBytes;
using testing::ScriptedDialogs;
using testing::TestDialogs;
using testing::WriteBytes;

std::vector<HighScoreRecord> Entries(std::initializer_list<std::int32_t> scores) {
    std::vector<HighScoreRecord> records;
    for (std::int32_t score : scores) records.push_back(RunEntry(score));
    return records;
}

std::vector<std::string> NamesIn(const fs::path& folder) {
    std::error_code ignored;
    return fs::exists(folder, ignored) ? testing::NamesIn(folder) : std::vector<std::string>{};
}

// What a path is, as lstat sees it, for "nothing changed".
struct Seen {
    mode_t mode = 0;
    off_t size = 0;
    ino_t inode = 0;
    bool operator==(const Seen&) const = default;
};

Seen Look(const fs::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return {};
    return {status.st_mode, status.st_size, status.st_ino};
}

// A game played to its end in column 0, as at start-up and game over: the
// best score, the blank record, the top-ten test (and the name, where the
// score makes the table), and the High Scores window.
std::string PlayOneGame(HighScoreBook& book, ScriptedDialogs& boxes) {
    BookGame played(book, boxes);
    DroplingMain& game = played.game;
    boxes.textAnswers = {"Zed"};
    game.Form_Load();
    game.StartGame(GameMode::Player);
    for (int ticks = 0; game.State().Timer1.Fires() && ticks < 1000; ++ticks) game.Timer1_Timer();
    if (game.State().Timer1.Fires()) return "the game did not end";
    book.LoadTopTen();
    return {};
}

// --- Things at the path that are no table ------------------------------------

struct NoTable {
    const char* name;
    std::function<void(const fs::path& path)> make;
    const char* reason;  // a part of the one box
    // Clear Scores, which the player asks for, may put the blank table in
    // place of a plain file that is too large to read; nothing else may.
    bool clearable = false;
};

void PrintTo(const NoTable& c, std::ostream* os) { *os << c.name; }

class ScoreFileIsNoTable : public testing::ScoreFolderTest, public ::testing::WithParamInterface<NoTable> {};

TEST_P(ScoreFileIsNoTable, TheGameGoesOnAfterOneBoxAndThePathIsLeftAsItWas) {
    const NoTable& c = GetParam();
    c.make(path_);
    const Seen before = Look(path_);
    const std::vector<std::string> namesBefore = NamesIn(folder_);

    const std::string problem = InChild({}, [&]() -> std::string {
        ScriptedDialogs boxes;
        HighScoreBook book(path_, boxes);
        if (const std::string played = PlayOneGame(book, boxes); !played.empty()) return played;
        if (!boxes.complaints.empty()) return boxes.complaints.front();
        // The game's own "Better luck next time..." box comes at game over;
        // the file's trouble is told once, at start-up.
        std::vector<std::string> told;
        for (const std::string& text : boxes.MessageTexts()) {
            if (text.find("high-score file") != std::string::npos) told.push_back(text);
        }
        if (told.size() != 1) return std::to_string(told.size()) + " boxes about the file, not one";
        if (told[0].find(path_.string()) == std::string::npos || told[0].find(c.reason) == std::string::npos) {
            return "the box does not name the file and \"" + std::string(c.reason) + "\": " + told[0];
        }
        if (book.ClearScores() != c.clearable) return "Clear Scores did not do as it should";
        return {};
    });
    EXPECT_EQ(problem, "");
    if (c.clearable) {
        EXPECT_EQ(ReadBytes(path_), BytesOf({HighScoreRecord::Blank()}));
    } else {
        EXPECT_EQ(Look(path_), before) << "the path was changed";
    }
    EXPECT_EQ(NamesIn(folder_), namesBefore) << "a file was made beside it";
}

void Sparse(const fs::path& path, std::uintmax_t size) {
    WriteBytes(path, BytesOf(Entries({500, 700})));
    fs::resize_file(path, size);
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, ScoreFileIsNoTable,
    ::testing::Values(
        // Opened for reading, a pipe with no writer waits for ever.
        NoTable{"Pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "It is a pipe"},
        // Read as a file, it never ends.
        NoTable{"LinkToDevZero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "It is a device"},
        NoTable{"FourGigabytes", [](const fs::path& p) { Sparse(p, std::uintmax_t{4} << 30); },
                "It is 4294967296 bytes long", true},
        NoTable{"OneRecordTooMany", [](const fs::path& p) { Sparse(p, kLargestScoreFile + kRecordSize); },
                "more than a table of scores can be", true},
        // Nothing is made at the far end of the link, nor in its place.
        NoTable{"LinkToNothing", [](const fs::path& p) { fs::create_symlink("elsewhere/Scores.dat", p); },
                "is a link to \"elsewhere/Scores.dat\", which does not exist"},
        // open() turns it away with "No such device or address".
        NoTable{"Socket", [](const fs::path& p) { testing::MakeSocket(p); }, "It is a socket, not a file"}),
    [](const auto& info) { return std::string(info.param.name); });

class LargestScoreFile : public testing::ScoreFolderTest {};

TEST_F(LargestScoreFile, TheLargestFileTheGameCouldWriteIsStillRead) {
    Bytes bytes;
    for (std::uintmax_t k = 0; k < kLargestScoreFile / kRecordSize; ++k) {
        const RecordBytes record = RunEntry(static_cast<std::int32_t>(k % 5000 + 1)).Encode();
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    WriteBytes(path_, bytes);
    TestDialogs boxes;
    HighScoreBook book(path_, boxes);
    EXPECT_EQ(book.BestStoredScore(), 5000);
    ASSERT_TRUE(book.LoadTopTen().has_value());
    EXPECT_EQ(boxes.MessageTexts(), std::vector<std::string>{});
    EXPECT_EQ(CheckRunTable(ReadBytes(path_)).records, 10u);
}

// A table at the bound and next to it, as a table can get there: Ann's 5000
// and blank slots, then one game that makes the top ten, then the next
// start. What the game writes it can read again: one under the bound takes
// the entry; at the bound the entry is refused with one box and the file is
// left as it was, until the High Scores window of that same game over cuts
// it back to ten; one over the bound (not the game's doing) stays unread.
struct NearTheBound {
    const char* name;
    std::uintmax_t records;
    const char* told;  // the one box about the file, or nothing
    std::size_t kept;  // records after the game over
};

void PrintTo(const NearTheBound& c, std::ostream* os) { *os << c.name; }

class TableAtItsBound : public testing::ScoreFolderTest, public ::testing::WithParamInterface<NearTheBound> {};

TEST_P(TableAtItsBound, StaysReadableAfterAGameOverThatMakesTheTopTen) {
    const NearTheBound& c = GetParam();
    Bytes bytes = BytesOf({testing::Entry("Ann", 5000, 9)});
    const RecordBytes blank = HighScoreRecord::Blank().Encode();
    for (std::uintmax_t k = 1; k < c.records; ++k) bytes.insert(bytes.end(), blank.begin(), blank.end());
    WriteBytes(path_, bytes);

    TestDialogs boxes;
    HighScoreBook book(path_, boxes);
    ASSERT_EQ(PlayOneGame(book, boxes), "");
    std::vector<std::string> told;
    for (const std::string& text : boxes.MessageTexts()) {
        if (text.find("high-score file") != std::string::npos) told.push_back(text);
    }
    if (c.told == nullptr) {
        EXPECT_EQ(told, std::vector<std::string>{});
    } else {
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find(c.told), std::string::npos) << told[0];
    }
    EXPECT_EQ(fs::file_size(path_), c.kept * kRecordSize);

    // The next start reads the table and says nothing about it.
    if (c.kept == 10) {
        TestDialogs again;
        HighScoreBook nextStart(path_, again);
        BookGame next(nextStart, again);
        DroplingMain& game = next.game;
        game.Form_Load();
        EXPECT_EQ(again.boxes.size(), 0u);
        EXPECT_EQ(game.State().lblHighScore.Text(), "5000");
        const std::vector<HighScoreRecord> table = HighScoreFile(path_).Read().records;
        EXPECT_EQ(table.front().PlayerNameText().substr(0, 3), "Ann");
        // The game's own entry came second, unless the full table refused it.
        EXPECT_EQ(table[1].Score > 0, c.told == nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, TableAtItsBound,
    ::testing::Values(NearTheBound{"OneRecordUnder", kMostRecords - 1, nullptr, 10},
                      NearTheBound{"AtTheBound", kMostRecords, "It already holds 135300 records", 10},
                      NearTheBound{"OneRecordOver", kMostRecords + 1, "It is 4194331 bytes long", kMostRecords + 1}),
    [](const auto& info) { return std::string(info.param.name); });

// --- A table kept elsewhere through a link -------------------------------------

struct LinkedTable {
    const char* name;
    bool relative;
};

void PrintTo(const LinkedTable& c, std::ostream* os) { *os << c.name; }

class LinkedScoreFile : public testing::ScoreFolderTest, public ::testing::WithParamInterface<LinkedTable> {};

TEST_P(LinkedScoreFile, EveryChangeActsOnTheFileTheLinkNames) {
    const fs::path elsewhere = folder_ / "elsewhere";
    const fs::path table = elsewhere / "kept.dat";
    fs::create_directories(elsewhere);
    WriteBytes(table, BytesOf(Entries({500, 700})));
    fs::create_symlink(GetParam().relative ? fs::path("elsewhere/kept.dat") : table, path_);
    const auto stillALink = [&] {
        EXPECT_TRUE(fs::is_symlink(path_)) << "the link was replaced by a file";
        EXPECT_EQ(testing::NamesIn(folder_), (std::vector<std::string>{"DroplingHighScore.dat", "elsewhere"}));
        EXPECT_EQ(testing::NamesIn(elsewhere), std::vector<std::string>{"kept.dat"}) << "a stray file";
    };

    TestDialogs boxes;
    boxes.textAnswers = {"Zed", "Zed"};
    HighScoreBook book(path_, boxes);
    book.UpdateHighScore(false, 900, 3);
    EXPECT_EQ(fs::file_size(table), 3 * kRecordSize);
    stillALink();

    ASSERT_TRUE(book.LoadTopTen().has_value());
    EXPECT_EQ(CheckRunTable(ReadBytes(table)).records, 10u);
    EXPECT_EQ(HighScoreFile(table).Read().records.front().Score, 900);
    stillALink();

    // Later entries still reach the table, not a file of their own.
    book.UpdateHighScore(false, 1200, 4);
    EXPECT_EQ(fs::file_size(table), 11 * kRecordSize);
    ASSERT_TRUE(book.ClearScores());
    EXPECT_EQ(ReadBytes(table), BytesOf({HighScoreRecord::Blank()}));
    stillALink();
    EXPECT_EQ(boxes.MessageTexts(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Hostile, LinkedScoreFile,
                         ::testing::Values(LinkedTable{"AbsoluteLink", false}, LinkedTable{"RelativeLink", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Permissions ----------------------------------------------------------------

class ScoreFilePermissions : public testing::ScoreFolderTest {};

TEST_F(ScoreFilePermissions, ARewriteKeepsTheModeOfTheFileItReplaces) {
    for (const fs::perms mode : {fs::perms(0600), fs::perms(0640), fs::perms(0664), fs::perms(0604)}) {
        WriteBytes(path_, BytesOf(Entries({300, 900, 500})));
        fs::permissions(path_, mode);
        TestDialogs boxes;
        HighScoreBook book(path_, boxes);
        ASSERT_TRUE(book.LoadTopTen().has_value());
        EXPECT_EQ(fs::status(path_).permissions(), mode) << "after the High Scores window";
        ASSERT_TRUE(book.ClearScores());
        EXPECT_EQ(fs::status(path_).permissions(), mode) << "after Clear Scores";
        EXPECT_EQ(boxes.boxes.size(), 0u);
    }
}

// The owner goes with the mode where the system lets it (as root); where it
// does not (another user's file that anyone may write, rewritten as user
// nobody), the new table is the player's own, with the old mode, and the
// rewrite still goes through.
TEST_F(ScoreFilePermissions, ARewriteKeepsTheOwnerWhereTheSystemLetsIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file away, and only root may make one to give";
    constexpr uid_t kNobody = 65534;
    WriteBytes(path_, BytesOf(Entries({300, 900, 500})));
    ASSERT_EQ(::chown(path_.c_str(), kNobody, kNobody), 0);
    fs::permissions(path_, fs::perms(0640));
    TestDialogs boxes;
    HighScoreBook book(path_, boxes);
    ASSERT_TRUE(book.LoadTopTen().has_value());
    struct stat status {};
    ASSERT_EQ(::stat(path_.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, kNobody);
    EXPECT_EQ(status.st_gid, kNobody);
    EXPECT_EQ(status.st_mode & 07777, 0640u);

    // Now root's file, open to all, rewritten by nobody, who cannot give it
    // back to root.
    ASSERT_EQ(::chown(path_.c_str(), 0, 0), 0);
    fs::permissions(path_, fs::perms(0666));
    fs::permissions(folder_, fs::perms(0777));
    const std::string problem = InChild({.asOrdinaryUser = true, .reach = folder_}, [&]() -> std::string {
        ScriptedDialogs quiet;
        quiet.textAnswers = {"Zed"};
        HighScoreBook theirs(path_, quiet);
        theirs.UpdateHighScore(false, 1000, 2);
        if (!theirs.LoadTopTen()) return "the table was not shown";
        if (!quiet.complaints.empty()) return quiet.complaints.front();
        if (!quiet.Messages().empty()) return "told: " + quiet.Messages().front().text;
        return {};
    });
    if (problem.starts_with(kNobodyCannotReach)) GTEST_SKIP() << problem;
    EXPECT_EQ(problem, "");
    ASSERT_EQ(::stat(path_.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, kNobody);
    EXPECT_EQ(status.st_mode & 07777, 0666u);
    EXPECT_EQ(HighScoreFile(path_).Read().records.front().Score, 1000);
    EXPECT_EQ(testing::NamesIn(folder_), std::vector<std::string>{"DroplingHighScore.dat"});
}

TEST_F(ScoreFilePermissions, AFileThePlayerMayNotWriteIsNeverReplaced) {
    // The player's own file, read-only, whoever runs the tests.
    WriteBytes(path_, BytesOf(Entries({300, 900, 500})));
    ASSERT_EQ(::chown(path_.c_str(), PlayerUid(), PlayerGid()), 0);
    fs::permissions(path_, fs::perms(0444));
    // The folder is open to all, so that only the file's own mode stands in
    // the way of a new table renamed over it.
    fs::permissions(folder_, fs::perms(0777));
    const Seen before = Look(path_);
    const Bytes bytes = ReadBytes(path_);

    const std::string problem = InChild({.asOrdinaryUser = true, .reach = folder_}, [&]() -> std::string {
        ScriptedDialogs boxes;
        boxes.textAnswers = {"Zed"};
        HighScoreBook book(path_, boxes);
        book.UpdateHighScore(false, 1000, 2);
        const std::optional<TopTenTable> table = book.LoadTopTen();
        if (!table || table->Top.front().Score != 900) return "the table was not shown as it stands";
        if (book.ClearScores()) return "Clear Scores reported success";
        if (!boxes.complaints.empty()) return boxes.complaints.front();
        if (boxes.Messages().empty()) return "no box";
        for (const std::string& text : boxes.MessageTexts()) {
            if (text.find("could not be written: Permission denied") == std::string::npos) return "told: " + text;
        }
        return {};
    });
    if (problem.starts_with(kNobodyCannotReach)) GTEST_SKIP() << problem;
    EXPECT_EQ(problem, "");
    EXPECT_EQ(Look(path_), before) << "the file was replaced";
    EXPECT_EQ(ReadBytes(path_), bytes);
    EXPECT_EQ(testing::NamesIn(folder_), std::vector<std::string>{"DroplingHighScore.dat"});
}

// --- No home folder -------------------------------------------------------------

class NoHomeFolder : public testing::ScoreFolderTest {};

TEST_F(NoHomeFolder, OneBoxSaysSoAndTheGamePlaysOnWithoutATable) {
    // Working in an empty folder shows that nothing is made "here" instead.
    const fs::path before = fs::current_path();
    fs::current_path(folder_);
    TestDialogs boxes;
    HighScoreBook book(fs::path(), boxes);
    const std::string played = PlayOneGame(book, boxes);
    const bool cleared = book.ClearScores();
    fs::current_path(before);
    ASSERT_EQ(played, "");
    EXPECT_FALSE(cleared);
    // Start-up, the entry test and the High Scores window say it once; the
    // game over's own box follows; Clear Scores, asked for, is answered.
    EXPECT_EQ(boxes.MessageTexts(), (std::vector<std::string>{kNoHomeFolderMessage, "Better luck next time...",
                                                              kNoHomeFolderMessage}));
    EXPECT_EQ(testing::NamesIn(folder_), std::vector<std::string>{}) << "a file was made in the working folder";
}

}  // namespace
}  // namespace huestack::reliability
