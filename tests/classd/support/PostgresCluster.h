#pragma once

#include <string>

namespace classd_test {

// A PostgreSQL of the test's own in a temporary folder: a Unix socket in that folder only (no
// TCP), owned by "nobody" when the test runs as root (PostgreSQL refuses root).
class PostgresCluster {
  public:
    PostgresCluster();
    ~PostgresCluster();

    bool ok() const { return ok_; }
    const std::string& problem() const { return problem_; }
    const std::string& folder() const { return folder_; }
    std::string url() const;

    bool start();
    // -m immediate: like a crash; the next start recovers from the write-ahead log.
    bool stopNow();
    bool stop();

  private:
    std::string asOwner(const std::string& commandLine) const;

    std::string folder_;
    std::string bin_;
    bool ok_ = false;
    bool running_ = false;
    std::string problem_;
};

}  // namespace classd_test
