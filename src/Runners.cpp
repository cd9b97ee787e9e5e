#include "Runners.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "Main.h"
#include "controller/AppController.h"
#include "engine/platform/FileRecordStore.h"
#include "engine/platform/RecordStore.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "general/Settings.h"
#include "model/FactsReport.h"
#include "model/ModelRun.h"

bool readInputScript(const LaunchOptions& options, eng::InputScript& script, std::ostream& err) {
    if (!options.script) {
        return true;
    }
    std::ifstream in(*options.script, std::ios::binary);
    if (!in) {
        err << "cannot read the script " << options.script->string() << "\n";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    script = eng::InputScript::parse(text.str());
    if (!script.ok()) {
        err << options.script->string() << ":" << script.errorLine << ": " << script.error << "\n";
        return false;
    }
    return true;
}

int runReport(const LaunchOptions& options, const std::filesystem::path& saveFolder,
              std::ostream& out, std::ostream& err) {
    eng::FileRecordStore records(saveFolder);
    ModelRun run(records);  // the models only, their records read from the folder
    const std::filesystem::path path = options.out.value_or(factsreport::defaultPath());
    std::string error;
    const bool written = factsreport::write(path, error);
    if (!written) {
        err << "The report could not be written: " << error << "\n";
        return 1;
    }
    out << "Report written to " << path.string() << "\n";
    return 0;
}

int runHeadless(const LaunchOptions& options, const std::filesystem::path& dataFolder,
                std::ostream& out, std::ostream& err) {
    eng::InputScript script;
    if (!readInputScript(options, script, err)) {
        return 1;
    }
    std::unique_ptr<eng::RecordStore> records;
    if (options.saveDir) {
        std::error_code ec;
        std::filesystem::create_directories(*options.saveDir, ec);
        records = std::make_unique<eng::FileRecordStore>(*options.saveDir);
    }
    eng::HeadlessHost::Config config{dataFolder,
                                     std::move(records),
                                     options.parameters(),
                                     eng::HeadlessHost::Config{}.languages,
                                     options.window.value_or(eng::WindowSize{850, 640}),
                                     eng::HeadlessHost::Config{}.screen,
                                     false};
    eng::HeadlessHost host(std::move(config));

    auto begin = std::chrono::steady_clock::now();
    Main main(host, dataFolder.string(), options.webBuild || isBrowser());
    host.playScript(std::move(script));
    // Frame by frame, to tell when loading ended (wall time, for start-up measurements).
    std::optional<int> loadedAt;
    double loadMs = 0;
    for (int frame = 1; frame <= options.frames; ++frame) {
        host.step(1);
        AppController* r = main.root();
        if (!loadedAt && r && (r->started() || r->loadingError())) {
            loadedAt = frame;
            loadMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
                    .count();
        }
    }

    int code = 0;
    AppController* root = main.root();
    std::string state = "loading";
    if (root && root->loadingError()) {
        state = "data error";
        code = 2;
    } else if (root && root->started()) {
        state = "loaded";
    }
    out << "frames " << options.frames << ", " << state << ", set " << Settings::resId << ", data "
        << dataFolder.string();
    if (loadedAt) {
        out << ", loading ended at frame " << *loadedAt << " after " << int(loadMs) << " ms";
    }
    out << "\n";
    if (options.screenshot && !host.captureFrame(options.screenshot->string())) {
        err << "cannot write " << options.screenshot->string() << "\n";
        code = 1;
    }
    return code;
}
