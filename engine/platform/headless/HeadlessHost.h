#pragma once

#include <map>
#include <memory>
#include <set>

#include "engine/platform/HostBase.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SoftwareRenderer.h"

namespace eng {

// The host without a window, for tests, tools and screenshots: a virtual clock that only
// step() moves, frames stepped by hand through the same tick as the desktop, recorded URL
// opens, HTTP requests and sounds, and a null or software renderer.
class HeadlessHost : public HostBase {
  public:
    struct Config {
        StageSize stage;  // the logical stage's size (the program's)
        std::filesystem::path dataFolder;
        // The store (for example a FileRecordStore on a temporary folder); null: in memory.
        std::unique_ptr<RecordStore> records;
        StartParameters parameters;
        std::vector<std::string> languages{"en"};
        WindowSize window{425, 320};
        // The size of the screen that fullscreen fills.
        WindowSize screen{1920, 1080};
        // Draw into pixels (for captures) instead of only counting quads.
        bool softwareRenderer = false;
    };

    struct HttpRequest {
        std::string url;
        int timeoutMs = 0;
        bool answered = false;
        std::string method = "GET";
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
    };
    struct SoundPlay {
        std::string name;
        double startMs = 0;
        int loops = 0;
        ChannelId channel = 0;
    };

    explicit HeadlessHost(Config config);
    ~HeadlessHost() override;

    // Advances the virtual clock by `frames` periods of 1000/60 ms, one tick each.
    void step(int frames = 1);
    // Steps frames until the condition holds or maxFrames passed; true when it held.
    bool stepUntil(const std::function<bool()>& condition, int maxFrames);

    // Window events as the desktop would give them.
    // A resize by the user; in fullscreen it only changes the size to come back to.
    void resize(WindowSize size);
    void activate() { deliverActivate(); }
    void deactivate() { deliverDeactivate(); }

    // HTTP: requests are recorded; a test answers them (the reply arrives on the next tick),
    // or hands them all to a real client.
    const std::vector<HttpRequest>& httpRequests() const { return _requests; }
    void answerHttp(size_t index, HttpResponse response);
    void setHttpClient(std::unique_ptr<HttpClient> client) { _httpClient = std::move(client); }
    // Blocks until a reply from the real client is queued (for tests of real requests).
    bool waitForWork(int timeoutMs) { return frameLoop().tasks()->waitForTask(timeoutMs); }

    // As the page does, so that a headless run of the web build draws the page's screens (with
    // the game's file buttons); nothing is ever handed over or chosen here.
    void setOffersFiles(bool on) { _offersFiles = on; }
    bool offersFiles() const override { return _offersFiles; }

    const std::vector<std::string>& openedUrls() const { return _opened; }
    const std::vector<std::string>& refusedUrls() const { return _refused; }

    const std::vector<SoundPlay>& soundsPlayed() const { return _played; }
    // Forgets the sounds played, the channels stopped and which channels play (no sound ever
    // ends here): a long run's log would otherwise grow without end.
    void forgetSoundLog() {
        _played = {};
        _stopped = {};
        _playing = {};
    }
    const std::vector<ChannelId>& channelsStopped() const { return _stopped; }
    bool channelPlaying(ChannelId channel) const { return _playing.count(channel) > 0; }

    // What was read aloud, oldest first, and whether it is still being read (nothing here
    // ends by itself: a test stops it or speaks again). setSpeechProblem("...") stands for a
    // computer without a voice.
    const std::vector<std::string>& spokenTexts() const { return _spoken; }
    bool speaking() const { return _speaking; }
    void setSpeechProblem(std::string problem) { _speechProblem = std::move(problem); }
    // Stands for a user who asked the platform for less motion.
    void setPrefersReducedMotion(bool on) { _reducedMotion = on; }
    bool prefersReducedMotion() const override { return _reducedMotion; }

    bool textInputActive() const { return _textInput; }

    NullRenderer& nullRenderer() { return _null; }
    SoftwareRenderer& softwareRenderer() { return _software; }
    // Draws the stage now into the software renderer and writes a PNG; false on failure.
    bool captureFrame(const std::string& pngPath);
    // Draws the stage now into the software renderer and returns its pixels.
    PixelImage renderFrame();

    void setPreferredLanguages(std::vector<std::string> languages) {
        _languages = std::move(languages);
    }

    void httpGet(const std::string& url, int timeoutMs,
                 std::function<void(HttpResponse)> done) override;
    void httpSend(const eng::HttpRequest& request, std::function<void(HttpResponse)> done) override;
    bool openURL(const std::string& url) override;
    std::vector<std::string> preferredLanguages() const override { return _languages; }
    bool loadSound(const std::string& name, const std::vector<uint8_t>& bytes) override;
    ChannelId playSound(const std::string& name, double startMs, int loops) override;
    void stopChannel(ChannelId channel) override;
    std::string speechProblem() const override { return _speechProblem; }
    void speak(const std::string& text) override {
        if (_speechProblem.empty() && !text.empty()) {
            _spoken.push_back(text);
            _speaking = true;
        }
    }
    void stopSpeaking() override { _speaking = false; }
    void startTextInput() override { _textInput = true; }
    void stopTextInput() override { _textInput = false; }

  protected:
    bool applyFullscreen(bool on) override;

  private:
    int64_t _steps = 0;
    NullRenderer _null;
    SoftwareRenderer _software;
    std::vector<std::string> _languages;
    WindowSize _screen;

    std::vector<HttpRequest> _requests;
    std::vector<std::function<void(HttpResponse)>> _pending;
    std::unique_ptr<HttpClient> _httpClient;

    std::vector<std::string> _opened, _refused;
    bool _offersFiles = false;
    std::set<std::string> _sounds;
    std::vector<SoundPlay> _played;
    std::vector<ChannelId> _stopped;
    std::set<ChannelId> _playing;
    ChannelId _nextChannel = 1;
    bool _textInput = false;
    std::vector<std::string> _spoken;
    std::string _speechProblem;
    bool _speaking = false;
    bool _reducedMotion = false;
};

}  // namespace eng
