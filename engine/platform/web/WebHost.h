#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/platform/HostBase.h"
#include "engine/platform/web/FetchError.h"

namespace eng {

class KeyValueRecordStore;

// The host in a web page: the canvas "#canvas" sized to its CSS size times the device pixel
// ratio, html5 mouse, touch and key events, typed text and pastes through a hidden input
// element, activation from the page's visibility and focus, the frame loop on
// requestAnimationFrame (and, in a hidden tab, on a timer, so loads still finish), files and
// HTTP by fetch, Web Audio, records in the page's localStorage, links in a new tab.
//
// There is one per page; the browser half lives in library_webhost.js.
class WebHost : public HostBase {
  public:
    struct Config {
        StageSize stage;  // the logical stage's size (the program's)
        // The address of the data folder, relative to the page ("gamedata/27_shardmine/").
        std::string dataUrl;
        // Prefix of the records' keys in localStorage.
        std::string recordPrefix = "shardmine/";
        // The data files the first load will go on to ask for, in order: they are fetched
        // several at a time from the start, and each is handed over when asked for. None:
        // one file after the other.
        std::function<std::vector<std::string>()> filesToPrefetch;
        // Draws the frames; null: the built-in software renderer onto a 2D canvas.
        std::unique_ptr<Renderer> renderer;
    };

    explicit WebHost(Config config);
    ~WebHost() override;
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // The one host of the page (null before it is made).
    static WebHost* current() { return _current; }

    // Starts the animation-frame loop; returns at once (the browser calls back).
    void run();
    // One turn of the shared loop at the browser's clock; then, when nothing moves, the
    // animation frames stop until input, a timer or a load wakes the loop.
    void tickNow();
    // Work arrived (input, a file, a resize): animation frames run again.
    void wake();

    void loadFile(const std::string& path,
                  std::function<void(bool ok, std::vector<uint8_t> bytes)> done) override;
    void httpGet(const std::string& url, int timeoutMs,
                 std::function<void(HttpResponse)> done) override;
    void httpSend(const HttpRequest& request, std::function<void(HttpResponse)> done) override;
    bool openURL(const std::string& url) override;
    bool offersFiles() const override { return true; }
    bool offerFile(const std::string& suggestedName, const std::string& mimeType,
                   const std::string& bytes) override;
    void chooseFile(const std::string& accept, size_t maxBytes,
                    std::function<void(ChosenFile)> done) override;
    std::vector<std::string> preferredLanguages() const override;
    std::string pageOrigin() const override;
    bool loadSound(const std::string& name, const std::vector<uint8_t>& bytes) override;
    ChannelId playSound(const std::string& name, double startMs, int loops) override;
    void stopChannel(ChannelId channel) override;
    std::string speechProblem() const override;
    void speak(const std::string& text) override;
    void stopSpeaking() override;
    bool prefersReducedMotion() const override;
    void startTextInput() override;
    void stopTextInput() override;

    // From the page's events (library_webhost.js and the html5 callbacks).
    void fetchDone(int id, FetchError error, int status, std::vector<uint8_t> bytes);
    void fileChosen(int id, ChosenFile file);
    void textArrived(const std::string& utf8);
    void pasteArrived(const std::string& utf8);
    void updateCanvasSize();
    void setActive(bool visible, bool focused);
    void pointer(int touchId, TouchPhase phase, double cssX, double cssY);

    // The address a data file is fetched from (relative to the page).
    std::string dataAddress(const std::string& path) const;
    // Asks the page's offline cache (its service worker) to keep these data files too, so
    // that a later start without a connection finds them; nothing without a worker.
    void keepForOffline(const std::vector<std::string>& paths);

    // The sounds as the browser has them (JSON: state, decoded, playing), for tests.
    std::string audioInfo() const;

    // How long the last tick's logic and render took, in ms (the page's own figures).
    double lastTickMs() const { return _lastTickMs; }
    double lastRenderMs() const { return _lastRenderMs; }
    // Draws the stage now, outside the frame loop (a test reads the canvas in the same task).
    void renderNow();
    // Leaves the display's frame loop and runs exactly `frames` logic frames now, on the host
    // clock: a test steps the page frame by frame as the headless host does.
    void stepFrames(int frames);

    // The largest file loadFile reads (the biggest picture of the "hd" set is far below).
    static constexpr int MAX_FILE_BYTES = 64 * 1024 * 1024;
    // The smallest touch area a finger gets, in CSS pixels (see Stage::setMinTouchSize).
    static constexpr double MIN_TOUCH_CSS_PX = 44;

  private:
    using FetchDone = std::function<void(FetchError error, int status, std::vector<uint8_t> bytes)>;
    void fetch(const std::string& url, int timeoutMs, int maxBytes, FetchDone done);
    // Stops asking for animation frames while the loop is idle (a timer then wakes it).
    void sleepIfIdle();

    static inline WebHost* _current = nullptr;

    std::string _dataUrl;
    // Added to every data file's address ("?v=<build id>"): a new build's files are new
    // addresses, so no cache between the page and the server hands out an older build's.
    std::string _fileQuery;
    std::function<std::vector<std::string>()> _filesToPrefetch;
    std::unique_ptr<Renderer> _renderer;
    std::map<int, FetchDone> _fetches;
    int _nextFetch = 1;
    std::map<int, std::function<void(ChosenFile)>> _choices;
    int _nextChoice = 1;
    ChannelId _nextChannel = 1;
    bool _visible = true;
    bool _focused = true;
    bool _active = true;
    bool _mouseDown = false;
    bool _stepping = false;  // a test steps the frames (stepFrames)
    bool _sleeping = false;  // no animation frame requested: nothing moves
    double _lastTickMs = 0;
    double _lastRenderMs = 0;
};

}  // namespace eng
