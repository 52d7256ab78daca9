#include "scores/bounded_lock.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace huestack {
namespace {

using Clock = std::chrono::steady_clock;

// 0 once locked, else the errno of the failure.
int Flock(int fd, int operation) {
    int result;
    do {
        result = ::flock(fd, operation);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

LockOutcome Outcome(int error) { return error == 0 ? LockOutcome::Locked : LockOutcome::Unlockable; }

// One blocking flock in the kernel's queue, on a descriptor of its own that
// shares the caller's open folder.
struct Wait {
    int fd = -1;  // -1 once closed, or handed to a caller that took the lock
    dev_t device = 0;
    ino_t inode = 0;
    bool finished = false;
    int error = 0;
    int callers = 0;  // callers waiting on it now
};

// The process's one wait, and what guards it. Never destroyed: a thread may
// still be blocked in the kernel when the program ends.
struct Waiting {
    std::mutex mutex;
    std::condition_variable finished;
    std::shared_ptr<Wait> current;
};

Waiting& State() {
    static Waiting* const state = [] {
        auto* made = new Waiting;
        // A child forked while a wait is in the queue has no thread for it:
        // it starts a wait of its own when it needs one. The descriptor it
        // inherited goes, so that it never holds the parent's lock.
        ::pthread_atfork([] { State().mutex.lock(); }, [] { State().mutex.unlock(); },
                         [] {
                             Waiting& inChild = State();
                             if (inChild.current && inChild.current->fd >= 0) ::close(inChild.current->fd);
                             inChild.current.reset();
                             inChild.mutex.unlock();
                         });
        return made;
    }();
    return *state;
}

// Without a thread to wait in, the lock is tried again and again, sleeping
// in between; a copy that takes the lock back at once may then keep it.
LockOutcome PollUntil(int fd, Clock::time_point deadline) {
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

// Puts a wait for `fd`'s folder in the queue, as the process's one wait.
// False when no thread or descriptor could be had for it.
bool StartWait(Waiting& state, int fd, const struct stat& folder) {
    auto wait = std::make_shared<Wait>();
    wait->device = folder.st_dev;
    wait->inode = folder.st_ino;
    wait->fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (wait->fd < 0) return false;
    try {
        std::thread([wait] {
            const int error = Flock(wait->fd, LOCK_EX);
            Waiting& state = State();
            const std::lock_guard<std::mutex> guard(state.mutex);
            wait->finished = true;
            wait->error = error;
            if (wait->callers > 0) {
                state.finished.notify_all();
                return;
            }
            // Given up on by everyone: the lock, now taken, goes at once.
            ::close(std::exchange(wait->fd, -1));
            if (state.current == wait) state.current.reset();
        }).detach();
    } catch (const std::system_error&) {
        ::close(wait->fd);
        return false;
    }
    state.current = std::move(wait);
    return true;
}

}  // namespace

LockOutcome LockWithin(int fd, std::chrono::milliseconds patience) {
    // Nearly always the lock is free and taken at once.
    const int first = Flock(fd, LOCK_EX | LOCK_NB);
    if (first != EWOULDBLOCK) return Outcome(first);

    const Clock::time_point deadline = Clock::now() + patience;
    struct stat folder {};
    if (::fstat(fd, &folder) != 0) return PollUntil(fd, deadline);

    Waiting& state = State();
    std::unique_lock<std::mutex> guard(state.mutex);
    for (;;) {
        if (!state.current && !StartWait(state, fd, folder)) {
            guard.unlock();
            return PollUntil(fd, deadline);
        }
        const std::shared_ptr<Wait> wait = state.current;
        if (wait->device != folder.st_dev || wait->inode != folder.st_ino) {
            // The one wait is for another folder, which only a link moved
            // while the game runs can bring about.
            guard.unlock();
            return PollUntil(fd, deadline);
        }

        ++wait->callers;
        const bool finished = state.finished.wait_until(guard, deadline, [&] { return wait->finished; });
        --wait->callers;
        if (!finished) {
            ::close(fd);
            return LockOutcome::TimedOut;
        }
        if (wait->fd >= 0) {
            // This caller takes what the wait got: its descriptor, under the
            // caller's number, which closes the caller's own.
            const int got = std::exchange(wait->fd, -1);
            if (state.current == wait) state.current.reset();
            guard.unlock();
            if (wait->error != 0) {
                ::close(got);
                return Outcome(wait->error);
            }
            int moved;
            do {
                moved = ::dup3(got, fd, O_CLOEXEC);
            } while (moved < 0 && errno == EINTR);
            ::close(got);
            if (moved >= 0) return LockOutcome::Locked;
            guard.lock();
        }
        // Another caller took the lock first; try again while there is time.
        const int again = Flock(fd, LOCK_EX | LOCK_NB);
        if (again != EWOULDBLOCK) return Outcome(again);
        if (Clock::now() >= deadline) {
            ::close(fd);
            return LockOutcome::TimedOut;
        }
    }
}

}  // namespace huestack
