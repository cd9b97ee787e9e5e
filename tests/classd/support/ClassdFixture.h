#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "classd/support/PostgresCluster.h"
#include "classd/support/Subprocess.h"

namespace classd_test {

// The one PostgreSQL of the test program (made in main, stopped at its end).
PostgresCluster& cluster();

// A running shardmine-classd on 127.0.0.1 over the test's PostgreSQL, its log in a file.
class ClassdProcess {
  public:
    explicit ClassdProcess(std::vector<std::string> extraArgs = {});
    ~ClassdProcess();

    bool start();  // the same port again after a stop or a kill
    void kill9();
    int stop();  // SIGTERM; the exit status
    int port() const { return port_; }
    std::string log() const;
    std::unique_ptr<httplib::Client> client() const;

  private:
    std::vector<std::string> extraArgs_;
    std::unique_ptr<Subprocess> process_;
    std::string logFile_;
    int port_ = 0;
};

// The command-line side of the server: a teacher and a class made by an administrator.
bool addTeacher(const std::string& login, const std::string& password);
struct NewClass {
    long long id = 0;
    std::string code;
};
NewClass addClass(const std::string& login, const std::string& name);

// A unique name for this test's teacher, class or pupil.
std::string unique(const std::string& prefix);

// text percent-encoded as one segment of a path (every byte but letters and digits).
std::string pathSegment(const std::string& text);

nlohmann::json jsonOf(const httplib::Result& r);
httplib::Headers bearer(const std::string& token);

// Joins with code; the device's token ("" when refused).
std::string join(httplib::Client& client, const std::string& code);
// Signs in; the session cookie's "name=value" ("" when refused).
std::string signIn(httplib::Client& client, const std::string& login, const std::string& password);

// Runs SQL on the test's database directly (what a test needs to look at or change behind the
// server's back).
std::vector<std::vector<std::string>> sql(const std::string& query,
                                          const std::vector<std::string>& params = {});

}  // namespace classd_test
