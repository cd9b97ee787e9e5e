/*
 * Runs the game executable as a child process, either to its end with its output collected, or in
 * the background until it is killed or told to stop. Both ways share spawn(), which connects the
 * child's standard streams to pipes or to /dev/null. A started child is waited for after it ends,
 * so that no zombie stays behind, and the background form sets its pid to -1 at that point, which
 * turns later calls into no-ops.
 */
#include "support/Program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

extern char** environ;

namespace e2e {

namespace {

// Returns the child's pid, or -1 when it could not be started. A negative outFd discards both
// output streams, and errFd is then not looked at.
pid_t spawn(const std::vector<std::string>& args, int outFd, int errFd) {
    std::vector<std::string> all{Program::path()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers are taken once the list is complete: growing it could move the strings and
    // leave argv dangling. The list must also live until posix_spawn has returned.
    for (std::string& a : all) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (outFd >= 0) {
        // The copies made by dup2 do not inherit close-on-exec, so the child keeps streams 1 and 2
        // while the original pipe ends close by themselves.
        posix_spawn_file_actions_adddup2(&actions, outFd, 1);
        posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = -1;
    // posix_spawn returns an error number rather than -1, so anything but 0 is a failure.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Splits the wait status: a normal exit fills exitCode and leaves signal at 0; death by a signal
// fills signal and leaves exitCode at -1.
Program::Result finish(pid_t pid, int status, Program::Result result) {
    (void)pid;
    if (WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    return result;
}

}  // namespace

std::string Program::path() {
    // Another build of the program may be named, e.g. one of an older commit, to see that a test
    // fails there.
    if (const char* other = std::getenv("SHARDMINE_TEST_PROGRAM"); other != nullptr && *other) {
        return other;
    }
    return SHARDMINE_EXE;
}

Program::Result Program::run(const std::vector<std::string>& args, int timeoutMs) {
    Result result;
    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
        return result;
    }
    // From here the parent must close its own copies of the write ends, or the reads below would
    // never see the end of the output.
    pid_t pid = spawn(args, out[1], err[1]);
    ::close(out[1]);
    ::close(err[1]);
    if (pid < 0) {
        ::close(out[0]);
        ::close(err[0]);
        return result;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open = 2;
    bool killed = false;
    while (open > 0) {
        // The time left is worked out afresh on each round, so timeoutMs bounds the whole reading
        // phase and not a single wait.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        if (left <= 0) {
            ::kill(pid, SIGKILL);
            killed = true;
            break;
        }
        if (::poll(fds, 2, static_cast<int>(left)) < 0) {
            continue;
        }
        for (int i = 0; i < 2; ++i) {
            // A hang-up can arrive with data still in the pipe, so it is read like ordinary input;
            // the stream counts as closed when read returns 0 or fails.
            if (fds[i].fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP | POLLERR))) {
                char buffer[4096];
                ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
                if (n > 0) {
                    sinks[i]->append(buffer, static_cast<size_t>(n));
                } else {
                    ::close(fds[i].fd);
                    // poll skips entries with a negative descriptor, so the other stream can go on
                    // alone.
                    fds[i].fd = -1;
                    --open;
                }
            }
        }
    }
    for (pollfd& f : fds) {
        if (f.fd >= 0) {
            ::close(f.fd);
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    (void)killed;
    return finish(pid, status, std::move(result));
}

Program::Program(const std::vector<std::string>& args) : _pid(spawn(args, -1, -1)) {}

Program::~Program() {
    if (_pid > 0) {
        kill();
    }
}

int Program::kill() {
    int status = 0;
    if (_pid > 0) {
        ::kill(_pid, SIGKILL);
        ::waitpid(_pid, &status, 0);
        _pid = -1;
    }
    return status;
}

int Program::stop(int signal, int timeoutMs) {
    int status = 0;
    if (_pid <= 0) {
        return status;
    }
    ::kill(_pid, signal);
    // Polls every 10 ms, so the default 20,000 ms allows up to 2,000 checks before the child is
    // killed. The count adds up the sleeps and does not read a clock.
    for (int waited = 0; waited < timeoutMs; waited += 10) {
        if (::waitpid(_pid, &status, WNOHANG) == _pid) {
            _pid = -1;
            return status;
        }
        ::usleep(10'000);
    }
    return kill();
}

}  // namespace e2e
