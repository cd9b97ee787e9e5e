#pragma once

#include <memory>

#include "engine/platform/HostBase.h"

struct SDL_Window;
union SDL_Event;

namespace eng {

class CurlHttpClient;
class SdlRenderer;
class SdlSound;
class SdlSpeech;

// The desktop host: an SDL2 window (resizable, high-DPI aware), the SDL renderer, SDL_mixer
// sound, libcurl HTTP on a worker thread and the system's browser for web addresses.
//
// run() is the whole event loop; it sleeps in SDL_WaitEventTimeout until the next timer or
// input when nothing moves and nothing changed, so an idle menu costs next to nothing.
class SdlHost : public HostBase {
  public:
    struct Config {
        StageSize stage;  // the logical stage's size (the program's)
        std::string title = "Shard Mine";
        WindowSize window{850, 640};
        bool fullscreen = false;               // fill the screen (desktop resolution)
        int display = -1;                      // display to open on; -1 or unknown: the first
        WindowSize minimum{0, 0};              // smallest window the user can make
        std::filesystem::path dataFolder;      // empty: "assets" beside the executable
        std::unique_ptr<RecordStore> records;  // null: in memory
        StartParameters parameters;
    };

    explicit SdlHost(Config config);
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    // False when no window could be opened (the host then does nothing useful).
    bool valid() const { return _window != nullptr; }

    // Runs until the window is closed or quit() is called.
    void run();
    // One turn of the loop: handles waiting events (sleeping up to the idle time first when
    // wait is true), then ticks. False once quit was asked for.
    bool pump(bool wait);
    void quit() { _quit = true; }
    // Asked when the window is closed (or the system asks the program to end): true lets the
    // program end; none set, it always ends.
    void setQuitRequestHandler(std::function<bool()> fn) { _quitRequested = std::move(fn); }

    // The renderer, made now if it was not yet (it is made when first needed).
    SdlRenderer* sdlRenderer();
    bool rendererMade() const { return _renderer != nullptr; }
    SDL_Window* sdlWindow() const { return _window; }
    bool hasAudio() const;

    // The folder of the user's records: --save-dir when given, else SDL's preference path for
    // the program's names (the game's, as SDL_GetPrefPath takes them). Empty when there is no
    // usable home folder to put the saves in.
    static std::filesystem::path saveFolder(const StartParameters& parameters,
                                            const std::string& organisation,
                                            const std::string& application);
    // "assets" beside the executable.
    static std::filesystem::path defaultDataFolder();

    void httpGet(const std::string& url, int timeoutMs,
                 std::function<void(HttpResponse)> done) override;
    void httpSend(const HttpRequest& request, std::function<void(HttpResponse)> done) override;
    bool openURL(const std::string& url) override;
    std::vector<std::string> preferredLanguages() const override;
    bool loadSound(const std::string& name, const std::vector<uint8_t>& bytes) override;
    void decodeSoundAhead(const std::string& path, const std::string& name) override;
    ChannelId playSound(const std::string& name, double startMs, int loops) override;
    void stopChannel(ChannelId channel) override;
    std::string speechProblem() const override;
    void speak(const std::string& text) override;
    void stopSpeaking() override;
    // The desktop's "animations" switch (GTK's settings file), read once.
    bool prefersReducedMotion() const override;
    void startTextInput() override;
    void stopTextInput() override;

  protected:
    // Making the GL context takes tens of milliseconds: it waits until the first frame is drawn
    // or the first picture uploaded, while the pictures asked for before decode on workers.
    void prepareRenderer() override;
    bool rendererPending() const override { return !_rendererTried && _window; }
    // On the display the window is on now, at the desktop's resolution (no mode change).
    bool applyFullscreen(bool on) override;

  private:
    void handle(const SDL_Event& event);
    void rememberWindowedState();
    void updateWindowSize();
    Point toPixels(float x, float y) const;
    double clockMs() const;

    SDL_Window* _window = nullptr;
    std::unique_ptr<SdlRenderer> _renderer;
    std::unique_ptr<SdlSound> _sound;
    std::unique_ptr<SdlSpeech> _speech;  // goes before the sound it plays through
    std::unique_ptr<CurlHttpClient> _http;
    uint32_t _wakeEvent = 0;
    uint64_t _clockStart = 0;
    bool _rendererTried = false;
    bool _quit = false;
    std::function<bool()> _quitRequested;
    bool _mouseDown = false;
    bool _active = true;
};

}  // namespace eng
