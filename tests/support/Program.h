#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace e2e {

// The real game program (the `shardmine` executable), run as a child process.
class Program {
  public:
    struct Result {
        int exitCode = -1;  // -1 when it did not exit normally
        int signal = 0;     // the signal that ended it, 0 when none
        std::string out;
        std::string err;
    };

    // Runs it to its end and collects its output. A program still running after timeoutMs is
    // killed (and reported by its signal), so a hang fails a test instead of blocking it.
    static Result run(const std::vector<std::string>& args, int timeoutMs = 120'000);

    // Starts it in the background, output discarded; kill() ends it.
    explicit Program(const std::vector<std::string>& args);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    pid_t pid() const { return _pid; }
    // SIGKILL, then waits for it; the wait status.
    int kill();
    // Sends signal, then waits for it to end (SIGKILL after timeoutMs); the wait status.
    int stop(int signal, int timeoutMs = 20'000);

    // The build's program, or the one named by SHARDMINE_TEST_PROGRAM (an older build, to see
    // a test fail on the code before a fix).
    static std::string path();

  private:
    pid_t _pid = -1;
};

}  // namespace e2e
