#pragma once
// Another copy of the game in the middle of a change, for as long as a test
// needs: a process of its own that locks the score file's folder as the game
// does (flock on the folder) and keeps the lock until it ends, or until the
// test lets go. The guard ends it when the test leaves its scope.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <optional>

#include "tests/support/child_process.h"

namespace huestack::reliability {

// Far longer than the game waits: a copy that waited for the lock to go
// would come back only once this holder has let it go, and the test sees it.
inline constexpr int kHoldSeconds = 20;

// What a wait for the lock costs this process: its threads and its open
// descriptors (the count of descriptors includes the one that reads the
// list, as it does each time).
struct Holdings {
    static std::size_t EntriesIn(const char* folder) {
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
        return count;
    }
    std::size_t threads = EntriesIn("/proc/self/task");
    std::size_t descriptors = EntriesIn("/proc/self/fd");
};

inline int OpenFolder(const std::filesystem::path& folder) {
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

class LockHolder {
public:
    explicit LockHolder(const std::filesystem::path& folder, int holdSeconds = kHoldSeconds) : folder_(folder) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        holder_.emplace([&] {
            ::close(ready[0]);
            const int fd = OpenFolder(folder_);
            const char byte = 'L';
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || ::write(ready[1], &byte, 1) != 1) return;
            ::sleep(static_cast<unsigned>(holdSeconds));
        });
        ::close(ready[1]);
        char byte = 0;
        locked_ = holder_->Started() && ::read(ready[0], &byte, 1) == 1 && byte == 'L';
        ::close(ready[0]);
    }

    bool Locked() const { return locked_; }

    // The other copy ends, as a copy killed half-way through a change does;
    // the system lets its lock go as the process ends.
    void LetGo() { holder_.reset(); }

    // Whether the lock is still taken, as another copy trying it would find.
    bool StillHolding() const {
        const int fd = OpenFolder(folder_);
        if (fd < 0) return false;
        const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        ::close(fd);
        return taken;
    }

private:
    std::filesystem::path folder_;
    std::optional<testing::ChildProcess> holder_;
    bool locked_ = false;
};

}  // namespace huestack::reliability
