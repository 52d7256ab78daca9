// The score file when the system fails it for real: a file system that is
// full, a folder the player may not write to, and a rewrite cut short by a
// kill. In each the table on disk stays whole, the player is told once, the
// game goes on, and once the fault is gone the next try works.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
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
// last byte. Needs the right to mount (root in a container that allows it).
class FullFileSystem : public testing::ScoreFolderTest {
protected:
    void SetUp() override {
        testing::ScoreFolderTest::SetUp();
        if (::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0755") != 0) {
            GTEST_SKIP() << "a small tmpfs cannot be mounted here (" << std::strerror(errno)
                         << "); the writer that fails after n bytes covers the full disk in tests/scores";
        }
        mounted_ = true;
        filler_ = folder_ / "filler";
    }
    void TearDown() override {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
        testing::ScoreFolderTest::TearDown();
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

    bool mounted_ = false;
    std::filesystem::path filler_;
};

TEST_F(FullFileSystem, TheSortKeepsTheOldTableAndTellsThePlayerOnce) {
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
}

TEST_F(FullFileSystem, AnEntryThatNeedsANewPageIsRefusedWholeAndAlwaysTold) {
    // 132 records end four bytes short of a page: the next record needs room
    // the file system no longer has, and its first four bytes still fit.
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
}

TEST_F(FullFileSystem, ClearScoresKeepsTheTableWhenTheBlankOneCannotBeWritten) {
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
}

TEST_F(FullFileSystem, AFirstStartOnAFullDiskShowsZeroAndTheNextStartMakesTheBlankRecord) {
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
}

// --- A folder without write permission ---------------------------------------

// Runs `check` as a user without write permission on the folder: as user
// nobody in a child process when the tests run as root, for whom permission
// bits mean nothing; otherwise in this process, the folder made read-only.
std::string WithoutWritePermission(const std::filesystem::path& folder,
                                   const std::function<std::string()>& check) {
    if (::geteuid() != 0) {
        std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                                 std::filesystem::perms::group_read | std::filesystem::perms::others_read);
        return check();
    }
    return InChild({.asOrdinaryUser = true, .reach = folder, .reachAccess = R_OK | X_OK}, check);
}

class ReadOnlyFolder : public testing::ScoreFolderTest {};

TEST_F(ReadOnlyFolder, AGameEndsNormallyAndTheTableStaysAsItWas) {
    const Bytes before = BytesOf(RunEntries(100, 4));
    WriteBytes(path_, before);
    const std::string problem = WithoutWritePermission(folder_, [&]() -> std::string {
        // The score makes the top ten: the player names the entry.
        ScriptedDialogs boxes;
        boxes.textAnswers = {"Zed"};
        HighScoreBook book(path_, boxes);
        // Game over at the sixteenth block.
        BookGame played(book, boxes);
        DroplingMain& game = played.game;
        game.Form_Load();
        if (game.State().lblHighScore.Value() <= 0) return "the best score was not read";
        game.StartGame(GameMode::Player);
        for (int ticks = 0; game.State().Timer1.Fires() && ticks < 1000; ++ticks) game.Timer1_Timer();
        if (game.State().BlockInPlay() || game.State().Timer1.Fires()) return "the game did not end";
        if (!boxes.complaints.empty()) return boxes.complaints.front();
        const std::vector<std::string> messages = boxes.MessageTexts();
        if (messages.size() != 1) return std::to_string(messages.size()) + " boxes, not one";
        const std::string& told = messages[0];
        if (told.find(path_.string()) == std::string::npos || told.find("Permission denied") == std::string::npos) {
            return "the box does not name the file and the reason: " + told;
        }
        // The High Scores window opens after game over and sorts the table.
        if (!book.LoadTopTen().has_value()) return "the table could not be shown";
        if (ReadBytes(path_) != before) return "the table changed";
        if (!Strays(folder_, path_).empty()) return "a stray file was made";
        return {};
    });
    if (problem.starts_with(kNobodyCannotReach)) GTEST_SKIP() << problem;
    EXPECT_EQ(problem, "");
    EXPECT_EQ(ReadBytes(path_), before);
}

TEST_F(ReadOnlyFolder, AMissingFileIsToldOnceAndTheBestScoreIsZero) {
    const std::string problem = WithoutWritePermission(folder_, [&]() -> std::string {
        ScriptedDialogs boxes;
        HighScoreBook book(path_, boxes);
        if (book.BestStoredScore().has_value()) return "a file that cannot be made gave a best score";
        book.InitHighScoreFile();
        if (book.NewHighScore(500)) return "a score entered a table that cannot be read";
        const std::vector<std::string> messages = boxes.MessageTexts();
        if (messages.size() != 1) return std::to_string(messages.size()) + " boxes, not one";
        if (messages[0].find("Permission denied") == std::string::npos) return "told: " + messages[0];
        return {};
    });
    if (problem.starts_with(kNobodyCannotReach)) GTEST_SKIP() << problem;
    EXPECT_EQ(problem, "");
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
