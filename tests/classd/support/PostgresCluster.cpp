/*
 * Creates and controls a throwaway PostgreSQL by running its command-line tools through the shell.
 * The constructor goes from folder to initdb to start and stops at the first failure, leaving ok_
 * false and the reason in problem_. Afterwards start, stopNow and stop can be called in turn on
 * the same data folder, with running_ telling the destructor whether a server is left to stop.
 */
#include "classd/support/PostgresCluster.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "classd/support/Subprocess.h"

namespace classd_test {

namespace {
constexpr int kPort = 5432;  // names the socket file only: there is no TCP listener
}

PostgresCluster::PostgresCluster() : bin_(SHARDMINE_PG_BINDIR) {
    if (!std::filesystem::exists(bin_ + "/initdb")) {
        problem_ = "no PostgreSQL in " + bin_ + " (scripts/setup installs postgresql-15)";
        return;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "classd-pg-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        problem_ = "no temporary folder";
        return;
    }
    folder_ = pattern;
    // The owner has to change before initdb, which runs as nobody and must write into this folder.
    if (geteuid() == 0 && runCommand("chown nobody " + folder_) != 0) {
        problem_ = "cannot give the folder to nobody";
        return;
    }
    // Trust authentication lets the tests connect without a password, and --no-sync skips flushing
    // the new files to disk.
    if (runCommand(asOwner(bin_ + "/initdb -D " + folder_ + "/data -A trust -U shard -E UTF8" +
                           " --no-sync >" + folder_ + "/initdb.log 2>&1")) != 0) {
        problem_ = "initdb failed (see " + folder_ + "/initdb.log)";
        return;
    }
    ok_ = start();
    if (!ok_) {
        problem_ = "PostgreSQL did not start (see " + folder_ + "/pg.log)";
    }
}

// The server is stopped before its files are removed. Setting CLASSD_TEST_KEEP keeps the folder
// and its logs, and the error code form of remove_all does not throw from the destructor.
PostgresCluster::~PostgresCluster() {
    if (running_) {
        stop();
    }
    if (!folder_.empty() && std::getenv("CLASSD_TEST_KEEP") == nullptr) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

// The command is wrapped in single quotes, so it must contain none; start uses double quotes for
// its nested options. Redirections inside it are also carried out as nobody.
std::string PostgresCluster::asOwner(const std::string& commandLine) const {
    if (geteuid() == 0) {
        return "runuser -u nobody -- sh -c '" + commandLine + "'";
    }
    return commandLine;
}

std::string PostgresCluster::url() const {
    // A host that begins with a slash is taken by libpq as a socket folder, and the port then
    // selects the socket file in it.
    return "host=" + folder_ + " port=" + std::to_string(kPort) + " user=shard dbname=postgres";
}

bool PostgresCluster::start() {
    // The -w option waits until the server is ready, so a caller may connect as soon as this
    // returns true.
    running_ =
        runCommand(asOwner(bin_ + "/pg_ctl -D " + folder_ + "/data -w -o \"-k " + folder_ + " -p " +
                           std::to_string(kPort) + " -c listen_addresses= -c fsync=off\" -l " +
                           folder_ + "/pg.log start >/dev/null")) == 0;
    return running_;
}

bool PostgresCluster::stopNow() {
    running_ = false;
    return runCommand(asOwner(bin_ + "/pg_ctl -D " + folder_ +
                              "/data -m immediate stop >/dev/null 2>&1")) == 0;
}

bool PostgresCluster::stop() {
    running_ = false;
    // Fast mode disconnects open sessions instead of waiting for them to finish.
    return runCommand(asOwner(bin_ + "/pg_ctl -D " + folder_ + "/data -m fast stop >/dev/null")) ==
           0;
}

}  // namespace classd_test
