// A process that stores scores and sorts the table in a loop, killed with
// SIGKILL at random moments, over and over. Between two kills it reports on a
// pipe each score once the table has it. After every kill the file must be a
// valid table, and every score reported stored must still be in it, unless
// ten higher scores have pushed it out of the top ten: the scores only grow,
// so that is easy to tell.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "run_settings.h"
#include "scores/high_score_book.h"
#include "table_check.h"
#include "tests/scores/score_fixtures.h"
#include "tests/support/child_process.h"
#include "tests/support/gtest_dialogs.h"

namespace huestack::reliability {
namespace {

// What the child writes on the pipe besides the scores it has stored.
constexpr std::int32_t kRefused = -1;  // a higher score than all did not enter
constexpr std::int32_t kTold = -2;     // the book showed a failure box, or asked what it should not

void Report(int fd, std::int32_t value) {
    // Four bytes to a pipe arrive whole or not at all.
    while (::write(fd, &value, sizeof value) < 0 && errno == EINTR) {
    }
}

// The child's whole life: start up as the game does, then game over after
// game over, each score higher than the last, each followed by the High
// Scores window's sort and trim. It never returns; the parent kills it.
[[noreturn]] void StoreScoresForEver(const std::filesystem::path& path, int fd, std::int32_t first) {
    testing::ScriptedDialogs dialogs;
    HighScoreBook book(path, dialogs);
    book.BestStoredScore();
    book.InitHighScoreFile();
    for (std::int32_t score = first;; ++score) {
        if (!book.NewHighScore(score)) {
            Report(fd, kRefused);
            ::_exit(3);
        }
        // Every entry is named after its score, as the table check expects.
        dialogs.textAnswers = {RunName(score)};
        book.UpdateHighScore(false, score, RunLevel(score));
        if (!dialogs.Messages().empty() || !dialogs.complaints.empty()) {
            Report(fd, kTold);
            ::_exit(4);
        }
        dialogs.boxes.clear();
        Report(fd, score);
        book.LoadTopTen();
        if (!dialogs.boxes.empty()) {
            Report(fd, kTold);
            ::_exit(4);
        }
    }
}

class ScoreFileKills : public testing::ScoreFolderTest {};

TEST_F(ScoreFileKills, NoReportedScoreIsLostAndTheTableStaysWhole) {
    const RunSettings& settings = Settings();
    std::mt19937_64 moments(static_cast<std::uint64_t>(settings.killSeed));
    std::vector<std::int32_t> reported;
    std::int32_t next = 1;
    std::int64_t kills = 0;
    std::int64_t quickKills = 0;
    {
        // The program has started once: a kill in the very first start-up
        // could leave an empty file, which the next start-up mends.
        testing::TestDialogs dialogs;
        HighScoreBook(path_, dialogs).InitHighScoreFile();
        ASSERT_EQ(dialogs.boxes.size(), 0u);
    }

    for (std::int64_t round = 0; round < settings.kills; ++round) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        testing::ChildProcess child([&] {
            ::close(pipeFds[0]);
            StoreScoresForEver(path_, pipeFds[1], next);
        });
        ::close(pipeFds[1]);
        ASSERT_TRUE(child.Started());

        // Half the kills wait a random time from the start, which lands
        // anywhere in start-up, an entry or a sort; the other half strike
        // within a few microseconds of a report, inside the sort that follows.
        std::vector<std::int32_t> got;
        const auto take = [&](std::int32_t value) {
            ASSERT_GT(value, 0) << (value == kRefused ? "a score higher than all did not enter"
                                                      : "the book told of a failure");
            got.push_back(value);
        };
        if (moments() % 2 == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(moments() % 20000));
        } else {
            const int wanted = static_cast<int>(moments() % 4) + 1;
            for (int i = 0; i < wanted; ++i) {
                std::int32_t value;
                if (::read(pipeFds[0], &value, sizeof value) != sizeof value) break;
                take(value);
            }
            const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(moments() % 300);
            while (std::chrono::steady_clock::now() < until) {
            }
            ++quickKills;
        }
        const int status = child.Kill();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended by itself, status " << status;
        std::int32_t value;
        while (::read(pipeFds[0], &value, sizeof value) == sizeof value) take(value);
        ::close(pipeFds[0]);
        ++kills;
        reported.insert(reported.end(), got.begin(), got.end());

        const TableCheck table = CheckRunTable(FileBytes(path_));
        ASSERT_EQ(table.problem, "") << "after kill " << kills;
        for (const std::int32_t score : reported) {
            if (std::find(table.scores.begin(), table.scores.end(), score) != table.scores.end()) continue;
            const auto higher = std::count_if(table.scores.begin(), table.scores.end(),
                                              [&](std::int32_t s) { return s > score; });
            ASSERT_GE(higher, kTopTenSize) << "score " << score << " was reported stored and is gone after kill "
                                           << kills;
        }

        // The next child goes on above everything stored, reported or not.
        for (const std::int32_t s : table.scores) next = std::max(next, s + 1);
        if (!reported.empty()) next = std::max(next, reported.back() + 1);
    }

    // A kill between writing the new table and renaming it over the old one
    // leaves the new one lying in the folder, until the next rewrite clears
    // it away.
    const auto strays = [&] {
        std::size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) count += entry.path() != path_;
        return count;
    };
    const std::size_t lastKillLeft = strays();
    testing::TestDialogs dialogs;
    ASSERT_TRUE(HighScoreBook(path_, dialogs).LoadTopTen().has_value());
    const std::size_t litter = strays();
    EXPECT_EQ(litter, 0u) << "the next sort left the new tables of killed rewrites in the folder";
    std::printf("[figures] score file kills: %lld kills survived (%lld within microseconds of a report), "
                "%zu scores reported stored, 0 lost; %zu stray file(s) after the last kill, %zu after the next sort\n",
                static_cast<long long>(kills), static_cast<long long>(quickKills), reported.size(), lastKillLeft, litter);
    std::fflush(stdout);
    EXPECT_GT(reported.size(), 0u) << "no child lived long enough to store a score";
}

}  // namespace
}  // namespace huestack::reliability
