#pragma once
// An exclusive flock(2) that waits a bounded time. A lock held by another
// copy of the game is waited for in the kernel's own queue, as a blocking
// flock waits, so that a copy that takes the lock again and again cannot
// keep this one out; but the wait ends when the patience runs out, and the
// caller goes on without the lock.
//
// The kernel's wait cannot be cut short, so it goes on in a thread of its
// own after the caller has given up. The process keeps only one such wait:
// a later call for the same folder joins the wait already in the queue
// rather than adding another, so that a copy that keeps the folder locked
// for hours, through any number of game overs and Clear Scores, costs this
// one a single thread and a single descriptor, which go once it lets go.

#include <chrono>

namespace huestack {

enum class LockOutcome {
    Locked,      // the descriptor holds the lock
    Unlockable,  // the file system takes no locks; the descriptor is still the caller's
    TimedOut,    // another holder kept it; the descriptor has been closed
};

// Locks the open descriptor `fd` exclusively, waiting at most `patience`.
// On TimedOut the descriptor is closed (the wait left in the queue holds a
// descriptor of its own, and takes the lock for no longer than it takes to
// let it go once the other holder lets go): the caller must neither use it
// nor close it. On Locked the lock may have been taken by the wait already
// in the queue: the number `fd` then stands for that wait's open folder,
// which holds the lock until `fd` is closed.
LockOutcome LockWithin(int fd, std::chrono::milliseconds patience);

}  // namespace huestack
