#pragma once
// Runs a check in a child process and brings back what it says: empty text
// when all is well, else what went wrong. A check that never comes back (a
// read that waits for ever, memory that grows without end) is stopped by a
// watchdog and said to have hung, instead of stopping the test run with it.
// The child is the test's own guarded one: however the test leaves, it is
// killed and reaped.

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "tests/support/child_process.h"

namespace huestack::reliability {

inline constexpr const char* kNobodyCannotReach = "user nobody cannot reach ";

struct ChildRun {
    // Run as user nobody when the tests run as root, for whom permission
    // bits mean nothing; `reach` must then be open to nobody as `reachAccess`
    // says (a folder the check writes in needs W_OK too; a read-only one
    // only reading and searching).
    bool asOrdinaryUser = false;
    std::filesystem::path reach;
    int reachAccess = R_OK | W_OK | X_OK;
};

inline std::string InChild(const ChildRun& how, const std::function<std::string()>& check) {
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    testing::ChildProcess child([&] {
        ::close(fds[0]);
        std::string result;
        // Far beyond what any of the checks takes; only a hang gets there.
        ::alarm(120);
#if !defined(__SANITIZE_ADDRESS__)
        // A reader that keeps whatever it reads ends here rather than in
        // the machine's memory. (The sanitizers reserve far more address
        // space than this for themselves, so their builds go without.)
        const rlimit memory{1u << 30, 1u << 30};
        ::setrlimit(RLIMIT_AS, &memory);
#endif
        constexpr uid_t kNobody = 65534;
        if (how.asOrdinaryUser && ::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            result = "could not become user nobody: " + std::string(std::strerror(errno));
        } else if (how.asOrdinaryUser && ::access(how.reach.c_str(), how.reachAccess) != 0) {
            // Some folder above it is closed to other users (a private root
            // of a chroot, say): the check could tell nothing there.
            result = std::string(kNobodyCannotReach) + how.reach.string();
        } else {
            try {
                result = check();
            } catch (const std::exception& error) {
                result = std::string("threw: ") + error.what();
            }
        }
        // The whole answer, however the pipe takes it; a child that cannot
        // say it ends with a status the parent reports instead.
        for (std::string_view left = result; !left.empty();) {
            const ssize_t put = ::write(fds[1], left.data(), left.size());
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) ::_exit(125);
            left.remove_prefix(static_cast<std::size_t>(put));
        }
    });
    ::close(fds[1]);
    if (!child.Started()) {
        ::close(fds[0]);
        return "no fork";
    }
    std::string result;
    char buffer[512];
    ssize_t got;
    while ((got = ::read(fds[0], buffer, sizeof buffer)) > 0) result.append(buffer, static_cast<std::size_t>(got));
    ::close(fds[0]);
    const int status = child.Wait();
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) return "hung: the watchdog stopped it";
    if (WIFSIGNALED(status)) return "died of signal " + std::to_string(WTERMSIG(status));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "ended with status " + std::to_string(status);
    return result;
}

}  // namespace huestack::reliability
