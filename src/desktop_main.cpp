// The desktop program: reads its command line, then runs the game in an SDL window or, with
// --headless, without one.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "Main.h"
#include "ProgramRun.h"
#include "Runners.h"
#include "controller/AppController.h"
#include "controller/UiScreensController.h"
#include "engine/platform/FileRecordStore.h"
#include "engine/platform/FreeMemory.h"
#include "engine/platform/sdl/CurlHttpClient.h"
#include "engine/platform/sdl/DisplayLoss.h"
#include "engine/platform/sdl/SdlHost.h"
#include "general/Settings.h"
#include "model/ClassroomModel.h"
#include "model/FactsModel.h"
#include "model/WindowStateModel.h"

namespace {

// The user's records: --save-dir, else the game's own folder among the user's data.
std::filesystem::path saveFolder(const eng::StartParameters& parameters) {
    return eng::SdlHost::saveFolder(parameters, SAVE_FOLDER_ORGANISATION, SAVE_FOLDER_APPLICATION);
}

// The folder of the executable itself, wherever it was started from.
std::filesystem::path programFolder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) {
        return eng::SdlHost::defaultDataFolder().parent_path();
    }
    return exe.parent_path();
}

// Runs the window's loop; with --timings, prints when the first frame with the entry screen (the
// menus, after loading) was presented: milliseconds since main began and the wall-clock time, so
// a caller can count from the moment it started the program.
void runWindow(eng::SdlHost& host, Main& game, bool timings,
               std::chrono::steady_clock::time_point begin) {
    if (!timings) {
        host.run();
        return;
    }
    bool reported = false;
    for (;;) {
        const int64_t rendersBefore = host.frameLoop().renderCount();
        if (!host.pump(true)) {
            return;
        }
        AppController* root = game.root();
        if (!reported && root && root->started() &&
            host.frameLoop().renderCount() > rendersBefore) {
            reported = true;
            const auto now = std::chrono::steady_clock::now();
            const auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::system_clock::now().time_since_epoch());
            std::cout << "entry screen drawn after "
                      << std::chrono::duration<double, std::milli>(now - begin).count()
                      << " ms, at " << wall.count() << " ms since the epoch, logic frame "
                      << host.frameLoop().logicFrameCount() << std::endl;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const auto begin = std::chrono::steady_clock::now();
    eng::tuneAllocatorForPictures();  // before any thread starts
    std::string program =
        argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "shardmine";
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    LaunchParse parsed = parseLaunchOptions(args);
    if (!parsed.options) {
        std::cerr << program << ": " << parsed.error << "\n\n" << usageText(program);
        return 64;
    }
    const LaunchOptions& options = *parsed.options;
    if (options.help) {
        std::cout << usageText(program);
        return 0;
    }
    if (options.version) {
        std::cout << versionText() << "\n";
        return 0;
    }
    // Where the saves go; a missing home is said, never guessed.
    auto saveFolderOrSay = [&](const eng::StartParameters& parameters) {
        std::filesystem::path folder = saveFolder(parameters);
        if (folder.empty()) {
            std::cerr << program
                      << ": there is no folder for the saves: HOME (or XDG_DATA_HOME) is not set "
                         "or is not a folder that can be used; give one with --save-dir DIR\n";
        }
        return folder;
    };
    if (options.report) {
        eng::StartParameters parameters;
        if (options.saveDir) {
            parameters.set("save-dir", options.saveDir->string());
        }
        const std::filesystem::path saves = saveFolderOrSay(parameters);
        if (saves.empty()) {
            return 1;
        }
        return runReport(options, saves, std::cout, std::cerr);
    }
    std::filesystem::path data = options.dataDir.value_or(findDataFolder(programFolder()));
    if (options.headless) {
        return runHeadless(options, data, std::cout, std::cerr,
                           options.classServer ? std::make_unique<eng::CurlHttpClient>() : nullptr);
    }

    eng::InputScript script;
    if (!readInputScript(options, script, std::cerr)) {
        return 1;
    }
    eng::StartParameters parameters = options.parameters();
    if (options.saveDir) {
        parameters.set("save-dir", options.saveDir->string());
    }
    std::filesystem::path saves = saveFolderOrSay(parameters);
    if (saves.empty()) {
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(saves, ec);

    // The records and the run first: the window opens as it was left last time. The host takes
    // the records over; they are the host's from then on.
    auto records = std::make_unique<eng::FileRecordStore>(saves);
    auto run = std::make_unique<ProgramRun>(*records);
    WindowStateModel& window = WindowStateModel::model();

    eng::SdlHost::Config config;
    config.stage = Settings::stageSize;
    config.window = options.window.value_or(window.state().windowed);
    config.fullscreen =
        options.fullscreen || options.kiosk || (window.state().fullscreen && !options.windowed);
    config.display = window.stored() ? window.state().display : -1;
    config.minimum = WindowStateModel::MIN_SIZE;
    config.dataFolder = data;
    config.records = std::move(records);
    config.parameters = parameters;
    eng::SdlHost host(std::move(config));
    if (!host.valid()) {
        std::cerr << program << ": no window could be opened (try --headless)\n";
        run.reset();  // before the host and its records
        return 1;
    }
    {
        Main game(host, std::move(run), data.string());
        game.keepWindowState();
        // A computer room's game ends through the classroom screen's "Quit" (the teacher's
        // PIN, when one is set); closing the window opens that screen instead.
        if (ClassroomModel::model().kiosk()) {
            ClassroomModel::model().setQuit([&host] { host.quit(); });
            host.setQuitRequestHandler([] {
                if (UiScreensController* screens = UiScreensController::instance()) {
                    screens->classroom();
                    screens->guarded("quit");
                    return false;
                }
                return true;
            });
        }
        host.playScript(std::move(script));
        // The display going away ends the program from inside Xlib: the answers are written
        // first, as at the end below.
        eng::DisplayLoss::watch([] { FactsModel::model().flush(); });
        runWindow(host, game, options.timings, begin);
        eng::DisplayLoss::forget();
        // The answers of a mission left by closing the window.
        FactsModel::model().flush();
    }
    return 0;
}
