#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/geom/Geom.h"
#include "engine/platform/Host.h"
#include "engine/platform/StartParameters.h"

class AppController;
class LoadingErrorView;
class Main;

namespace eng {
class HeadlessHost;
class HttpClient;
}  // namespace eng

namespace e2e {

// The whole program on a headless host, as a pupil runs it: records in a save folder on disk,
// data from the real data folder (or another one), stepped until loading has ended. restart()
// closes the program and starts it afresh on the same save folder; the records are read back
// from disk as the next run will find them.
class GameSession {
  public:
    struct Options {
        std::filesystem::path saveFolder;  // the records' folder (need not exist)
        std::filesystem::path dataFolder = SHARDMINE_ASSETS_DIR;
        // 480 x 320 picks the small set, the quickest to load.
        eng::WindowSize window{480, 320};
        std::vector<std::string> languages{"en"};
        eng::StartParameters parameters;
        bool softwareRenderer = false;
        int maxLoadingFrames = 3000;
        // A web-like build: one topic, data from the local folder (set once the entry has fixed
        // the platform flags, before loading starts).
        bool web = false;
        // Called with each new host before the program starts on it (to watch its frames from
        // the very first, for example).
        std::function<void(eng::HeadlessHost&)> onHost;
        // The maker's host the links request goes to ("host:port"); empty: the build's own.
        std::string makerHost;
        // Makes the client that answers the host's HTTP requests, in place before start-up;
        // none: requests are only recorded (HeadlessHost::httpRequests).
        std::function<std::unique_ptr<eng::HttpClient>()> httpClient;
        // Makes the records' store on the save folder (a test's faulty one); none: the real
        // FileRecordStore.
        std::function<std::unique_ptr<eng::RecordStore>(const std::filesystem::path&)> store;
    };

    explicit GameSession(Options options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Starts the program and steps until loading has ended, on the layers or on the loading-
    // error screen; false when it did not end within maxLoadingFrames.
    bool start();
    // Closes the program (nothing is written on the way out) and starts it again.
    bool restart();
    // Closes the program and forgets every model's state, as the end of the process would.
    void stop();

    bool running() const { return _main != nullptr; }
    // Loading ended and the layers are up.
    bool started() const;
    // Loading ended on the screen that names the missing or broken files, or null.
    LoadingErrorView* loadingError() const;
    // Frames stepped from the start until loading ended (0 while it has not).
    int loadingFrames() const { return _loadingFrames; }

    eng::HeadlessHost& host() { return *_host; }
    Main& main() { return *_main; }
    AppController* root() const;

    void step(int frames = 1);
    // A touch down at a stage position (425 x 320 units) and up again on the next frame.
    void tap(eng::Point stagePosition);

    const std::filesystem::path& saveFolder() const { return _options.saveFolder; }
    // A record as the next run finds it: the text of "<name>.json", none when absent.
    std::optional<std::string> recordText(const std::string& name) const;
    // The same parsed; none when absent or not JSON.
    std::optional<nlohmann::ordered_json> record(const std::string& name) const;
    // File names in the save folder, sorted.
    std::vector<std::string> saveFiles() const;
    // Records kept aside because they could not be read ("<name>.corrupt-...").
    std::vector<std::string> keptAside(const std::string& name) const;

  private:
    Options _options;
    std::unique_ptr<eng::HeadlessHost> _host;
    std::unique_ptr<Main> _main;
    int _loadingFrames = 0;
};

}  // namespace e2e
