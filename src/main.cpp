// The desktop program: reads its command line, then runs the game in an SDL window or, with
// --headless, without one.
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "Main.h"
#include "engine/platform/FileRecordStore.h"
#include "engine/platform/RecordStore.h"
#include "engine/platform/sdl/SdlHost.h"

namespace {

// "assets" beside the executable, found through the executable's own path.
std::filesystem::path dataFolderBesideProgram() {
    // The error_code overload reports a failed read through ec instead of throwing, so a system
    // without this link still starts with the host's default folder.
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) {
        return eng::SdlHost::defaultDataFolder();
    }
    return exe.parent_path() / "assets";
}

}  // namespace

int main(int argc, char** argv) {
    std::string program =
        argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "shardmine";
    // Skips the program name. With argc at 0 both ends of the range are argv, which gives an empty
    // list instead of reading past the array.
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
    // The argument of value_or is worked out even when a data folder was given, so the
    // executable's link is read in either case.
    std::filesystem::path data = options.dataDir.value_or(dataFolderBesideProgram());
    if (options.headless) {
        return runHeadless(options, data, std::cout, std::cerr);
    }

    eng::StartParameters parameters = options.parameters();
    // The save folder must be in the parameters before saveFolder() reads them below; the same
    // parameters then go to the host.
    if (options.saveDir) {
        parameters.set("save-dir", options.saveDir->string());
    }
    std::filesystem::path saves = eng::SdlHost::saveFolder(parameters);
    std::error_code ec;
    // A failure lands in ec and does not stop the start-up.
    std::filesystem::create_directories(saves, ec);

    eng::SdlHost::Config config;
    config.window = options.window.value_or(config.window);
    config.fullscreen = options.fullscreen;
    config.dataFolder = data;
    config.records = std::make_unique<eng::FileRecordStore>(saves);
    config.parameters = parameters;
    // config holds the record store through a unique_ptr, so it has to be moved. After this line
    // the records are reached through the host.
    eng::SdlHost host(std::move(config));
    if (!host.valid()) {
        std::cerr << program << ": no window could be opened (try --headless)\n";
        return 1;
    }
    // Records before any model is used.
    eng::RecordStore::setCurrent(&host.records());
    Main game(host, data.string());
    host.run();
    // The current store is cleared while the host still exists, so the global pointer does not
    // outlive what it points to.
    eng::RecordStore::setCurrent(nullptr);
    return 0;
}
