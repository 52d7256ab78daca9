#include "scores/bounded_lock.h"

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace huestack {
namespace {

// 0 once locked, else the errno of the failure.
int Flock(int fd, int operation) {
    int result;
    do {
        result = ::flock(fd, operation);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

// What the caller and the waiter share; whichever of them is last to let go
// of it frees it.
struct Wait {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool abandoned = false;
    int error = 0;
};

LockOutcome Outcome(int error) { return error == 0 ? LockOutcome::Locked : LockOutcome::Unlockable; }

// Without a thread to wait in, the lock is tried again and again, sleeping
// in between; a copy that takes the lock back at once may then keep it.
LockOutcome PollWithin(int fd, std::chrono::milliseconds patience) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + patience;
    std::chrono::milliseconds pause{1};
    for (;;) {
        const int error = Flock(fd, LOCK_EX | LOCK_NB);
        if (error != EWOULDBLOCK) return Outcome(error);
        const Clock::time_point now = Clock::now();
        if (now >= deadline) {
            ::close(fd);
            return LockOutcome::TimedOut;
        }
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

}  // namespace

LockOutcome LockWithin(int fd, std::chrono::milliseconds patience) {
    // Nearly always the lock is free and taken at once.
    const int first = Flock(fd, LOCK_EX | LOCK_NB);
    if (first != EWOULDBLOCK) return Outcome(first);

    // A blocking flock cannot be given a time limit, so it waits in a thread
    // of its own while this one waits for it with one.
    const auto wait = std::make_shared<Wait>();
    try {
        std::thread([wait, fd] {
            const int error = Flock(fd, LOCK_EX);
            const std::lock_guard<std::mutex> guard(wait->mutex);
            wait->finished = true;
            wait->error = error;
            // Given up on: the lock, now taken, goes at once.
            if (wait->abandoned) ::close(fd);
            wait->done.notify_one();
        }).detach();
    } catch (const std::system_error&) {
        return PollWithin(fd, patience);
    }
    std::unique_lock<std::mutex> guard(wait->mutex);
    if (wait->done.wait_for(guard, patience, [&] { return wait->finished; })) return Outcome(wait->error);
    wait->abandoned = true;
    return LockOutcome::TimedOut;
}

}  // namespace huestack
