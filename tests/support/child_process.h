#pragma once
// A child process of a test, started by fork, and a program run in one. However the test leaves the
// scope (a failed ASSERT returns early, an exception unwinds), the guard kills
// the child and reaps it, so that no child outlives its test and goes on
// writing into the test's folder, or is left a zombie. A test program that
// dies without unwinding (a crash, a kill at ctest's time-out) takes the
// child with it.

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace huestack::testing {

class ChildProcess {
public:
    // Forks and runs `body` in the child, which then ends with status 0; a
    // body that throws ends it with status 127. The child never returns from
    // here, so none of the test's own objects is destroyed in it.
    template <typename Body>
    explicit ChildProcess(Body&& body) {
        // Output still buffered would otherwise be written twice.
        std::fflush(nullptr);
        const pid_t parent = ::getpid();
        pid_ = ::fork();
        if (pid_ != 0) return;
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The test may have died before the line above took effect.
        if (::getppid() != parent) ::_exit(126);
        try {
            std::forward<Body>(body)();
        } catch (...) {
            ::_exit(127);
        }
        ::_exit(0);
    }

    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    ~ChildProcess() {
        if (Running()) Kill();
    }

    // False when the fork failed.
    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }

    // Waits for the child to end by itself and gives its wait status; -1 when
    // there is no child to wait for.
    int Wait() {
        if (!Running()) return status_;
        while (::waitpid(pid_, &status_, 0) < 0) {
            if (errno != EINTR) {
                status_ = -1;
                break;
            }
        }
        reaped_ = true;
        return status_;
    }

    // Ends the child at once (SIGKILL) and gives its wait status. A child
    // that had already ended keeps the status it ended with.
    int Kill() {
        if (Running()) ::kill(pid_, SIGKILL);
        return Wait();
    }

private:
    bool Running() const { return Started() && !reaped_; }

    pid_t pid_ = -1;
    bool reaped_ = false;
    int status_ = -1;
};

// How a program run by RunProgram ended and what it wrote to stderr.
struct ProgramRun {
    int status = -1;  // its exit status; -1 when it was killed by a signal or never ran
    int signal = 0;   // the signal that killed it (SIGABRT: it dumped core); 0 when none did
    std::string err;
};

// What else the child of RunProgram is given: variables set (once those to
// leave out are gone), and a file for its stdout in place of the test's.
// It never leaves a core file behind.
struct ProgramSettings {
    std::vector<std::pair<std::string, std::string>> set;
    const char* out = nullptr;
};

// Runs `program` as a child, with exactly `name` as its argv[0] and `args`
// after it (no shell in between, so the bytes reach it as they are), without
// the variables `unset` in its environment, and keeps what it writes to
// stderr; its stdout is the test's. A program that cannot be started ends
// with status 126.
inline ProgramRun RunProgram(const char* program, const std::string& name, const std::vector<std::string>& args,
                             std::initializer_list<const char*> unset = {}, const ProgramSettings& settings = {}) {
    ProgramRun run;
    int fds[2];
    if (::pipe(fds) != 0) return run;
    ChildProcess child([&] {
        ::close(fds[0]);
        ::dup2(fds[1], STDERR_FILENO);
        ::close(fds[1]);
        for (const char* variable : unset) ::unsetenv(variable);
        for (const auto& [variable, value] : settings.set) ::setenv(variable.c_str(), value.c_str(), 1);
        if (settings.out != nullptr) {
            const int fd = ::open(settings.out, O_WRONLY);
            if (fd < 0) ::_exit(126);
            ::dup2(fd, STDOUT_FILENO);
            ::close(fd);
        }
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        std::vector<char*> argv{const_cast<char*>(name.c_str())};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(program, argv.data());
        ::_exit(126);
    });
    ::close(fds[1]);
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(fds[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
        if (got > 0) run.err.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fds[0]);
    const int status = child.Wait();
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return run;
}

}  // namespace huestack::testing
