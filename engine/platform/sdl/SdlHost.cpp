/*
 * Connects the program to an SDL window: SDL events become touches, keys, text and window changes,
 * and sound, speech, HTTP and user settings are offered in return. One pump() waits for an event
 * or the next frame, handles what is queued and then ticks the frame loop; run() repeats it until
 * quitting. The constructor may give up early and leave _window null, and then pump() returns
 * false at once. The renderer is made later, by prepareRenderer(). HTTP replies arrive on another
 * thread and are posted to the main loop, where a wake-up event ends the wait.
 */
#include "engine/platform/sdl/SdlHost.h"

#include <SDL.h>
#include <signal.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "engine/platform/WebAddress.h"
#include "engine/platform/sdl/CurlHttpClient.h"
#include "engine/platform/sdl/SdlSound.h"
#include "engine/platform/sdl/SdlSpeech.h"
#include "engine/render/sdl/SdlRenderer.h"

namespace eng {

namespace {

// Goes by the keycode, which follows the user's keyboard layout, not the key's position. Keys
// without a name here become Other and are still delivered.
Key keyFromSdl(SDL_Keycode code) {
    switch (code) {
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_F11:
            return Key::F11;
        case SDLK_v:
            return Key::V;
        case SDLK_r:
            return Key::R;
        default:
            return Key::Other;
    }
}

// Holding these keys repeats them (editing, aiming); others act once per press.
bool repeats(Key key) {
    return key == Key::Left || key == Key::Right || key == Key::Up || key == Key::Down ||
           key == Key::Backspace || key == Key::Delete;
}

// The GUI key counts as ctrl, so that Command on a Mac works in the same shortcuts.
KeyMods modsFromSdl(Uint16 mod) {
    return {.alt = (mod & KMOD_ALT) != 0,
            .ctrl = (mod & (KMOD_CTRL | KMOD_GUI)) != 0,
            .shift = (mod & KMOD_SHIFT) != 0};
}

}  // namespace

SdlHost::SdlHost(Config config)
    : HostBase(config.stage, config.dataFolder.empty() ? defaultDataFolder() : config.dataFolder,
               std::move(config.records), std::move(config.parameters)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        SDL_Log("no video: %s", SDL_GetError());
        return;
    }
    // Without a display SDL falls back to drivers that show nothing: a window nobody sees,
    // holding the save folder, would keep the pupil's real window from saving. Only when asked
    // for by name (SDL_VIDEODRIVER) are they used.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver != nullptr &&
        (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
        (asked == nullptr || SDL_strcasecmp(asked, driver) != 0)) {
        SDL_Log("no display: only the \"%s\" video driver could be started", driver);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return;
    }
    // A closed terminal (SIGHUP) ends the game the way SIGTERM does: SDL has just set up its
    // handler for SIGTERM, which turns it into the quit event, so the mission's answers are
    // written; SDL's handler takes no other signal, so a hang-up is passed on as SIGTERM.
    if (struct sigaction term{}; ::sigaction(SIGTERM, nullptr, &term) == 0 &&
                                 term.sa_handler != SIG_DFL && term.sa_handler != SIG_IGN) {
        // Reached only when SIGTERM has a handler of its own; otherwise a hang-up keeps its
        // present effect.
        struct sigaction hangUp {};
        // raise() is among the few calls allowed inside a signal handler.
        hangUp.sa_handler = [](int) { ::raise(SIGTERM); };
        sigemptyset(&hangUp.sa_mask);
        ::sigaction(SIGHUP, &hangUp, nullptr);
    }
    // The zero point of clockMs(), so frame times start near 0.
    _clockStart = SDL_GetPerformanceCounter();
    int display =
        config.display >= 0 && config.display < SDL_GetNumVideoDisplays() ? config.display : 0;
    // A remembered size larger than this screen (another monitor last time) is cut to fit.
    WindowSize size = config.window;
    if (SDL_Rect usable; SDL_GetDisplayUsableBounds(display, &usable) == 0 && usable.w > 0) {
        size.width = std::min(size.width, usable.w);
        size.height = std::min(size.height, usable.h);
    }
    // The minimum comes after the cut and so wins over it. With 1600 wanted, 1366 usable and a
    // minimum of 425 the width is 1366; with only 300 usable it is 425. The 1 keeps out zero and
    // negative sizes.
    size.width = std::max({size.width, config.minimum.width, 1});
    size.height = std::max({size.height, config.minimum.height, 1});
    // This size is in window points; with high DPI allowed, the drawing area can have more pixels
    // than that. Fullscreen here keeps the desktop's resolution and does not switch the screen's
    // mode.
    _window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                               SDL_WINDOWPOS_CENTERED_DISPLAY(display), size.width, size.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                   (config.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!_window) {
        SDL_Log("no window: %s", SDL_GetError());
        return;
    }
    if (config.minimum.width > 0 && config.minimum.height > 0) {
        SDL_SetWindowMinimumSize(_window, config.minimum.width, config.minimum.height);
    }
    // The windowed size is recorded even when starting in fullscreen, so that there is a size to
    // come back to.
    initWindowState({size, config.fullscreen, display});
    // Pictures decode on workers while the data files are read in turn, from before the
    // renderer is made (see prepareRenderer).
    setPictureWorkers(WorkerPool::suitableThreads(4));
    _sound = std::make_unique<SdlSound>();
    // Speech is given the sound output, so the sound must be made first and, in the destructor, go
    // last.
    _speech = std::make_unique<SdlSpeech>(SdlSpeech::Services{
        *_sound, [this](double ms, std::function<void()> fn) { return setTimeout(ms, fn); },
        [this](TimerId id) { clearTimeout(id); },
        [this](std::function<void()> task) { postToMain(std::move(task)); }});
    _http = std::make_unique<CurlHttpClient>();

    // Work finished on other threads wakes the event wait.
    _wakeEvent = SDL_RegisterEvents(1);
    // SDL returns this value when it has no event numbers left; tasks then wait until something
    // else ends the event wait.
    if (_wakeEvent != Uint32(-1)) {
        Uint32 type = _wakeEvent;
        // Runs on the thread that posts the task, which SDL_PushEvent allows. It captures the
        // event number and not the host.
        frameLoop().tasks()->setWakeUp([type] {
            SDL_Event e{};
            e.type = type;
            SDL_PushEvent(&e);
        });
    }
    SDL_StopTextInput();  // SDL starts with text input on; the name field turns it on
    updateWindowSize();
}

void SdlHost::prepareRenderer() {
    if (_rendererTried || !_window) {
        return;
    }
    // Set before the attempt, so a renderer that cannot be made is not tried again at every call.
    _rendererTried = true;
    _renderer = std::make_unique<SdlRenderer>(_window);
    if (_renderer->valid()) {
        setRenderer(_renderer.get());
        updateWindowSize();  // now in the renderer's output pixels
    }
}

// Makes the renderer on first use. The result is null without a window, and otherwise may be a
// renderer whose valid() is false.
SdlRenderer* SdlHost::sdlRenderer() {
    prepareRenderer();
    return _renderer.get();
}

SdlHost::~SdlHost() {
    // The order matters from here on. Without the wake-up, later tasks push no events into SDL.
    // Resetting _http waits for its worker, speech goes before the sound it uses, and the renderer
    // is detached before it is destroyed, which in turn comes before its window.
    frameLoop().tasks()->setWakeUp(nullptr);
    _http.reset();
    _speech.reset();
    _sound.reset();
    setRenderer(nullptr);
    _renderer.reset();
    if (_window) {
        SDL_DestroyWindow(_window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// The start is subtracted as an integer, before the conversion to double, so large counter values
// lose no precision. At 10,000,000 counts a second, a difference of 5,000,000 gives 500 ms.
double SdlHost::clockMs() const {
    return double(SDL_GetPerformanceCounter() - _clockStart) * 1000.0 /
           double(SDL_GetPerformanceFrequency());
}

void SdlHost::run() {
    while (pump(true)) {
    }
}

// One turn of the loop; false means stop. With wait false it does not block for events, for
// callers that run a loop of their own.
bool SdlHost::pump(bool wait) {
    if (!_window) {
        return false;
    }
    SDL_Event event;
    bool haveEvent = false;
    if (wait) {
        std::optional<double> idle = frameLoop().idleMs();
        if (idle && *idle <= 0 && frameLoop().running()) {
            // Busy: wait for the next logic frame, unless vsync already paced us.
            double next = frameLoop().nowMs() + FrameLoop::FRAME_MS - clockMs();
            // A task already queued cancels the wait.
            idle = frameLoop().tasks()->empty() ? std::clamp(next, 0.0, FrameLoop::FRAME_MS) : 0.0;
        }
        // SDL takes whole milliseconds. Rounding up matters: 0.4 ms cut to 0 would make the loop
        // spin until the work is due. Without an idle time the wait has no limit and ends only
        // with an event.
        int timeout = idle ? int(std::ceil(std::max(0.0, *idle))) : -1;
        haveEvent = timeout < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeout);
    } else {
        haveEvent = SDL_PollEvent(&event);
    }
    // Empties the queue before the tick, so a burst of mouse moves costs one frame and not one
    // each.
    while (haveEvent) {
        handle(event);
        haveEvent = SDL_PollEvent(&event);
    }
    // Once quitting is accepted, no further frame is run.
    if (_quit) {
        return false;
    }
    tick(clockMs());
    return !_quit;
}

void SdlHost::updateWindowSize() {
    int w = 0, h = 0;
    if (_renderer && _renderer->valid()) {
        SDL_GetRendererOutputSize(_renderer->sdl(), &w, &h);
    } else {
        SDL_GetWindowSizeInPixels(_window, &w, &h);
    }
    // SDL can report one resize by two events, handled alike below; the second finds nothing
    // changed and is dropped.
    if (WindowSize{w, h} != windowSize()) {
        applyWindowSize({w, h});
    }
}

bool SdlHost::applyFullscreen(bool on) {
    if (!_window || SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        return false;
    }
    // Read at once, so the new size is in place on return and not only when SDL's event is
    // handled.
    updateWindowSize();
    return true;
}

void SdlHost::rememberWindowedState() {
    // The size to come back to is only the size of a window that does not fill its screen.
    if (windowState().fullscreen || (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) != 0) {
        return;
    }
    int w = 0, h = 0;
    // In window points, the unit SDL_CreateWindow takes. Were the pixels of windowSize() stored
    // instead, a window on a 2x screen would come back twice as large.
    SDL_GetWindowSize(_window, &w, &h);
    int display = SDL_GetWindowDisplayIndex(_window);
    if (w > 0 && h > 0) {
        // SDL gives a negative display index on failure; the last known display is kept then.
        updateWindowState({w, h}, display >= 0 ? display : windowState().display);
    }
}

Point SdlHost::toPixels(float x, float y) const {
    // Mouse positions are in window points; on a high-DPI screen pixels are finer.
    int pw = 0, ph = 0;
    SDL_GetWindowSize(_window, &pw, &ph);
    WindowSize px = windowSize();
    // A window 800 points wide with 1600 pixels has a factor of 2, so x = 100 becomes 200. A size
    // of 0 gives a factor of 1 and avoids dividing by zero.
    float sx = pw > 0 ? float(px.width) / float(pw) : 1,
          sy = ph > 0 ? float(px.height) / float(ph) : 1;
    return {x * sx, y * sy};
}

void SdlHost::handle(const SDL_Event& e) {
    switch (e.type) {
        // Without a _quitRequested callback the event ends the loop; with one, its answer decides.
        case SDL_QUIT:
            // A computer room's game may keep running until the teacher lets it go.
            _quit = !_quitRequested || _quitRequested();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    updateWindowSize();
                    rememberWindowedState();
                    break;
                case SDL_WINDOWEVENT_MOVED:
                    rememberWindowedState();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    stage().setNeedsRender();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    // Regaining focus and being restored often come together; _active lets only
                    // the first one through.
                    if (!_active) {
                        _active = true;
                        deliverActivate();
                    }
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    // Likewise, minimising a window usually takes its focus as well.
                    if (_active) {
                        _active = false;
                        deliverDeactivate();
                    }
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also makes mouse events out of touches. They are skipped, as the finger events
            // below deliver the same touch; otherwise one tap would count twice.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                _mouseDown = true;
                deliverTouch(0, TouchPhase::Began, toPixels(float(e.button.x), float(e.button.y)));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            // A release counts only after a press seen here, so the mouse's Ended does not come
            // without its Began.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT &&
                _mouseDown) {
                _mouseDown = false;
                deliverTouch(0, TouchPhase::Ended, toPixels(float(e.button.x), float(e.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) {
                deliverTouch(0, _mouseDown ? TouchPhase::Moved : TouchPhase::Hover,
                             toPixels(float(e.motion.x), float(e.motion.y)));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are normalised to the window; ids above 0 are fingers.
            WindowSize px = windowSize();
            // A position of 0.5 in a window 1600 pixels wide is 800.
            Point p{e.tfinger.x * float(px.width), e.tfinger.y * float(px.height)};
            // SDL's finger ids are 64 bits wide. The mask keeps 30 of them, so adding 1 cannot
            // overflow an int, and finger 0 becomes 1, apart from the mouse's 0.
            int id = 1 + int(e.tfinger.fingerId & 0x3fffffff);
            TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                               : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
            deliverTouch(id, phase, p);
            break;
        }
        case SDL_TEXTINPUT:
            deliverText(e.text.text);
            break;
        case SDL_KEYDOWN: {
            KeyMods mods = modsFromSdl(e.key.keysym.mod);
            SDL_Keycode code = e.key.keysym.sym;
            // This comes before the paste test, so holding Ctrl+V pastes once.
            if (e.key.repeat && !repeats(keyFromSdl(code))) {
                break;
            }
            bool paste = (mods.ctrl && code == SDLK_v) || (mods.shift && code == SDLK_INSERT);
            if (paste && SDL_HasClipboardText()) {
                char* text = SDL_GetClipboardText();
                if (text) {
                    deliverPaste(text);
                    // SDL hands the clipboard text over as a copy that the caller has to free.
                    SDL_free(text);
                }
            }
            // Delivered after a paste as well, so a key handler also sees V with ctrl set.
            deliverKey(keyFromSdl(code), mods);
            break;
        }
        default:
            break;
    }
}

bool SdlHost::hasAudio() const {
    return _sound && _sound->hasDevice();
}

std::filesystem::path SdlHost::saveFolder(const StartParameters& parameters,
                                          const std::string& organisation,
                                          const std::string& application) {
    // A folder given at the start wins and is used as it stands, without organisation or
    // application added.
    if (auto dir = parameters.get("save-dir"); dir && !dir->empty()) {
        return *dir;
    }
    char* pref = SDL_GetPrefPath(organisation.c_str(), application.c_str());
    if (!pref) {
        // No home (HOME and XDG_DATA_HOME unset, or not folders): no guess such as ./saves of
        // wherever the game was started, which a later start elsewhere would not find.
        return {};
    }
    std::filesystem::path path(pref);
    SDL_free(pref);
    return path;
}

// The assets folder beside the program. When SDL cannot tell where that is, the path is relative
// to the working directory.
std::filesystem::path SdlHost::defaultDataFolder() {
    char* base = SDL_GetBasePath();
    if (!base) {
        return "assets";
    }
    std::filesystem::path path = std::filesystem::path(base) / "assets";
    SDL_free(base);
    return path;
}

void SdlHost::httpGet(const std::string& url, int timeoutMs,
                      std::function<void(HttpResponse)> done) {
    // There is no client when the constructor gave up. The error is posted, not delivered
    // directly, so done does not run inside this call, just as with a real reply.
    if (!_http) {
        postToMain([done = std::move(done)] { done({false, 0, "", "no network"}); });
        return;
    }
    auto tasks = frameLoop().tasks();
    // The client calls this on its worker thread. Only the queue and done are captured, and
    // posting moves the work to the main loop, where done may touch the program's state.
    _http->get(url, timeoutMs, [tasks, done = std::move(done)](HttpResponse r) {
        tasks->post([done, r = std::move(r)]() mutable { done(std::move(r)); });
    });
}

void SdlHost::httpSend(const HttpRequest& request, std::function<void(HttpResponse)> done) {
    if (!_http) {
        postToMain([done = std::move(done)] { done({false, 0, "", "no network"}); });
        return;
    }
    auto tasks = frameLoop().tasks();
    // Crosses from the worker to the main loop in the same way as in httpGet.
    _http->send(request, [tasks, done = std::move(done)](HttpResponse r) {
        tasks->post([done, r = std::move(r)]() mutable { done(std::move(r)); });
    });
}

bool SdlHost::openURL(const std::string& url) {
    if (!isOpenableWebAddress(url)) {
        SDL_Log("refused to open a non-web address");
        return false;
    }
    // SDL starts xdg-open (or the platform's own call) with the address as one argument,
    // never through a shell.
    return SDL_OpenURL(url.c_str()) == 0;
}

std::vector<std::string> SdlHost::preferredLanguages() const {
    std::vector<std::string> tags;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) {
        return tags;
    }
    // The array ends with an entry whose language is null. Its order, most preferred first, is
    // kept.
    for (SDL_Locale* l = locales; l->language; ++l) {
        std::string tag = l->language;
        // The country may be missing: "en" with "GB" gives "en-GB", and "en" alone stays "en".
        if (l->country) {
            tag += std::string("-") + l->country;
        }
        tags.push_back(tag);
    }
    SDL_free(locales);
    return tags;
}

bool SdlHost::loadSound(const std::string& name, const std::vector<uint8_t>& bytes) {
    return _sound && _sound->load(name, bytes);
}

void SdlHost::decodeSoundAhead(const std::string& path, const std::string& name) {
    SdlSound::AheadJob job = _sound ? _sound->decodeAhead(name) : nullptr;
    // The job is passed as a copy, so it can still be called here when no worker takes it. A null
    // job needs nothing more.
    if (job && !readOnWorker(path, job)) {
        job(std::nullopt);  // no workers: loadSound decodes the bytes
    }
}

ChannelId SdlHost::playSound(const std::string& name, double startMs, int loops) {
    return _sound ? _sound->play(name, startMs, loops) : 0;
}

void SdlHost::stopChannel(ChannelId channel) {
    if (_sound) {
        _sound->stop(channel);
    }
}

bool SdlHost::prefersReducedMotion() const {
    // Read once per process; a setting changed while the game runs is seen at its next start.
    static const bool reduced = [] {
        std::filesystem::path folder;
        // A variable that is set but empty counts as unset.
        if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) {
            folder = config;
        } else if (const char* home = std::getenv("HOME"); home && *home) {
            folder = std::filesystem::path(home) / ".config";
        } else {
            return false;
        }
        std::ifstream in(folder / "gtk-3.0" / "settings.ini");
        std::string line;
        while (std::getline(in, line)) {
            // With spaces removed, "gtk-enable-animations = false" matches too. The whole line is
            // compared, so one commented out with # does not.
            line.erase(std::remove(line.begin(), line.end(), ' '), line.end());
            if (line == "gtk-enable-animations=false" || line == "gtk-enable-animations=0") {
                return true;
            }
        }
        return false;
    }();
    return reduced;
}

std::string SdlHost::speechProblem() const {
    // Without a speech object, the base class gives the answer.
    return _speech ? _speech->problem() : Host::speechProblem();
}

void SdlHost::speak(const std::string& text) {
    if (_speech) {
        _speech->speak(text);
    }
}

void SdlHost::stopSpeaking() {
    if (_speech) {
        _speech->stop();
    }
}

// Switches on SDL's text events, which the constructor turned off; key presses are delivered
// either way.
void SdlHost::startTextInput() {
    SDL_StartTextInput();
}

void SdlHost::stopTextInput() {
    SDL_StopTextInput();
}

}  // namespace eng
