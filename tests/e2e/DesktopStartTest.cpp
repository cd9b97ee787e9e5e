// The desktop program where its surroundings fail it: no display, no usable home folder, a
// terminal closed under it. It says so and ends, or ends the way SIGTERM ends it, never as an
// invisible copy holding the save folder and never with saves sent to a guessed folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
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

#include <nlohmann/json.hpp>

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

// An X server of this test's own (Xvfb on a display number it chooses free), stopped at the end.
class PrivateDisplay {
  public:
    PrivateDisplay() {
        int ready[2];
        if (::pipe(ready) != 0) {
            return;
        }
        _pid = ::fork();
        if (_pid == 0) {
            ::close(ready[0]);
            const int devNull = ::open("/dev/null", O_WRONLY);
            ::dup2(devNull, STDOUT_FILENO);
            ::dup2(devNull, STDERR_FILENO);
            const std::string fd = std::to_string(ready[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
                     "640x480x24", "-noreset", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ready[1]);
        // Xvfb writes the number once it accepts clients.
        std::string number;
        pollfd p{ready[0], POLLIN, 0};
        char c = 0;
        while (::poll(&p, 1, 20'000) > 0 && ::read(ready[0], &c, 1) == 1 && c != '\n') {
            number.push_back(c);
        }
        ::close(ready[0]);
        if (!number.empty()) {
            _name = ":" + number;
        }
    }
    ~PrivateDisplay() { stop(); }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // ":N", empty when Xvfb could not be started.
    const std::string& name() const { return _name; }
    // The server gone at once, as when it dies.
    void stop() {
        if (_pid > 0) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
            _pid = -1;
        }
    }

  private:
    pid_t _pid = -1;
    std::string _name;
};

// Keys from the entry screen into mission 1 of the one saved game of the one player, a run of
// throws straight up, then the pause menu and the music switched off (which writes the
// settings at once: the sign that the answers before it were counted). Frames from start.
std::string missionScript(int64_t start) {
    std::string script;
    int64_t t = start;
    auto key = [&](int64_t frame, const char* name) {
        script += std::to_string(frame) + " key " + name + "\n";
    };
    const auto press = [&](int tabs) {  // Tab to the control, Enter, and the next screen
        for (int i = 0; i < tabs; ++i) {
            key(t + 3 * i, "Tab");
        }
        key(t + 3 * tabs, "Enter");
        t += 3 * tabs + 22;
    };
    press(2);  // "Load Player"
    press(1);  // the player
    press(2);  // the saved game's row
    press(2);  // "Load Game"
    press(2);  // "Mission 1"
    // The mission's banner (three seconds), then throws.
    for (int64_t frame = t + 175; frame < t + 245; frame += 8) {
        key(frame, "Space");
    }
    t += 255;
    key(t, "Escape");
    key(t + 30, "Up");
    key(t + 33, "Up");
    key(t + 36, "Enter");  // "Music" off
    return script;
}

// The X display going away mid-mission (the server killed): the answers of the mission, counted
// in memory until it ends, are written before the program ends, and it says why.
TEST(DesktopStart, LosingTheDisplayMidMissionWritesTheAnswersFirst) {
    ASSERT_EQ(std::system("command -v Xvfb >/dev/null 2>&1"), 0)
        << "Xvfb is missing: scripts/setup installs it";
    // The first try gives the keys from frame 60 on (the entry screen comes at about 35); on a
    // machine so loaded that the entry screen came later, one more try with the keys after it.
    int64_t start = 60;
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE("keys from frame " + std::to_string(start));
        testsupport::TempFolder folder;
        const fs::path saves = folder.path() / "saves";
        fs::create_directories(saves);
        testsupport::writeFile(saves / "game_progress.json",
                               R"({"Kim": {"displayName": "Kim", "subGames": [)"
                               R"({"subgameId": 7, "levels": [2], "scores": [], "stars": [],)"
                               R"( "difficulty": 1}]}})");
        testsupport::writeFile(folder.path() / "keys.txt", missionScript(start));
        PrivateDisplay display;
        ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
        Environment environment;
        environment.set("DISPLAY", display.name());
        environment.set("WAYLAND_DISPLAY", std::nullopt);
        environment.set("SDL_VIDEODRIVER", std::nullopt);
        environment.set("SDL_AUDIODRIVER", "dummy");
        const fs::path out = folder.path() / "out.txt", err = folder.path() / "err.txt";
        const pid_t game = ::fork();
        if (game == 0) {
            ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
            ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
            const std::string program = e2e::Program::path();
            ::execl(program.c_str(), program.c_str(), "--save-dir", saves.c_str(), "--window",
                    "480x320", "--seed", "5", "--timings", "--script",
                    (folder.path() / "keys.txt").c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ASSERT_GT(game, 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!fs::exists(saves / "userSettings.json") &&
               std::chrono::steady_clock::now() < deadline &&
               ::waitpid(game, nullptr, WNOHANG) == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        const bool inMission = fs::exists(saves / "userSettings.json");
        display.stop();
        int status = 0;
        const auto stopBy = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (::waitpid(game, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > stopBy) {
                ::kill(game, SIGKILL);
                ::waitpid(game, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        const std::string printed = testsupport::readFile(out);
        const size_t at = printed.find("logic frame ");
        const int64_t entryFrame =
            at == std::string::npos ? -1 : std::stoll(printed.substr(at + 12));
        if (!inMission && attempt == 0 && entryFrame > start - 20) {
            start = entryFrame + 60;  // the keys came before the entry screen
            continue;
        }
        ASSERT_TRUE(inMission) << "the keys did not reach the pause menu of a mission; entry "
                                  "screen at frame "
                               << entryFrame << "\n"
                               << testsupport::readFile(err);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status << "\n"
                                                                   << testsupport::readFile(err);
        EXPECT_NE(testsupport::readFile(err).find("the display went away; saving and closing"),
                  std::string::npos)
            << testsupport::readFile(err);
        // The mission's answers: Kim's facts, with the throws counted.
        ASSERT_TRUE(fs::exists(saves / "learning_facts.json")) << "no answers written";
        const auto facts = nlohmann::json::parse(
            testsupport::readFile(saves / "learning_facts.json"), nullptr, false);
        int64_t asked = 0;
        if (facts.is_object() && facts.contains("players") && facts["players"].contains("Kim")) {
            for (const auto& fact : facts["players"]["Kim"]) {
                asked += fact.value("asked", int64_t(0));
            }
        }
        EXPECT_GE(asked, 1) << facts.dump();
        EXPECT_NE(testsupport::readFile(saves / "game_progress.json").find("\"Kim\""),
                  std::string::npos);
        return;
    }
    FAIL() << "the entry screen never came before the keys";
}

}  // namespace
