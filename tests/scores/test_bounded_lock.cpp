#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>

#include "score_fixtures.h"
#include "scores/bounded_lock.h"

namespace huestack {
namespace {

using namespace std::chrono_literals;

// Each open of the folder is a holder of its own: flock(2) keeps two of them
// apart even within one process, as it keeps two copies of the game apart.
class BoundedLock : public testing::ScoreFolderTest {
protected:
    int Open() const { return ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }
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

}  // namespace
}  // namespace huestack
