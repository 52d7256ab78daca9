#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "score_fixtures.h"
#include "scores/bounded_lock.h"
#include "tests/reliability/lock_holder.h"
#include "tests/support/child_process.h"

namespace huestack {
namespace {

using namespace std::chrono_literals;

using Held = reliability::Holdings;

// Whether the folder is locked, as another copy trying it would find.
bool Taken(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return taken;
}

// Each open of the folder is a holder of its own: flock(2) keeps two of them
// apart even within one process, as it keeps two copies of the game apart.
class BoundedLock : public testing::ScoreFolderTest {
protected:
    int Open() const { return Open(folder_); }
    static int Open(const std::filesystem::path& folder) {
        return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }

    // The wait left in the queue goes once the holder lets go; a generous
    // bound keeps a fault from hanging the test.
    static bool BackTo(const Held& rest) {
        for (int i = 0; i < 1000; ++i) {
            const Held now;
            if (now.threads == rest.threads && now.descriptors == rest.descriptors) return true;
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }
};

TEST_F(BoundedLock, AFreeLockIsTakenAndAHeldOneGivenUpOnInTime) {
    const int first = Open();
    ASSERT_EQ(LockWithin(first, 2000ms), LockOutcome::Locked);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(LockWithin(Open(), 100ms), LockOutcome::TimedOut);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 100ms);

    // Once the holder lets go, the waiter given up on takes the lock for no
    // longer than it takes to let it go too: the next one gets it.
    ::close(first);
    const int next = Open();
    EXPECT_EQ(LockWithin(next, 2000ms), LockOutcome::Locked);
    ::close(next);
}

// A copy that keeps the folder locked for hours sees game overs and Clear
// Scores by the hundred: each one that gives up leaves nothing more behind
// than the first did, and all of it goes once the holder lets go.
TEST_F(BoundedLock, WaitsGivenUpOnAgainAndAgainLeaveOneThreadAndOneDescriptor) {
    const Held rest;
    const int holder = Open();
    ASSERT_EQ(LockWithin(holder, 0ms), LockOutcome::Locked);
    for (int attempt = 0; attempt < 300; ++attempt) {
        ASSERT_EQ(LockWithin(Open(), 1ms), LockOutcome::TimedOut) << "attempt " << attempt;
        const Held now;
        ASSERT_LE(now.threads, rest.threads + 1) << "attempt " << attempt;
        // The holder's own descriptor, and the wait's.
        ASSERT_LE(now.descriptors, rest.descriptors + 2) << "attempt " << attempt;
    }
    ::close(holder);
    EXPECT_TRUE(BackTo(rest));
    EXPECT_FALSE(Taken(folder_)) << "the wait given up on kept the lock";
}

// The holder lets go while a later call waits on the wait already in the
// queue: that call gets the lock, holds it under its own descriptor's
// number, and lets it go when it closes that number.
TEST_F(BoundedLock, AJoinedWaitHandsItsLockToTheCallerWaitingOnIt) {
    const Held rest;
    const int holder = Open();
    ASSERT_EQ(LockWithin(holder, 0ms), LockOutcome::Locked);
    ASSERT_EQ(LockWithin(Open(), 1ms), LockOutcome::TimedOut);

    std::thread lettingGo([holder] {
        std::this_thread::sleep_for(100ms);
        ::close(holder);
    });
    const int caller = Open();
    const LockOutcome outcome = LockWithin(caller, 10000ms);
    lettingGo.join();
    ASSERT_EQ(outcome, LockOutcome::Locked);
    EXPECT_TRUE(Taken(folder_));
    ::close(caller);
    EXPECT_FALSE(Taken(folder_)) << "the lock outlived the caller's descriptor";
    EXPECT_TRUE(BackTo(rest));
}

// The one wait in the queue is for one folder; a lock on another folder is
// still waited for, within its time, without a second thread.
TEST_F(BoundedLock, AnotherFolderIsWaitedForWithoutASecondWait) {
    const std::filesystem::path other = folder_ / "other";
    std::filesystem::create_directory(other);
    const Held rest;
    const int holder = Open();
    const int otherHolder = Open(other);
    ASSERT_EQ(LockWithin(holder, 0ms), LockOutcome::Locked);
    ASSERT_EQ(LockWithin(otherHolder, 0ms), LockOutcome::Locked);
    ASSERT_EQ(LockWithin(Open(), 1ms), LockOutcome::TimedOut);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(LockWithin(Open(other), 50ms), LockOutcome::TimedOut);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);
    EXPECT_LE(Held().threads, rest.threads + 1);

    ::close(otherHolder);
    const int next = Open(other);
    EXPECT_EQ(LockWithin(next, 2000ms), LockOutcome::Locked);
    EXPECT_TRUE(Taken(other));
    ::close(next);
    ::close(holder);
    EXPECT_TRUE(BackTo(rest));
}

// A process forked while a wait is in the queue has no thread for that
// wait, nor may it keep the wait's descriptor, which would hold the lock
// for it once the parent's wait takes it: it waits on its own.
TEST_F(BoundedLock, AForkedChildWaitsOnItsOwnWhileItsParentsWaitIsInTheQueue) {
    const int holder = Open();
    ASSERT_EQ(LockWithin(holder, 0ms), LockOutcome::Locked);
    ASSERT_EQ(LockWithin(Open(), 1ms), LockOutcome::TimedOut);

    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const std::filesystem::path folder = folder_;
    testing::ChildProcess child([&] {
        ::close(ready[0]);
        ::close(holder);  // the parent's holder is not the child's to let go
        const int fd = Open(folder);
        const char byte = 'W';
        if (::write(ready[1], &byte, 1) != 1) ::_exit(3);
        ::_exit(LockWithin(fd, 10000ms) == LockOutcome::Locked ? 0 : 1);
    });
    ASSERT_TRUE(child.Started());
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    std::this_thread::sleep_for(50ms);
    ::close(holder);

    const int status = child.Wait();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child did not get the lock";
}

}  // namespace
}  // namespace huestack
