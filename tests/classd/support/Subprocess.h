#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace classd_test {

// A child program: its standard output read line by line through a pipe, its standard error
// written to a file (so a test can read the server's log afterwards).
class Subprocess {
  public:
    Subprocess() = default;
    ~Subprocess();
    Subprocess(const Subprocess&) = delete;
    Subprocess& operator=(const Subprocess&) = delete;

    bool start(const std::vector<std::string>& argv, const std::string& stderrFile);
    // The next line of standard output ("" at its end or after timeoutMs).
    std::string readLine(int timeoutMs);
    void signal(int sig);
    // Waits for the end; the exit status (or 128 + signal).
    int wait();
    bool running() const { return pid_ > 0; }

  private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string buffered_;
};

// Runs a shell command line; its exit status.
int runCommand(const std::string& commandLine);

}  // namespace classd_test
