// Another copy of the game that keeps the table locked: stopped with Ctrl+Z
// half-way through a rewrite, or stuck on a slow disk. This copy waits a
// short while for it, then tells the player that the table is in use and
// plays on as it does when the file cannot be written: at start-up, at a
// game over that makes the top ten, and at Clear Scores. The lock is held by
// a real process of its own, as flock(1) would hold it.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "book_game.h"
#include "lock_holder.h"
#include "game/dropling_main.h"
#include "scores/high_score_book.h"
#include "scores/record_file.h"
#include "scores/shown_path.h"
#include "table_check.h"
#include "tests/scores/score_fixtures.h"
#include "tests/support/gtest_dialogs.h"

namespace huestack::reliability {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::BytesOf;
using testing::ReadBytes;
using testing::TestDialogs;
using testing::WriteBytes;

// Wall and CPU time of one step, for the figures: the wait sleeps, so its
// CPU time stays near nothing however long it lasts.
struct Took {
    double seconds = 0;
    double cpuSeconds = 0;
};

double CpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

template <typename Step>
Took Timed(Step&& step) {
    const auto start = std::chrono::steady_clock::now();
    const double cpu = CpuSeconds();
    step();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), CpuSeconds() - cpu};
}

void Report(const char* what, const Took& took) {
    std::printf("[figures] lock held by another process, %s: %.2f s, %.0f ms of CPU\n", what, took.seconds,
                took.cpuSeconds * 1000);
}

class HeldLock : public testing::ScoreFolderTest {
protected:
    void SetUp() override {
        testing::ScoreFolderTest::SetUp();
        inUse_ = "the table is in use by another copy of the game, which has kept its folder \"" +
                 ShownPath(folder_.native()) + "\" locked for 2 seconds";
    }

    // The one box about the file, or what else was shown.
    std::string OneBoxInUse(const TestDialogs& boxes) const {
        std::vector<std::string> told;
        for (const std::string& text : boxes.MessageTexts()) {
            if (text.find("high-score file") != std::string::npos) told.push_back(text);
        }
        if (told.size() != 1) return std::to_string(told.size()) + " boxes about the file, not one";
        if (told[0].find(inUse_) == std::string::npos) return "the box says: " + told[0];
        return {};
    }

    std::string inUse_;
};

std::vector<HighScoreRecord> Table() { return {RunEntry(5000), RunEntry(300), RunEntry(900)}; }

// A game in column 0 that ends after a few blocks with a score that makes
// any table of fewer than ten entries.
void PlayToGameOver(DroplingMain& game) {
    game.StartGame(GameMode::Player);
    for (int ticks = 0; game.State().Timer1.Fires() && ticks < 1000; ++ticks) game.Timer1_Timer();
    ASSERT_FALSE(game.State().Timer1.Fires()) << "the game did not end";
}

TEST_F(HeldLock, AFirstStartWaitsAWhileThenSaysSoAndThePlayerPlays) {
    const LockHolder holder(folder_);
    ASSERT_TRUE(holder.Locked());
    TestDialogs boxes;
    HighScoreBook book(path_, boxes);
    BookGame played(book, boxes);
    DroplingMain& game = played.game;

    const Took start = Timed([&] { game.Form_Load(); });
    Report("a first start", start);
    EXPECT_EQ(OneBoxInUse(boxes), "");
    EXPECT_EQ(game.State().lblHighScore.Text(), "0");
    EXPECT_TRUE(holder.StillHolding()) << "the start waited for the other copy to let the table go";

    // The game plays on, with no table to enter into: the game over tries
    // once more to give the table its blank record, waits as long, and says
    // why the score cannot be entered.
    PlayToGameOver(game);
    const std::vector<std::string> told = boxes.MessageTexts();
    ASSERT_EQ(told.size(), 3u);
    EXPECT_NE(told[1].find(inUse_), std::string::npos) << told[1];
    EXPECT_EQ(told[2], "Better luck next time...");
    EXPECT_TRUE(ReadBytes(path_).empty()) << "the blank record was written past the lock";
}

// The other copy lets go after a first start that found the table locked:
// the first game over gives the table its blank record, and a score that
// makes the top ten is entered as after any other start.
TEST_F(HeldLock, AFirstStartWhileLockedEntersTheFirstScoreOnceTheOtherCopyLetsGo) {
    LockHolder holder(folder_);
    ASSERT_TRUE(holder.Locked());
    TestDialogs boxes;
    HighScoreBook book(path_, boxes);
    BookGame played(book, boxes);
    DroplingMain& game = played.game;
    game.Form_Load();
    ASSERT_EQ(OneBoxInUse(boxes), "");
    ASSERT_TRUE(ReadBytes(path_).empty());

    holder.LetGo();
    boxes.textAnswers = {"Zed"};
    PlayToGameOver(game);
    ASSERT_EQ(boxes.Questions().size(), 1u) << "no name box";
    EXPECT_EQ(boxes.Questions()[0].title, "Game Over");
    EXPECT_EQ(boxes.MessageTexts().size(), 1u) << boxes.MessageTexts().back();
    const int score = std::stoi(game.State().lblScore.Text());
    ASSERT_GT(score, 0);
    const auto level = static_cast<std::int16_t>(std::stoi(game.State().lblLevel.Text()));
    EXPECT_EQ(ReadBytes(path_), BytesOf({HighScoreRecord::Blank(), testing::Entry("Zed", score, level)}));
}

TEST_F(HeldLock, AStartWithATableNeitherWaitsNorTells) {
    const Bytes table = BytesOf(Table());
    WriteBytes(path_, table);
    const LockHolder holder(folder_);
    ASSERT_TRUE(holder.Locked());
    TestDialogs boxes;
    HighScoreBook book(path_, boxes);
    BookGame played(book, boxes);
    DroplingMain& game = played.game;

    const Took start = Timed([&] { game.Form_Load(); });
    Report("a start with a table", start);
    EXPECT_EQ(boxes.boxes.size(), 0u);
    EXPECT_EQ(game.State().lblHighScore.Text(), "5000");
    EXPECT_EQ(ReadBytes(path_), table);
    EXPECT_TRUE(holder.StillHolding()) << "the start waited for the other copy though it had nothing to write";
}

TEST_F(HeldLock, AGameOverTellsOnceShowsTheTableAndLeavesTheFileAsItWas) {
    const Bytes table = BytesOf(Table());
    WriteBytes(path_, table);
    TestDialogs boxes;
    HighScoreBook book(path_, boxes);
    BookGame played(book, boxes);
    DroplingMain& game = played.game;
    game.Form_Load();
    ASSERT_EQ(boxes.boxes.size(), 0u);
    // The score makes the top ten: the player names the entry.
    boxes.textAnswers = {"Zed"};

    const LockHolder holder(folder_);
    ASSERT_TRUE(holder.Locked());
    std::optional<TopTenTable> shown;
    const Took over = Timed([&] {
        PlayToGameOver(game);
        // The game over opens the High Scores window, which sorts the table.
        shown = book.LoadTopTen();
    });
    Report("a game over in the top ten and the High Scores window", over);
    // The entry and the window's rewrite both wait and fail; the player is
    // told once.
    EXPECT_EQ(OneBoxInUse(boxes), "");
    ASSERT_TRUE(shown.has_value()) << "the window shows no table";
    ASSERT_EQ(shown->Lines.size(), 3u);
    EXPECT_EQ(shown->Lines.front().Score, 5000);
    EXPECT_EQ(ReadBytes(path_), table);
    EXPECT_EQ(testing::NamesIn(folder_), std::vector<std::string>{"DroplingHighScore.dat"});
    EXPECT_TRUE(holder.StillHolding()) << "the game over waited for the other copy to let the table go";
}

TEST_F(HeldLock, ClearScoresSaysSoAndKeepsTheTable) {
    const Bytes table = BytesOf(Table());
    WriteBytes(path_, table);
    const LockHolder holder(folder_);
    ASSERT_TRUE(holder.Locked());
    TestDialogs boxes;
    HighScoreBook book(path_, boxes);

    bool cleared = true;
    const Took clear = Timed([&] { cleared = book.ClearScores(); });
    Report("Clear Scores", clear);
    EXPECT_FALSE(cleared);
    EXPECT_EQ(OneBoxInUse(boxes), "");
    EXPECT_EQ(ReadBytes(path_), table);
    EXPECT_TRUE(holder.StillHolding()) << "Clear Scores waited for the other copy to let the table go";

    // Asked again, it is told again: the player asked for it.
    EXPECT_FALSE(book.ClearScores());
    EXPECT_EQ(boxes.MessageTexts().size(), 2u);
}

TEST_F(HeldLock, OnceTheOtherCopyLetsGoTheNextChangeGoesThrough) {
    WriteBytes(path_, BytesOf(Table()));
    TestDialogs boxes;
    HighScoreBook book(path_, boxes);
    {
        const LockHolder holder(folder_);
        ASSERT_TRUE(holder.Locked());
        EXPECT_FALSE(book.ClearScores());
    }
    EXPECT_TRUE(book.ClearScores());
    EXPECT_EQ(ReadBytes(path_), BytesOf({HighScoreRecord::Blank()}));
}

}  // namespace
}  // namespace huestack::reliability
