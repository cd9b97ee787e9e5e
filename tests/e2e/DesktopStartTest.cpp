// The desktop program where its surroundings fail it: no display, no usable home folder, a
// terminal closed under it. It says so and ends, or ends the way SIGTERM ends it, never as an
// invisible copy holding the save folder and never with saves sent to a guessed folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/RecordStoreTestSupport.h"
#include "tests/support/Program.h"

namespace {

namespace fs = std::filesystem;

// Sets (or, with no value, removes) environment variables for as long as it lives.
class Environment {
  public:
    void set(const char* name, std::optional<std::string> value) {
        const char* old = std::getenv(name);
        _saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }
    ~Environment() {
        for (auto it = _saved.rbegin(); it != _saved.rend(); ++it) {
            it->second ? ::setenv(it->first.c_str(), it->second->c_str(), 1)
                       : ::unsetenv(it->first.c_str());
        }
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

// Whether another process holds the folder's lock (the game has opened its records).
bool lockedElsewhere(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) {
        return false;
    }
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

// Whether the process has a handler of its own for signal (the kernel's list of caught signals).
bool catches(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigCgt:", 0) == 0) {
            const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
            return (mask >> (signal - 1)) & 1u;
        }
    }
    return false;
}

TEST(DesktopStart, WithoutADisplayItSaysSoAndEnds) {
    testsupport::TempFolder folder;
    Environment environment;
    environment.set("DISPLAY", std::nullopt);
    environment.set("WAYLAND_DISPLAY", std::nullopt);
    environment.set("SDL_VIDEODRIVER", std::nullopt);
    const auto result =
        e2e::Program::run({"--save-dir", (folder.path() / "saves").string()}, 30'000);
    EXPECT_EQ(result.signal, 0) << "still running: an invisible copy";
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("no window could be opened (try --headless)"), std::string::npos)
        << result.err;
}

TEST(DesktopStart, AnUnusableHomeIsSaidAndNothingGoesToAGuessedFolder) {
    testsupport::TempFolder folder;
    fs::create_directories(folder.path());
    const fs::path file = folder.path() / "a-file";
    testsupport::writeFile(file, "x");
    const fs::path here = fs::current_path();
    fs::current_path(folder.path());
    for (const std::optional<std::string>& home :
         {std::optional<std::string>(), std::optional(file.string())}) {
        Environment environment;
        environment.set("HOME", home);
        environment.set("XDG_DATA_HOME", home);
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"--report", "--out", "-"}, std::vector<std::string>{}}) {
            const auto result = e2e::Program::run(args, 30'000);
            EXPECT_EQ(result.exitCode, 1) << (home ? *home : "no HOME") << " " << args.size();
            EXPECT_NE(result.err.find("there is no folder for the saves"), std::string::npos)
                << result.err;
        }
    }
    EXPECT_FALSE(fs::exists(folder.path() / "saves"));
    fs::current_path(here);
}

// SIGHUP (a closed terminal) ends the game as SIGTERM does: through its normal end, which
// writes the mission's answers, with exit code 0 rather than death by the signal.
TEST(DesktopStart, AHangUpEndsTheGameLikeSigterm) {
    for (int signal : {SIGTERM, SIGHUP}) {
        testsupport::TempFolder folder;
        const fs::path saves = folder.path() / "saves";
        fs::create_directories(saves);
        Environment environment;
        environment.set("SDL_VIDEODRIVER", "offscreen");  // asked for by name: allowed
        environment.set("SDL_AUDIODRIVER", "dummy");
        // The offscreen driver's libraries leave allocations behind at exit, which the leak
        // checker would turn into exit code 1; the exit itself is what is looked at here.
        environment.set("ASAN_OPTIONS", "detect_leaks=0");
        e2e::Program game({"--save-dir", saves.string(), "--window", "480x320"});
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Up once its records are open and the signal has a handler (SDL's, for SIGTERM).
        while (!(lockedElsewhere(saves) && catches(game.pid(), signal)) &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_TRUE(lockedElsewhere(saves)) << "the game did not open its records";
        EXPECT_TRUE(catches(game.pid(), signal)) << strsignal(signal) << " is not handled";
        const int status = game.stop(signal);
        EXPECT_TRUE(WIFEXITED(status)) << strsignal(signal) << ": ended by signal "
                                       << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << strsignal(signal);
    }
}

}  // namespace
