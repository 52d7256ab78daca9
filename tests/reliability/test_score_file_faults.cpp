// The score file when the system fails it for real: a file system that is
// full, a folder the player may not write to, and a rewrite cut short by a
// kill. Each runs the same whoever runs the tests, as root or not. In each the table on disk stays whole, the player is told once, the
// game goes on, and once the fault is gone the next try works.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/dropling_main.h"
#include "scores/high_score_book.h"
#include "scores/record_file.h"
#include "book_game.h"
#include "child_run.h"
#include "table_check.h"
#include "tests/scores/score_fixtures.h"
#include "tests/support/child_process.h"
#include "tests/support/gtest_dialogs.h"

namespace huestack::reliability {
namespace {

using testing::Bytes;
using testing::BytesOf;
using testing::ReadBytes;
using testing::ScriptedDialogs;
using testing::TestDialogs;
using testing::WriteBytes;

std::vector<HighScoreRecord> RunEntries(std::int32_t first, int count) {
    std::vector<HighScoreRecord> records;
    for (int i = 0; i < count; ++i) records.push_back(RunEntry(first + 37 * i % 1000));
    return records;
}

std::vector<std::string> Strays(const std::filesystem::path& folder, const std::filesystem::path& table,
                                const std::filesystem::path& filler = {}) {
    std::vector<std::string> strays;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path() != table && entry.path() != filler) strays.push_back(entry.path().filename().string());
    }
    return strays;
}

// --- A full file system ------------------------------------------------------

// A tmpfs of a few pages mounted on the test's folder, then filled to the
// last byte. Each case runs in a child that alone sees the tmpfs: as root in
// a mount namespace of its own, as anyone else in a user namespace too.
class FullFileSystem : public testing::ScoreFolderTest {
protected:
    void SetUp() override {
        testing::ScoreFolderTest::SetUp();
        filler_ = folder_ / "filler";
    }

    void OnAFullDisk(const std::function<void()>& body) {
        OnASmallFileSystem(folder_, "size=64k,mode=0755", body);
    }

    // Takes every byte left, in pages and then byte by byte.
    void Fill() {
        const int fd = ::open(filler_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        ASSERT_GE(fd, 0);
        const std::vector<char> page(4096, 'x');
        while (::write(fd, page.data(), page.size()) > 0) {
        }
        while (::write(fd, page.data(), 1) > 0) {
        }
        ASSERT_EQ(errno, ENOSPC);
        ::close(fd);
    }
    void MakeRoom() { std::filesystem::remove(filler_); }

    // The box names the file and the system's reason.
    static bool TellsOfAFullDisk(const std::string& message, const std::filesystem::path& path) {
        return message.find(path.string()) != std::string::npos &&
               message.find("No space left on device") != std::string::npos;
    }

    std::filesystem::path filler_;
};

TEST_F(FullFileSystem, TheSortKeepsTheOldTableAndTellsThePlayerOnce) {
    OnAFullDisk([&] {
        const Bytes before = BytesOf(RunEntries(100, 11));
        WriteBytes(path_, before);
        Fill();
        TestDialogs boxes;
        HighScoreBook book(path_, boxes);

        const auto table = book.LoadTopTen();
        ASSERT_TRUE(table.has_value()) << "the sorted table is shown even though it could not be written";
        EXPECT_EQ(table->Lines.size(), 10u);
        book.LoadTopTen();
        EXPECT_EQ(ReadBytes(path_), before);
        EXPECT_EQ(Strays(folder_, path_, filler_), std::vector<std::string>{}) << "the half-written table is left";
        ASSERT_EQ(boxes.MessageTexts().size(), 1u) << "the same failure twice in a row is told once";
        EXPECT_TRUE(TellsOfAFullDisk(boxes.MessageTexts()[0], path_)) << boxes.MessageTexts()[0];

        MakeRoom();
        ASSERT_TRUE(book.LoadTopTen().has_value());
        const TableCheck after = CheckRunTable(ReadBytes(path_));
        EXPECT_EQ(after.problem, "");
        EXPECT_EQ(after.records, 10u);
        EXPECT_EQ(boxes.MessageTexts().size(), 1u);
    });
}

TEST_F(FullFileSystem, AnEntryThatNeedsANewPageIsRefusedWholeAndAlwaysTold) {
    OnAFullDisk([&] {
        // 132 records end four bytes short of a page: the next record needs
        // room the file system no longer has, and its first four bytes still
        // fit.
        const Bytes before = BytesOf(RunEntries(100, 132));
        ASSERT_EQ(before.size(), 4092u);
        WriteBytes(path_, before);
        Fill();
        TestDialogs boxes;
        boxes.textAnswers = {"Zed", "Zed", "Zed"};
        HighScoreBook book(path_, boxes);

        for (int game = 0; game < 2; ++game) book.UpdateHighScore(false, 5000, 3);
        EXPECT_EQ(ReadBytes(path_), before) << "a part of the entry stayed behind";
        ASSERT_EQ(boxes.MessageTexts().size(), 2u) << "a lost entry is told every time";
        EXPECT_TRUE(TellsOfAFullDisk(boxes.MessageTexts()[1], path_)) << boxes.MessageTexts()[1];

        MakeRoom();
        book.UpdateHighScore(false, 5000, 3);
        EXPECT_EQ(ReadBytes(path_).size(), before.size() + kRecordSize);
    });
}

TEST_F(FullFileSystem, ClearScoresKeepsTheTableWhenTheBlankOneCannotBeWritten) {
    OnAFullDisk([&] {
        const Bytes before = BytesOf(RunEntries(100, 10));
        WriteBytes(path_, before);
        Fill();
        TestDialogs boxes;
        HighScoreBook book(path_, boxes);

        EXPECT_FALSE(book.ClearScores());
        EXPECT_EQ(ReadBytes(path_), before);
        EXPECT_EQ(boxes.MessageTexts().size(), 1u);
        MakeRoom();
        EXPECT_TRUE(book.ClearScores());
        EXPECT_EQ(ReadBytes(path_), BytesOf({HighScoreRecord::Blank()}));
    });
}

TEST_F(FullFileSystem, AFirstStartOnAFullDiskShowsZeroAndTheNextStartMakesTheBlankRecord) {
    OnAFullDisk([&] {
        Fill();
        TestDialogs boxes;
        {
            HighScoreBook book(path_, boxes);
            EXPECT_EQ(book.BestStoredScore(), 0);
            book.InitHighScoreFile();
            EXPECT_EQ(book.BestStoredScore(), 0) << "an empty table is no failure";
        }
        EXPECT_EQ(ReadBytes(path_), Bytes{}) << "nothing half-written";
        EXPECT_EQ(boxes.MessageTexts().size(), 1u);

        MakeRoom();
        HighScoreBook book(path_, boxes);
        book.InitHighScoreFile();
        EXPECT_EQ(ReadBytes(path_), BytesOf({HighScoreRecord::Blank()}));
    });
}

// --- A folder without write permission ---------------------------------------

// The player's folder is closed to writing; the table in it is the
// player's own, with the mode the row gives. The game runs as the player:
// as the one who runs the tests, or as user nobody when that is root (the
// folder is then root's and the file given to nobody), so that both ways
// meet the same folder and file.
struct ReadOnlyRow {
    const char* name;
    std::filesystem::perms fileMode;
    // What the game over does with the entry the player names: keeps it
    // (added in place) or tells that it could not be.
    bool entryKept;
};

void PrintTo(const ReadOnlyRow& row, std::ostream* os) { *os << row.name; }

class ReadOnlyFolder : public testing::ScoreFolderTest, public ::testing::WithParamInterface<ReadOnlyRow> {
protected:
    // The folder open to reading and searching only, for everyone.
    void CloseTheFolder() {
        std::filesystem::permissions(folder_, std::filesystem::perms(0555));
    }
};

TEST_P(ReadOnlyFolder, AGameOverKeepsWhatItCanAndLosesNothing) {
    const ReadOnlyRow& row = GetParam();
    const std::vector<HighScoreRecord> entries = RunEntries(100, 4);
    const Bytes before = BytesOf(entries);
    WriteBytes(path_, before);
    ASSERT_EQ(::chown(path_.c_str(), PlayerUid(), PlayerGid()), 0);
    std::filesystem::permissions(path_, row.fileMode);
    CloseTheFolder();

    AsThePlayer(folder_, R_OK | X_OK, [&] {
        // The score makes the top ten: the player names the entry.
        ScriptedDialogs boxes;
        boxes.textAnswers = {"Zed"};
        HighScoreBook book(path_, boxes);
        // Game over at the sixteenth block.
        BookGame played(book, boxes);
        DroplingMain& game = played.game;
        game.Form_Load();
        ASSERT_GT(game.State().lblHighScore.Value(), 0) << "the best score was not read";
        game.StartGame(GameMode::Player);
        for (int ticks = 0; game.State().Timer1.Fires() && ticks < 1000; ++ticks) game.Timer1_Timer();
        ASSERT_FALSE(game.State().BlockInPlay() || game.State().Timer1.Fires()) << "the game did not end";
        EXPECT_EQ(boxes.complaints, std::vector<std::string>{});

        const std::vector<std::string> atGameOver = boxes.MessageTexts();
        if (row.entryKept) {
            EXPECT_EQ(atGameOver, std::vector<std::string>{}) << "the entry fits in the file as it is";
            const std::vector<HighScoreRecord> now = HighScoreFile(path_).Read().records;
            ASSERT_EQ(now.size(), entries.size() + 1);
            EXPECT_EQ(now.back().PlayerNameText().substr(0, 3), "Zed");
        } else {
            ASSERT_EQ(atGameOver.size(), 1u) << "the lost entry is told";
            EXPECT_EQ(ReadBytes(path_), before) << "the table changed";
        }
        const Bytes afterGameOver = ReadBytes(path_);

        // The High Scores window opens after game over and sorts the table,
        // which it cannot put back in the folder: that is told once however
        // often the window opens, and at most once over the whole game over.
        for (int window = 0; window < 2; ++window) {
            const std::optional<TopTenTable> table = book.LoadTopTen();
            ASSERT_TRUE(table.has_value()) << "the table could not be shown";
            EXPECT_EQ(table->Lines.size(), entries.size() + (row.entryKept ? 1 : 0)) << "the table shown lost a line";
        }
        const std::vector<std::string> told = boxes.MessageTexts();
        ASSERT_EQ(told.size(), 1u) << "one box, not " << told.size();
        EXPECT_NE(told[0].find(path_.string()), std::string::npos) << told[0];
        EXPECT_NE(told[0].find("Permission denied"), std::string::npos) << told[0];
        EXPECT_EQ(ReadBytes(path_), afterGameOver) << "the table was changed by a rewrite that failed";
        EXPECT_EQ(Strays(folder_, path_), std::vector<std::string>{}) << "a stray file was made";
    });
    // Nothing lost: whatever the player could not write, the four entries
    // are all there, byte for byte, first.
    const Bytes after = ReadBytes(path_);
    ASSERT_GE(after.size(), before.size());
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
    EXPECT_EQ(after.size(), before.size() + (row.entryKept ? kRecordSize : 0));
}

INSTANTIATE_TEST_SUITE_P(
    TheTable, ReadOnlyFolder,
    ::testing::Values(
        // Nothing can be written: the table stays byte for byte.
        ReadOnlyRow{"FileReadOnlyToo", std::filesystem::perms(0444), false},
        // The file takes the entry in place; only the sorted rewrite, which
        // needs a new file in the folder, cannot be made.
        ReadOnlyRow{"FileWritable", std::filesystem::perms(0644), true}),
    [](const auto& info) { return std::string(info.param.name); });

class ReadOnlyFolderWithoutTable : public testing::ScoreFolderTest {};

TEST_F(ReadOnlyFolderWithoutTable, AMissingFileIsToldOnceAndTheBestScoreIsZero) {
    std::filesystem::permissions(folder_, std::filesystem::perms(0555));
    AsThePlayer(folder_, R_OK | X_OK, [&] {
        ScriptedDialogs boxes;
        HighScoreBook book(path_, boxes);
        EXPECT_FALSE(book.BestStoredScore().has_value()) << "a file that cannot be made gave a best score";
        book.InitHighScoreFile();
        EXPECT_FALSE(book.NewHighScore(500)) << "a score entered a table that cannot be read";
        const std::vector<std::string> messages = boxes.MessageTexts();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find("Permission denied"), std::string::npos) << messages[0];
    });
    EXPECT_FALSE(std::filesystem::exists(path_));
}

// --- A rewrite cut short -------------------------------------------------------

// Writes what it is given, then the process dies on the spot: the kill lands
// after the new table is written and before it is renamed into place.
class DyingWriter final : public FileWriter {
public:
    std::ptrdiff_t WriteAt(int fd, const unsigned char* data, std::size_t size, std::int64_t offset) override {
        const ssize_t written = ::pwrite(fd, data, size, static_cast<off_t>(offset));
        ::kill(::getpid(), SIGKILL);
        ::pause();
        return written;
    }
};

class KilledRewrite : public testing::ScoreFolderTest {};

TEST_F(KilledRewrite, KeepsTheOldTableAndTheNextRewriteLeavesNoStrayFile) {
    const Bytes before = BytesOf(RunEntries(100, 11));
    WriteBytes(path_, before);
    testing::ChildProcess child([&] {
        static DyingWriter dying;
        ScriptedDialogs boxes;
        HighScoreBook book(HighScoreFile(path_, dying), boxes);
        book.LoadTopTen();
    });
    ASSERT_TRUE(child.Started());
    const int status = child.Wait();
    ASSERT_TRUE(WIFSIGNALED(status)) << "the rewrite was not cut short";
    EXPECT_EQ(ReadBytes(path_), before) << "the table is not whole after the kill";

    TestDialogs boxes;
    HighScoreBook book(path_, boxes);
    ASSERT_TRUE(book.LoadTopTen().has_value());
    EXPECT_EQ(CheckRunTable(ReadBytes(path_)).records, 10u);
    // Every crash in a rewrite would otherwise leave one more file in the
    // player's data folder, for ever.
    EXPECT_EQ(Strays(folder_, path_), std::vector<std::string>{})
        << "the new table of the killed rewrite is still lying in the folder";
}

}  // namespace
}  // namespace huestack::reliability
