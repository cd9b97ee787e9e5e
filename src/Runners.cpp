#include "Runners.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "Main.h"
#include "controller/AppController.h"
#include "controller/ClassSyncController.h"
#include "engine/platform/FileRecordStore.h"
#include "engine/platform/RecordStore.h"
#include "engine/platform/SmallFile.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "general/Settings.h"
#include "model/ClassJoinModel.h"
#include "model/FactsReport.h"
#include "model/ModelRun.h"

bool readInputScript(const LaunchOptions& options, eng::InputScript& script, std::ostream& err) {
    if (!options.script) {
        return true;
    }
    // Scripts are short text files; the largest of the tests is a few kilobytes.
    constexpr size_t MAX_SCRIPT_BYTES = size_t(4) << 20;
    std::string text, error;
    if (!eng::readSmallFile(*options.script, MAX_SCRIPT_BYTES, text, error)) {
        err << "cannot read the script " << options.script->string() << ": " << error << "\n";
        return false;
    }
    script = eng::InputScript::parse(text);
    if (!script.ok()) {
        err << options.script->string() << ":" << script.errorLine << ": " << script.error << "\n";
        return false;
    }
    return true;
}

int runReport(const LaunchOptions& options, const std::filesystem::path& saveFolder,
              std::ostream& out, std::ostream& err) {
    // Only reads: the game may be open on the folder meanwhile, and the report changes nothing
    // there (no lock taken, nothing set aside or written but the report itself).
    eng::FileRecordStore records(saveFolder, {}, eng::FileRecordStore::Access::READ_ONLY);
    ModelRun run(records);  // the models only, their records read from the folder
    const std::filesystem::path path = options.out.value_or(factsreport::defaultPath());
    const ReportDestination where = factsreport::destination(path);
    std::string error;
    if (!factsreport::write(where, error)) {
        err << "The report was not written: " << error << "\n";
        return 1;
    }
    // Beside the report, never inside it: on err when the report itself goes to out.
    std::ostream& notes = where.toStandardOutput() ? err : out;
    if (!where.toStandardOutput()) {
        out << "Report written to " << path.string() << "\n";
    }
    if (const std::string note = factsreport::droppedNote(); !note.empty()) {
        notes << note << "\n";
    }
    return 0;
}

namespace {

// The class server's replies come from the network, not from the frames: the run goes on, a
// frame every few milliseconds, until the sync has nothing on the way (at most 20 s).
void waitForClassSync(eng::HeadlessHost& host, Main& main) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto busy = [&main] {
        AppController* root = main.root();
        ClassSyncController* sync = root ? root->classSync() : nullptr;
        return sync && (ClassJoinModel::model().joining() ||
                        sync->sync().state() == ClassSync::State::WAITING);
    };
    while (busy() && std::chrono::steady_clock::now() < end) {
        host.step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace

int runHeadless(const LaunchOptions& options, const std::filesystem::path& dataFolder,
                std::ostream& out, std::ostream& err, std::unique_ptr<eng::HttpClient> http) {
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
    eng::HeadlessHost::Config config{Settings::stageSize,
                                     dataFolder,
                                     std::move(records),
                                     options.parameters(),
                                     eng::HeadlessHost::Config{}.languages,
                                     options.window.value_or(eng::WindowSize{850, 640}),
                                     eng::HeadlessHost::Config{}.screen,
                                     false};
    eng::HeadlessHost host(std::move(config));
    // A headless game with a class server speaks to it for real (scripted runs of a device).
    if (options.classServer && http) {
        host.setHttpClient(std::move(http));
    }
    host.setOffersFiles(options.webBuild);

    auto begin = std::chrono::steady_clock::now();
    if (options.webTopic) {
        Settings::setWebTopic(*options.webTopic);
    }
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

    if (options.classServer) {
        waitForClassSync(host, main);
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
