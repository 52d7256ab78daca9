#pragma once
// An exclusive flock(2) that waits a bounded time. A lock held by another
// copy of the game is waited for in the kernel's own queue, as a blocking
// flock waits, so that a copy that takes the lock again and again cannot
// keep this one out; but the wait ends when the patience runs out, and the
// caller goes on without the lock.

#include <chrono>

namespace huestack {

enum class LockOutcome {
    Locked,      // the descriptor holds the lock
    Unlockable,  // the file system takes no locks; the descriptor is still the caller's
    TimedOut,    // another holder kept it; the descriptor is no longer the caller's
};

// Locks the open descriptor `fd` exclusively, waiting at most `patience`.
// On TimedOut the descriptor has been handed to the waiter, which goes on
// waiting in the background and closes it, taking the lock for no longer
// than that, once the other holder lets go: the caller must neither use it
// nor close it.
LockOutcome LockWithin(int fd, std::chrono::milliseconds patience);

}  // namespace huestack
