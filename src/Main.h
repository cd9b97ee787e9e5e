#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/Host.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/StartParameters.h"
#include "general/Settings.h"

class AppController;
class KeyboardController;
class ProgramRun;

namespace eng {
class Image;
}

// The entry: owns the run of the program (see ProgramRun.h) and gives it the host, sets the
// platform flags and the test flag, shows the start-up picture, creates the root controller once
// the display is ready, fits the stage to the window (which chooses the resolution set) and passes
// activation and deactivation on. Destroyed, it takes what it put on the host's stage, then the
// run.
class Main {
  public:
    // dataFolderName: how the data folder is named to the user when files are missing.
    // webBuild: play as the web build does (in the browser always; headless on request, to
    // draw the web build's frames with the software renderer). Makes a fresh run on the host's
    // records.
    explicit Main(eng::Host& host, std::string dataFolderName = "", bool webBuild = isBrowser());
    // Takes a run made before (on the host's records): the desktop reads the window's state
    // before the window opens, tests install layers first.
    Main(eng::Host& host, std::unique_ptr<ProgramRun> run, std::string dataFolderName = "",
         bool webBuild = isBrowser());
    ~Main();
    Main(const Main&) = delete;
    Main& operator=(const Main&) = delete;

    // Keeps the window's size, fullscreen and display in the record "window" as they change
    // (a resize once it has settled, a switch at once; what is pending is written at exit).
    void keepWindowState();
    static constexpr double WINDOW_SAVE_DELAY_MS = 500;

    AppController* root() const { return _root; }
    ProgramRun& run() const { return *_run; }
    KeyboardController& keyboard() const { return *_keyboard; }
    bool showsStartupPicture() const { return _startupPicture != nullptr; }

    // The four notifications.
    void rootCreated();
    void resized(eng::WindowSize size);
    void activated();
    void deactivated();

  private:
    void windowStateChanged(const eng::WindowState& state);

    std::unique_ptr<ProgramRun> _run;  // first made, last gone
    eng::Host& _host;
    bool _keepsWindowState = false;
    eng::TimerId _rootTimer = 0;
    eng::TimerId _windowSaveTimer = 0;
    std::string _dataFolderName;
    eng::Image* _startupPicture = nullptr;
    AppController* _root = nullptr;
    std::unique_ptr<KeyboardController> _keyboard;
};

// What the desktop program was asked to do on its command line.
struct LaunchOptions {
    bool help = false;
    bool version = false;
    bool fullscreen = false;
    bool windowed = false;
    bool headless = false;
    std::optional<std::string> istest;
    std::optional<eng::WindowSize> window;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> saveDir;
    // Headless: frames to run, the picture written after them, scripted input, and further
    // pictures at given frames.
    int frames = 1;
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::filesystem::path> script;
    // The teacher's report: every player's facts as CSV, to out (default: beside the records).
    bool report = false;
    std::optional<std::filesystem::path> out;
    bool webBuild = false;
    std::optional<uint64_t> seed;
    // Prints when the entry screen was first drawn (start-up measurements).
    bool timings = false;

    // The start parameters the game reads ("istest", "seed").
    eng::StartParameters parameters() const;
};

struct LaunchParse {
    std::optional<LaunchOptions> options;  // none on a bad command line
    std::string error;
};

// Strict: unknown options, missing or malformed values and stray words are errors.
LaunchParse parseLaunchOptions(const std::vector<std::string>& args);
// Every option of the command line, as --help lists it. sample: a good value (tests).
struct LaunchOptionInfo {
    const char* name;
    const char* value;  // the value's name, empty for a flag
    const char* help;
    bool headlessOnly;
    const char* sample;
};
const std::vector<LaunchOptionInfo>& launchOptionList();
std::string usageText(const std::string& program);
std::string versionText();

// The data folder for a program in programFolder: "assets" beside it (the build tree), else the
// installed one (share/shardmine/assets beside its bin folder). The first when neither exists,
// so the data error screen names where it looked.
std::filesystem::path findDataFolder(const std::filesystem::path& programFolder);

// Reads and parses the file of --script (nothing to do without one); false with a message on
// err when it cannot be read or parsed.
bool readInputScript(const LaunchOptions& options, eng::InputScript& script, std::ostream& err);

// Writes the teacher's report of the records in saveFolder to options.out, or beside the records;
// says where on out. Returns 0, or 1 when it could not be written (the reason on err).
int runReport(const LaunchOptions& options, const std::filesystem::path& saveFolder,
              std::ostream& out, std::ostream& err);

// Runs the game without a window: the frames, then the screenshot. Returns the exit code: 0
// when the game loaded (or is still loading) normally, 2 when loading ended on the data error
// screen, 1 when the script or the screenshot failed. A summary goes to out.
int runHeadless(const LaunchOptions& options, const std::filesystem::path& dataFolder,
                std::ostream& out, std::ostream& err);
