// The desktop program: reads its command line, then runs the game in an SDL window or, with
// --headless, without one.
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "Main.h"
#include "ProgramRun.h"
#include "engine/platform/FileRecordStore.h"
#include "engine/platform/sdl/SdlHost.h"
#include "model/WindowStateModel.h"

namespace {

// The folder of the executable itself, wherever it was started from.
std::filesystem::path programFolder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) {
        return eng::SdlHost::defaultDataFolder().parent_path();
    }
    return exe.parent_path();
}

}  // namespace

int main(int argc, char** argv) {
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
    std::filesystem::path data = options.dataDir.value_or(findDataFolder(programFolder()));
    if (options.headless) {
        return runHeadless(options, data, std::cout, std::cerr);
    }

    eng::StartParameters parameters = options.parameters();
    if (options.saveDir) {
        parameters.set("save-dir", options.saveDir->string());
    }
    std::filesystem::path saves = eng::SdlHost::saveFolder(parameters);
    std::error_code ec;
    std::filesystem::create_directories(saves, ec);

    // The records and the run first: the window opens as it was left last time. The host takes
    // the records over; they are the host's from then on.
    auto records = std::make_unique<eng::FileRecordStore>(saves);
    auto run = std::make_unique<ProgramRun>(*records);
    WindowStateModel& window = WindowStateModel::model();

    eng::SdlHost::Config config;
    config.window = options.window.value_or(window.state().windowed);
    config.fullscreen = options.fullscreen || (window.state().fullscreen && !options.windowed);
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
        host.run();
    }
    return 0;
}
