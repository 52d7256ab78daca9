// Two copies of the game on one score file: a player may well start the
// program twice. One of them opens its High Scores window again and again,
// which sorts and rewrites the table; the other stores one entry after
// another, each higher than all before, so that none may ever leave the top
// ten. Each entry must still be there once the sorts around it are done.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "scores/high_score_book.h"
#include "table_check.h"
#include "tests/scores/score_fixtures.h"
#include "tests/support/child_process.h"
#include "tests/support/gtest_dialogs.h"

namespace huestack::reliability {
namespace {

class TwoPrograms : public testing::ScoreFolderTest {};

TEST_F(TwoPrograms, AnEntryIsNotUndoneByTheOtherProgramsSort) {
    testing::TestDialogs player;
    HighScoreBook(path_, player).InitHighScoreFile();
    // The other program sorts until it is killed, at the latest when the
    // test leaves, whichever way.
    testing::ChildProcess sorter([&] {
        testing::ScriptedDialogs quiet;
        HighScoreBook book(path_, quiet);
        for (;;) book.LoadTopTen();
    });
    ASSERT_TRUE(sorter.Started());

    HighScoreBook book(path_, player);
    std::vector<std::int32_t> lost;
    constexpr int kEntries = 200;
    for (std::int32_t score = 1000; score < 1000 + kEntries; ++score) {
        // Each entry is named after its score, as the table check expects.
        player.textAnswers = {RunName(score)};
        book.UpdateHighScore(false, score, RunLevel(score));
        // Long enough for a sort that was under way to finish.
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        const TableCheck table = CheckRunTable(FileBytes(path_));
        ASSERT_EQ(table.problem, "");
        if (std::find(table.scores.begin(), table.scores.end(), score) == table.scores.end()) lost.push_back(score);
    }
    sorter.Kill();

    EXPECT_EQ(player.MessageTexts(), std::vector<std::string>{});
    EXPECT_TRUE(lost.empty()) << lost.size() << " of " << kEntries
                              << " entries, each the best score of all, were undone by the other program's sort "
                                 "(it read the table before the entry and wrote it back after), the first "
                              << (lost.empty() ? 0 : lost.front());
}

// The guard that every test's child process runs under.

TEST(ChildProcessGuard, AChildStillRunningWhenTheTestLeavesIsKilledAndReaped) {
    pid_t pid = -1;
    [&] {
        testing::ChildProcess child([] {
            for (;;) ::pause();
        });
        ASSERT_TRUE(child.Started());
        pid = child.Pid();
        // Leaves here as a failed assertion would, with the child running.
    }();
    ASSERT_GT(pid, 0);
    errno = 0;
    EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), -1) << "the child is still there, or a zombie";
    EXPECT_EQ(errno, ECHILD);
}

TEST(ChildProcessGuard, GivesTheStatusTheChildEndedWith) {
    {
        testing::ChildProcess child([] {});
        const int status = child.Wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(child.Kill(), status) << "a second reap changed the status";
    }
    {
        testing::ChildProcess child([] { ::_exit(3); });
        const int status = child.Wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << status;
    }
    {
        testing::ChildProcess child([] { throw std::runtime_error("lost"); });
        const int status = child.Wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 127) << status;
    }
    {
        testing::ChildProcess child([] {
            for (;;) ::pause();
        });
        const int status = child.Kill();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    }
}

// The programs the tests run through it: the bytes of every argument and the
// name reach the program as given, the variables asked away are gone, and
// what the program writes to stderr and the status it ends with come back.
TEST(ChildProcessGuard, RunsAProgramWithExactlyItsArguments) {
    ::setenv("HUESTACK_TEST_GONE", "still here", 1);
    ::setenv("HUESTACK_TEST_KEPT", "kept", 1);
    const testing::ProgramRun run = testing::RunProgram(
        "/bin/sh", "named \x1b[31m",
        {"-c",
         R"sh(printf '%s|' "$(tr '\0' '\n' </proc/$$/cmdline | head -n 1)" "$1" "$2" \
                "${HUESTACK_TEST_GONE-unset}" "$HUESTACK_TEST_KEPT" >&2; exit 3)sh",
         "sh", "a b", "*\n'\""},
        {"HUESTACK_TEST_GONE"});
    ::unsetenv("HUESTACK_TEST_GONE");
    ::unsetenv("HUESTACK_TEST_KEPT");
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, "named \x1b[31m|a b|*\n'\"|unset|kept|");

    const testing::ProgramRun missing = testing::RunProgram("/nonexistent/huestack-test", "x", {});
    EXPECT_EQ(missing.status, 126);
    EXPECT_EQ(missing.err, "");
    // More than a pipe holds at once comes back whole.
    const testing::ProgramRun whole = testing::RunProgram("/bin/sh", "sh", {"-c", "head -c 200000 /dev/zero >&2"});
    EXPECT_EQ(whole.status, 0);
    EXPECT_EQ(whole.err.size(), 200000u);
    EXPECT_EQ(std::count(whole.err.begin(), whole.err.end(), '\0'), 200000);
    const testing::ProgramRun killed = testing::RunProgram("/bin/sh", "sh", {"-c", "kill -9 $$"});
    EXPECT_EQ(killed.status, -1);
}

}  // namespace
}  // namespace huestack::reliability
