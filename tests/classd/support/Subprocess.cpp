/*
 * Starts a child program with its standard output on a pipe and its error output in a file, then
 * reads lines, sends signals and collects the exit status. A positive pid_ means a child not yet
 * collected; wait resets it and closes the pipe, so output must be read before that. runCommand is
 * separate and runs a shell command to its end.
 */
#include "classd/support/Subprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace classd_test {

// A child still alive is killed and collected, so no process or zombie outlives the object.
Subprocess::~Subprocess() {
    if (pid_ > 0) {
        signal(SIGKILL);
        wait();
    }
    if (out_ >= 0) {
        close(out_);
    }
}

bool Subprocess::start(const std::vector<std::string>& argv, const std::string& stderrFile) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return false;
    }
    pid_ = fork();
    if (pid_ < 0) {
        return false;
    }
    if (pid_ == 0) {
        dup2(pipeFds[1], 1);
        // Append mode keeps earlier output when a restarted program uses the same file.
        int err = open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (err >= 0) {
            dup2(err, 2);
        }
        close(pipeFds[0]);
        std::vector<char*> args;
        for (const auto& a : argv) {
            args.push_back(const_cast<char*>(a.c_str()));
        }
        // execv needs a null pointer to mark the end of the arguments.
        args.push_back(nullptr);
        execv(args[0], args.data());
        // Reached only when execv fails. start has still returned true in the parent, which sees
        // the failure as status 127 from wait. _exit skips the exit handlers and stream buffers
        // copied from the parent.
        _exit(127);
    }
    // While the parent held the write end open, reading would not reach end of file after the
    // child exits.
    close(pipeFds[1]);
    out_ = pipeFds[0];
    buffered_.clear();
    return true;
}

// Returns one line without its newline, or an empty string on timeout or end of output. Bytes
// after the newline stay in buffered_ for the next call.
std::string Subprocess::readLine(int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (true) {
        size_t nl = buffered_.find('\n');
        if (nl != std::string::npos) {
            std::string line = buffered_.substr(0, nl);
            buffered_.erase(0, nl + 1);
            return line;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        if (left <= 0 || out_ < 0) {
            return "";
        }
        pollfd p{out_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left)) <= 0) {
            // A timeout or an interrupted poll goes round again, where the time left is computed
            // afresh from the fixed deadline.
            continue;
        }
        char chunk[512];
        ssize_t n = read(out_, chunk, sizeof chunk);
        if (n <= 0) {
            return "";
        }
        buffered_.append(chunk, static_cast<size_t>(n));
    }
}

void Subprocess::signal(int sig) {
    // kill treats 0 and -1 as groups of processes, so a missing child must not reach it.
    if (pid_ > 0) {
        kill(pid_, sig);
    }
}

int Subprocess::wait() {
    if (pid_ <= 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    if (out_ >= 0) {
        close(out_);
        out_ = -1;
    }
    // Death by signal is reported as the shell does: SIGKILL is 9, giving 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Gives the exit status of the command, or 128 if the shell did not exit normally.
int runCommand(const std::string& commandLine) {
    int status = std::system(commandLine.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

}  // namespace classd_test
