#pragma once
// Runs a check in a child process and brings back what it says. A check
// that never comes back (a read that waits for ever, memory that grows
// without end) is stopped by a watchdog and said to have hung, instead of
// stopping the test run with it. The child is the test's own guarded one:
// however the test leaves, it is killed and reaped.
//
// Two kinds of check: InChild's returns a text (empty when all is well);
// AsThePlayer's and OnASmallFileSystem's use the test's own EXPECTs and
// ASSERTs, whose failures (and a GTEST_SKIP) are reported in the test as
// though the body had run there.
//
// Who the check runs as: as the one who runs the tests, unless that is root,
// for whom permission bits mean nothing; then as user nobody.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "tests/support/child_process.h"

namespace huestack::reliability {

inline constexpr const char* kNobodyCannotReach = "user nobody cannot reach ";
inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNoGroup = 65534;

// The user a check runs as, and its group: nobody when the tests run as
// root, else the one who runs them. Files made for "the player" are given
// to this user.
inline uid_t PlayerUid() { return ::geteuid() == 0 ? kNobody : ::geteuid(); }
inline gid_t PlayerGid() { return ::geteuid() == 0 ? kNoGroup : ::getegid(); }

struct ChildRun {
    // Run as the player (above) rather than as whoever runs the tests;
    // `reach` must then be open to the player as `reachAccess` says (a
    // folder the check writes in needs W_OK too; a read-only one only
    // reading and searching).
    bool asOrdinaryUser = false;
    std::filesystem::path reach;
    int reachAccess = R_OK | W_OK | X_OK;
};

namespace child_run_detail {

// What the child sends back: a tag and the text, the tag telling the text
// apart from a reason not to run.
inline constexpr char kRan = 'R';
inline constexpr char kNotRun = 'N';
inline constexpr char kBroken = 'B';  // the child did not end well

// Becomes the player where asked; an empty answer, or why the check cannot
// run (a skip: the system does not allow it here).
inline std::string BecomeThePlayer(const ChildRun& how) {
    if (!how.asOrdinaryUser) return {};
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNoGroup) != 0 || ::setuid(kNobody) != 0)) {
        return "could not become user nobody: " + std::string(std::strerror(errno));
    }
    if (::access(how.reach.c_str(), how.reachAccess) != 0) {
        // Some folder above it is closed to other users (a private root of
        // a chroot, say): the check could tell nothing there.
        return std::string(kNobodyCannotReach) + how.reach.string();
    }
    return {};
}

// Forks; in the child runs `prepare` (an empty answer, or why the check
// cannot run here) and then `check`, and sends back a tag and the text.
// The parent gets the tag and text, or kBroken and what went wrong.
inline std::pair<char, std::string> Run(const std::function<std::string()>& prepare,
                                        const std::function<std::string()>& check) {
    int fds[2];
    if (::pipe(fds) != 0) return {kBroken, "no pipe"};
    testing::ChildProcess child([&] {
        ::close(fds[0]);
        // Far beyond what any of the checks takes; only a hang gets there.
        ::alarm(120);
#if !defined(__SANITIZE_ADDRESS__)
        // A reader that keeps whatever it reads ends here rather than in
        // the machine's memory. (The sanitizers reserve far more address
        // space than this for themselves, so their builds go without.)
        const rlimit memory{1u << 30, 1u << 30};
        ::setrlimit(RLIMIT_AS, &memory);
#endif
        std::string result;
        char tag = kRan;
        try {
            result = prepare();
            if (!result.empty()) {
                tag = kNotRun;
            } else {
                result = check();
            }
        } catch (const std::exception& error) {
            result = std::string("threw: ") + error.what();
        }
        // The whole answer, however the pipe takes it; a child that cannot
        // say it ends with a status the parent reports instead.
        result.insert(result.begin(), tag);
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
        return {kBroken, "no fork"};
    }
    std::string result;
    char buffer[512];
    ssize_t got;
    while ((got = ::read(fds[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
        if (got > 0) result.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fds[0]);
    const int status = child.Wait();
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) return {kBroken, "hung: the watchdog stopped it"};
    if (WIFSIGNALED(status)) return {kBroken, "died of signal " + std::to_string(WTERMSIG(status))};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {kBroken, "ended with status " + std::to_string(status)};
    if (result.empty()) return {kBroken, "the child said nothing"};
    return {result[0], result.substr(1)};
}

// The results a body reported in the child, as one text: for each, its
// type, line, and the lengths of its file name and message, then those.
inline std::string Pack(const ::testing::TestPartResultArray& results) {
    std::string packed;
    for (int i = 0; i < results.size(); ++i) {
        const ::testing::TestPartResult& part = results.GetTestPartResult(i);
        const std::string file = part.file_name() ? part.file_name() : "";
        const std::string message = part.message();
        packed += std::to_string(static_cast<int>(part.type())) + ' ' + std::to_string(part.line_number()) + ' ' +
                  std::to_string(file.size()) + ' ' + std::to_string(message.size()) + '\n' + file + message;
    }
    return packed;
}

// Reports in the running test the failures Pack packed, and gives the
// reason of a skip among them. False when the text is not what Pack makes.
inline bool Report(std::string_view packed, std::optional<std::string>& skipped) {
    while (!packed.empty()) {
        int type = 0, line = 0;
        std::size_t fileSize = 0, messageSize = 0;
        int used = 0;
        const std::string head(packed.substr(0, packed.find('\n') + 1));
        if (std::sscanf(head.c_str(), "%d %d %zu %zu\n%n", &type, &line, &fileSize, &messageSize, &used) != 4 ||
            used == 0 || packed.size() - static_cast<std::size_t>(used) < fileSize + messageSize) {
            return false;
        }
        packed.remove_prefix(static_cast<std::size_t>(used));
        const std::string file(packed.substr(0, fileSize));
        const std::string message(packed.substr(fileSize, messageSize));
        packed.remove_prefix(fileSize + messageSize);
        switch (static_cast<::testing::TestPartResult::Type>(type)) {
        case ::testing::TestPartResult::kSuccess:
            break;
        case ::testing::TestPartResult::kSkip:
            skipped = message;
            break;
        default:
            ADD_FAILURE_AT(file.empty() ? "(unknown file)" : file.c_str(), line) << "in the child: " << message;
        }
    }
    return true;
}

// Runs `body` in the child with its results caught and sent back, and
// reports them here; a `prepare` that gives a reason skips the test.
inline void RunReported(const std::function<std::string()>& prepare, const std::function<void()>& body) {
    const auto [tag, text] = Run(prepare, [&] {
        ::testing::TestPartResultArray results;
        {
            const ::testing::ScopedFakeTestPartResultReporter catcher(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
            try {
                body();
            } catch (const std::exception& error) {
                ADD_FAILURE() << "threw: " << error.what();
            }
        }
        return Pack(results);
    });
    if (tag == kNotRun) GTEST_SKIP() << text;
    std::optional<std::string> skipped;
    if (tag == kBroken) {
        ADD_FAILURE() << "the child: " << text;
    } else if (!Report(text, skipped)) {
        ADD_FAILURE() << "the child's answer makes no sense: " << text;
    } else if (skipped) {
        GTEST_SKIP() << *skipped;
    }
}

inline bool WriteWhole(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return ::close(fd) == 0 && written;
}

inline std::string Refused(const std::string& what) { return what + " (" + std::strerror(errno) + ")"; }

// Gives this process a mount namespace of its own and mounts a tmpfs with
// `options` on `folder` there: as root directly; as anyone else inside a
// user namespace of its own too, where this user stays the same user and
// drops the privileges the namespace gave once the tmpfs is mounted. Empty,
// or why the kernel does not allow it here.
inline std::string MountASmallFileSystem(const std::filesystem::path& folder, const char* options) {
    const bool root = ::geteuid() == 0;
    if (root) {
        if (::unshare(CLONE_NEWNS) != 0) return Refused("no mount namespace of its own");
    } else {
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            return Refused("no user and mount namespace of its own for an ordinary user (are unprivileged user "
                           "namespaces turned off, kernel.unprivileged_userns_clone or user.max_user_namespaces?)");
        }
        // The same user and group inside as outside, and no other.
        if (!WriteWhole("/proc/self/setgroups", "deny") ||
            !WriteWhole("/proc/self/uid_map", std::to_string(uid) + ' ' + std::to_string(uid) + " 1") ||
            !WriteWhole("/proc/self/gid_map", std::to_string(gid) + ' ' + std::to_string(gid) + " 1")) {
            return Refused("the user namespace takes no map of this user");
        }
    }
    // Nothing mounted here may reach the machine's own namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return Refused("the mounts cannot be made private");
    }
    if (::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options) != 0) {
        return Refused("a small tmpfs cannot be mounted on " + folder.string());
    }
    if (!root) {
        // From here on only what the user may do anyway.
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3]{};
        if (::syscall(SYS_capset, &header, none) != 0) return Refused("the namespace's privileges cannot be dropped");
    }
    return {};
}

}  // namespace child_run_detail

// Runs `check` in a child as `how` says; empty text when all is well, else
// what went wrong, or kNobodyCannotReach and the folder.
inline std::string InChild(const ChildRun& how, const std::function<std::string()>& check) {
    return child_run_detail::Run([&] { return child_run_detail::BecomeThePlayer(how); }, check).second;
}

// Runs `body` in a child as the player, who must be able to reach `folder`
// as `access` says, or the test is skipped with the reason.
inline void AsThePlayer(const std::filesystem::path& folder, int access, const std::function<void()>& body) {
    child_run_detail::RunReported(
        [&] { return child_run_detail::BecomeThePlayer({.asOrdinaryUser = true, .reach = folder, .reachAccess = access}); },
        body);
}

// Runs `body` in a child that has a tmpfs mounted on `folder` with `options`
// ("size=64k,mode=0755"), seen by that child alone and gone with it. Root
// needs nothing more; an ordinary user gets it in namespaces of the child's
// own, which the kernel may refuse: then the test is skipped and says why.
inline void OnASmallFileSystem(const std::filesystem::path& folder, const char* options,
                               const std::function<void()>& body) {
    child_run_detail::RunReported([&] { return child_run_detail::MountASmallFileSystem(folder, options); }, body);
}

}  // namespace huestack::reliability
