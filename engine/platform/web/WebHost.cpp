/*
 * Ties the engine's host to a browser page. Page events come in through the html5 callbacks and
 * the exported functions at the end, and go to the one WebHost, which hands them to its base class
 * or to a waiting callback. Requests go out through the imported webhost_ functions; fetches and
 * file choices carry an id under which their callback waits in a map until the answer is posted to
 * the main loop. Frames run through tickNow, which pauses the animation loop when idle, so a
 * handler that brings input has to call wake.
 */
#include "engine/platform/web/WebHost.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/platform/KeyValueRecordStore.h"
#include "engine/platform/WebAddress.h"
#include "engine/platform/web/CanvasSoftwareRenderer.h"
#include "engine/platform/web/TimedRenderer.h"

// The browser half (library_webhost.js).
extern "C" {
void webhost_init();
void webhost_wake();
// Called with -1 where no timed wake-up is wanted: by wake, and by sleepIfIdle when no timer is
// pending.
void webhost_wake_after(double ms);
void webhost_text_input(int on);
int webhost_text_input_focused();
// The answer to this and to webhost_send comes back through webhost_fetch_done under the same id.
void webhost_fetch(int id, const char* url, int timeoutMs, int maxBytes);
void webhost_send(int id, const char* method, const char* url, const char* headers,
                  const uint8_t* body, int bodySize, int timeoutMs, int maxBytes);
int webhost_page_is_https();
void webhost_open_url(const char* url);
int webhost_offer_file(const char* name, const char* type, const char* data, int size);
void webhost_choose_file(int id, const char* accept, double maxBytes);
char* webhost_languages();
char* webhost_page_origin();
char* webhost_query();
char* webhost_build_id();
void webhost_keep_offline(const char* lines);
void webhost_prefetch(const char* lines);
char* webhost_storage_get(const char* key);
int webhost_storage_set(const char* key, const char* value);
int webhost_storage_remove(const char* key);
int webhost_storage_used_elsewhere();
int webhost_audio_decode(const char* name, const uint8_t* data, int size);
// Channel ids cross to JavaScript as doubles, which hold whole numbers exactly up to 2^53.
int webhost_audio_play(const char* name, double channel, double startMs, int loops);
void webhost_audio_stop(double channel);
char* webhost_audio_info();
char* webhost_speech_problem();
void webhost_speak(const char* text);
void webhost_stop_speaking();
int webhost_prefers_reduced_motion();
}

namespace eng {

namespace {

constexpr const char* CANVAS = "#canvas";

// Takes a string the browser half allocated.
std::string adopt(char* text) {
    // Null becomes an empty string; a caller that must tell the two apart, like LocalStorage::get,
    // tests the pointer before calling.
    if (!text) {
        return {};
    }
    std::string s(text);
    std::free(text);
    return s;
}

// Splits at line breaks and leaves out empty lines, so "a\n\nb\n" gives "a" and "b". A last line
// without a break counts as well.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        if (end > start) {
            out.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return out;
}

// The page's query string ("?istest=1&x=y") as start parameters.
StartParameters queryParameters() {
    StartParameters parameters;
    for (const std::string& line : lines(adopt(webhost_query()))) {
        // Splits at the first '=' only: "x=a=b" sets x to "a=b". Without an '=' the name is the
        // whole line and the value is empty.
        size_t eq = line.find('=');
        parameters.set(line.substr(0, eq), eq == std::string::npos ? "" : line.substr(eq + 1));
    }
    return parameters;
}

// Keeps no copy of its own: each call goes straight to the browser half. Keys and values cross as
// C strings, so they must not contain a zero byte.
class LocalStorage : public KeyValueStorage {
  public:
    std::optional<std::string> get(const std::string& key) override {
        char* value = webhost_storage_get(key.c_str());
        // Nullopt keeps a key without a value distinct from one whose stored value is empty.
        if (!value) {
            return std::nullopt;
        }
        return adopt(value);
    }
    bool set(const std::string& key, const std::string& value) override {
        return webhost_storage_set(key.c_str(), value.c_str()) != 0;
    }
    bool remove(const std::string& key) override {
        return webhost_storage_remove(key.c_str()) != 0;
    }
    // Another tab took the records' lock before this page started (library_webhost.js).
    bool usedElsewhere() override { return webhost_storage_used_elsewhere() != 0; }
};

// Matches the browser's key names exactly, including case; the letters stand in both cases because
// Shift and Caps Lock change the name. An unlisted key becomes Key::Other, which onKeyDown still
// delivers.
Key keyFromName(const char* name) {
    static const std::pair<const char*, Key> KEYS[] = {
        {"Backspace", Key::Backspace},
        {"Delete", Key::Delete},
        {"Enter", Key::Enter},
        {"Escape", Key::Escape},
        {"Tab", Key::Tab},
        {"ArrowLeft", Key::Left},
        {"ArrowRight", Key::Right},
        {"ArrowUp", Key::Up},
        {"ArrowDown", Key::Down},
        {"Home", Key::Home},
        {"End", Key::End},
        {" ", Key::Space},
        {"Spacebar", Key::Space},
        {"F11", Key::F11},
        {"v", Key::V},
        {"V", Key::V},
        {"r", Key::R},
        {"R", Key::R},
    };
    for (const auto& [n, key] : KEYS) {
        if (std::strcmp(name, n) == 0) {
            return key;
        }
    }
    return Key::Other;
}

// Holding these keys repeats them (editing, aiming); others act once per press.
bool repeats(Key key) {
    return key == Key::Left || key == Key::Right || key == Key::Up || key == Key::Down ||
           key == Key::Backspace || key == Key::Delete;
}

// The pointer is the one the constructor and run register along with each callback.
WebHost* host(void* user) {
    return static_cast<WebHost*>(user);
}

// Returning EM_TRUE suppresses the browser's default action for the key, EM_FALSE lets it happen.
EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* e, void* user) {
    Key key = keyFromName(e->key);
    // The meta key counts as Ctrl, so Cmd+V on a Mac is left to the paste event like Ctrl+V.
    KeyMods mods{.alt = e->altKey != 0,
                 .ctrl = e->ctrlKey != 0 || e->metaKey != 0,
                 .shift = e->shiftKey != 0};
    if (key == Key::F11 || (key == Key::V && mods.ctrl)) {
        return EM_FALSE;  // the browser's own fullscreen; a paste event follows Ctrl+V
    }
    host(user)->wake();
    // A first press goes through for each key, an auto-repeat only for those repeats() accepts: a
    // held Enter is delivered once, a held Left again and again.
    if (!(e->repeat && !repeats(key))) {
        host(user)->deliverKey(key, mods);
    }
    // Keys the game uses must not scroll the page or move the focus; typed characters must
    // still reach the text field.
    if (key == Key::Other || key == Key::V || key == Key::R) {
        return EM_FALSE;
    }
    // Space would scroll the page, but with the text field focused it is a typed character, so its
    // default action must then go ahead.
    return key == Key::Space ? !webhost_text_input_focused() : EM_TRUE;
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    // The button field has no meaning for a move, so moves pass whatever it holds. Presses and
    // releases of the other buttons are left to the browser.
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) {
        return EM_FALSE;
    }
    TouchPhase phase = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? TouchPhase::Began
                       : type == EMSCRIPTEN_EVENT_MOUSEUP ? TouchPhase::Ended
                                                          : TouchPhase::Moved;
    host(user)->pointer(0, phase, double(e->targetX), double(e->targetY));
    // Suppressing a press's default action keeps the browser from starting a text selection or
    // moving the focus.
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    // A cancelled touch counts as Ended too, so a finger the system takes away does not stay
    // pressed in the game.
    TouchPhase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? TouchPhase::Began
                       : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? TouchPhase::Moved
                                                            : TouchPhase::Ended;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The event also lists fingers that did not change; without this test they would be given
        // a phase that belongs to another finger.
        if (t.isChanged) {
            // Ids above 0 are fingers; 0 is the mouse.
            int id = 1 + int(t.identifier & 0x3fffffff);
            // The mask keeps the low 30 bits, so the id lies between 1 and 2^30 even for a
            // negative identifier: 0 becomes 1, and -1 becomes 1073741824.
            host(user)->pointer(id, phase, double(t.targetX), double(t.targetY));
        }
    }
    return EM_TRUE;  // no synthetic mouse events follow, no scrolling or zoom
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void* user) {
    host(user)->updateCanvasSize();
    return EM_FALSE;
}

bool pageFocused() {
    return EM_ASM_INT({ return document.hasFocus() ? 1 : 0; }) != 0;
}

// setActive needs both visibility and focus, but an event carries only one of them: here the focus
// is asked of the document, in onFocus the visibility.
EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    host(user)->setActive(!e->hidden, pageFocused());
    return EM_FALSE;
}

EM_BOOL onFocus(int type, const EmscriptenFocusEvent*, void* user) {
    bool visible = EM_ASM_INT({ return document.hidden ? 0 : 1; }) != 0;
    host(user)->setActive(visible, type == EMSCRIPTEN_EVENT_FOCUS);
    return EM_FALSE;
}

void frame(void* user) {
    host(user)->tickNow();
}

}  // namespace

WebHost::WebHost(Config config)
    : HostBase(config.stage, "",
               std::make_unique<KeyValueRecordStore>(std::make_unique<LocalStorage>(),
                                                     config.recordPrefix),
               queryParameters()),
      _dataUrl(std::move(config.dataUrl)),
      _filesToPrefetch(std::move(config.filesToPrefetch)) {
    // Set before webhost_init, because the exported functions find the host through current().
    _current = this;
    // With build id "7" a data file's address ends in "?v=7"; without a build id it has no query.
    if (std::string build = adopt(webhost_build_id()); !build.empty()) {
        _fileQuery = "?v=" + build;
    }
    webhost_init();
    // Either renderer is wrapped in the timer. The wrapper holds a reference to _lastRenderMs, so
    // it must not outlive this host, which owns it.
    if (config.renderer) {
        _renderer = std::make_unique<TimedRenderer>(std::move(config.renderer), _lastRenderMs);
    } else {
        _renderer = std::make_unique<TimedRenderer>(std::make_unique<CanvasSoftwareRenderer>(),
                                                    _lastRenderMs);
    }
    setRenderer(_renderer.get());

    // Animation frames do not come in a hidden tab, so resuming the loop is not enough there; the
    // browser half is told as well.
    frameLoop().tasks()->setWakeUp([this] {
        wake();
        webhost_wake();
    });

    // EM_TRUE asks for the capture phase: the window sees the key before the focused element does.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKeyDown);
    emscripten_set_mousedown_callback(CANVAS, this, EM_FALSE, onMouse);
    // Listens on the window, not the canvas, so that a drag let go outside the canvas still ends
    // its press.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onMouse);
    emscripten_set_mousemove_callback(CANVAS, this, EM_FALSE, onMouse);
    emscripten_set_touchstart_callback(CANVAS, this, EM_FALSE, onTouch);
    emscripten_set_touchmove_callback(CANVAS, this, EM_FALSE, onTouch);
    emscripten_set_touchend_callback(CANVAS, this, EM_FALSE, onTouch);
    emscripten_set_touchcancel_callback(CANVAS, this, EM_FALSE, onTouch);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onResize);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, onVisibility);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onFocus);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onFocus);
    // The resize event reports only later changes, so the first size is taken here.
    updateCanvasSize();
}

WebHost::~WebHost() {
    // The loop and the listeners hold this pointer, so they go first; after that the browser no
    // longer calls into a host that is being taken apart.
    emscripten_cancel_main_loop();
    emscripten_html5_remove_all_event_listeners();
    // The wake-up captures this, and the renderer is destroyed with the members before the base
    // class is. Both are detached here so that the base does not keep a dangling pointer.
    frameLoop().tasks()->setWakeUp(nullptr);
    setRenderer(nullptr);
    // If a later host has taken the place, its pointer stays.
    if (_current == this) {
        _current = nullptr;
    }
}

void WebHost::run() {
    // 0 fps: on requestAnimationFrame, at the display's rate; the loop runs the logic frames
    // due at 60 a second whatever that rate is.
    emscripten_set_main_loop_arg(frame, this, 0, EM_FALSE);
}

void WebHost::tickNow() {
    if (_stepping) {
        return;  // a test moves the clock (stepFrames)
    }
    double start = emscripten_get_now();
    // TimedRenderer only adds to this counter, so it starts from 0 at each tick; a tick that draws
    // nothing reports 0.
    _lastRenderMs = 0;
    tick(start);
    // Covers the whole tick, so the render time is part of it.
    _lastTickMs = emscripten_get_now() - start;
    sleepIfIdle();
}

void WebHost::sleepIfIdle() {
    // No value means that no timer is pending, 0 or less that a frame is wanted now, and a
    // positive value is the time to the next timer: with 250 the loop pauses and is woken after
    // 251 ms.
    std::optional<double> idle = frameLoop().idleMs();
    if (_stepping || (idle && *idle <= 0)) {
        return;
    }
    // The loop is paused once, but the timer below is set again on each call: a tick through
    // webhost_tick can run during the sleep and change what is due next.
    if (!_sleeping) {
        _sleeping = true;
        emscripten_pause_main_loop();
    }
    // The next timer's frame (a little late rather than early: the frame then finds it due).
    webhost_wake_after(idle ? *idle + 1 : -1);
}

// Does nothing when the loop is already awake, so handlers call it without checking. It must not
// resume the loop while stepFrames drives the clock.
void WebHost::wake() {
    if (_sleeping && !_stepping) {
        _sleeping = false;
        // Drops the pending timed wake-up, since the running frames will now reach that timer
        // themselves.
        webhost_wake_after(-1);
        emscripten_resume_main_loop();
    }
}

void WebHost::renderNow() {
    WindowSize size = windowSize();
    // Draws through the timing wrapper, so this time is added to _lastRenderMs until the next
    // tickNow clears it.
    stage().render(*_renderer, size.width, size.height, clearColor());
}

void WebHost::stepFrames(int frames) {
    // The flag is not reset anywhere: from the first call on, tickNow returns at once and the loop
    // stays paused.
    if (!_stepping) {
        _stepping = true;
        emscripten_pause_main_loop();
    }
    for (int i = 0; i < frames; ++i) {
        // The time passed is one logic frame past the loop's own clock, so the result does not
        // depend on how fast the test runs.
        tick(frameLoop().nowMs() + FrameLoop::FRAME_MS);
    }
}

void WebHost::updateCanvasSize() {
    wake();
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(CANVAS, &cssWidth, &cssHeight);
    double ratio = emscripten_get_device_pixel_ratio();
    // Written this way round so that NaN falls back to 1 as well as zero and negative values.
    if (!(ratio > 0)) {
        ratio = 1;
    }
    // A canvas 800 CSS pixels wide at ratio 1.5 gets 1200 pixels. One laid out with no size
    // measures 0 and still gets 1, so the window size is never zero.
    int width = std::max(1, int(std::lround(cssWidth * ratio)));
    int height = std::max(1, int(std::lround(cssHeight * ratio)));
    // A finger's touch area: 44 CSS pixels, the size touch screens' guidelines ask for.
    stage().setMinTouchSize(float(MIN_TOUCH_CSS_PX * ratio));
    // Setting a canvas's size clears its picture even when the size is the same, so it is done
    // only on a real change.
    if (WindowSize{width, height} != windowSize()) {
        emscripten_set_canvas_element_size(CANVAS, width, height);
        applyWindowSize({width, height});
    }
}

void WebHost::pointer(int touchId, TouchPhase phase, double cssX, double cssY) {
    wake();
    // Only the mouse moves without being pressed, so only id 0 needs _mouseDown to tell a drag
    // from a hover.
    if (touchId == 0) {
        if (phase == TouchPhase::Began) {
            _mouseDown = true;
        } else if (phase == TouchPhase::Ended) {
            if (!_mouseDown) {
                return;  // a release of a press that began elsewhere
            }
            _mouseDown = false;
        } else if (!_mouseDown) {
            phase = TouchPhase::Hover;
        }
    }
    // The scale comes from the two actual sizes, not from the device pixel ratio, so it also takes
    // in the rounding of the canvas size: on a canvas 400 CSS pixels and 800 window pixels wide, x
    // = 150 becomes 300. A size of 0 uses factor 1 instead of dividing by zero.
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(CANVAS, &cssWidth, &cssHeight);
    WindowSize px = windowSize();
    double sx = cssWidth > 0 ? px.width / cssWidth : 1;
    double sy = cssHeight > 0 ? px.height / cssHeight : 1;
    deliverTouch(touchId, phase, Point{float(cssX * sx), float(cssY * sy)});
}

void WebHost::setActive(bool visible, bool focused) {
    wake();
    _visible = visible;
    _focused = focused;
    bool active = visible && focused;
    // Switching tabs can bring both a focus and a visibility event; only a change of the combined
    // state is delivered, so the game is not deactivated twice in a row.
    if (active == _active) {
        return;
    }
    _active = active;
    if (active) {
        deliverActivate();
        // An idle stage has nothing to draw, so the redraw on return has to be asked for.
        stage().setNeedsRender();
    } else {
        deliverDeactivate();
    }
}

void WebHost::fetch(const std::string& url, int timeoutMs, int maxBytes, FetchDone done) {
    int id = _nextFetch++;
    // Stored before the request goes out, so that the reply finds it however soon it comes.
    _fetches[id] = std::move(done);
    webhost_fetch(id, url.c_str(), timeoutMs, maxBytes);
}

void WebHost::fetchDone(int id, FetchError error, int status, std::vector<uint8_t> bytes) {
    auto it = _fetches.find(id);
    // An id that is unknown or already answered is ignored, so a callback runs at most once.
    if (it == _fetches.end()) {
        return;
    }
    // Taken out of the map before the erase, which destroys the entry.
    FetchDone done = std::move(it->second);
    _fetches.erase(it);
    // Replies are handed on at the next tick, like every host's; in a hidden tab the wake-up
    // runs that tick at once.
    postToMain([done = std::move(done), error, status, bytes = std::move(bytes)]() mutable {
        // The lambda is mutable so that the bytes can be moved on to the callback instead of
        // copied.
        done(error, status, std::move(bytes));
    });
}

// Joins the parts without checking or escaping the path; the callers in this class test
// isSafeDataPath first.
std::string WebHost::dataAddress(const std::string& path) const {
    return _dataUrl + path + _fileQuery;
}

void WebHost::keepForOffline(const std::vector<std::string>& paths) {
    std::string lines;
    for (const std::string& path : paths) {
        // Paths that fail the test are left out without a report. The others get the same address,
        // build id included, that loadFile asks for, so a kept file matches the later request.
        if (isSafeDataPath(path)) {
            lines += dataAddress(path) + "\n";
        }
    }
    webhost_keep_offline(lines.c_str());
}

void WebHost::loadFile(const std::string& path,
                       std::function<void(bool ok, std::vector<uint8_t> bytes)> done) {
    // A refused path is answered through postToMain as well, so the caller gets done later, as
    // with a real load, and not from inside this call.
    if (!isSafeDataPath(path)) {
        postToMain([done = std::move(done)] { done(false, {}); });
        return;
    }
    if (_filesToPrefetch) {
        // The first file of the queue: the rest is on its way at once (an empty list: the
        // queue is not known yet).
        std::string lines;
        for (const std::string& file : _filesToPrefetch()) {
            if (isSafeDataPath(file)) {
                lines += dataAddress(file) + "\n";
            }
        }
        if (!lines.empty()) {
            // Cleared once a list has gone out, so the files are prefetched once per host. An
            // empty list leaves the function set, and the next loadFile asks it again.
            _filesToPrefetch = nullptr;
            webhost_prefetch(lines.c_str());
        }
    }
    fetch(dataAddress(path), 0, MAX_FILE_BYTES,
          [done = std::move(done)](FetchError error, int, std::vector<uint8_t> bytes) {
              // A failed request can still carry a body, such as the server's 404 page, which must
              // not be taken for the file's contents.
              if (error != FetchError::OK) {
                  bytes.clear();
              }
              done(error == FetchError::OK, std::move(bytes));
          });
}

void WebHost::httpGet(const std::string& url, int timeoutMs,
                      std::function<void(HttpResponse)> done) {
    std::string address = url;
    // A page served over https may not ask for plain http (the browser blocks it as mixed
    // content): the same address over https instead.
    if (webhost_page_is_https() && address.compare(0, 7, "http://") == 0) {
        address = "https://" + address.substr(7);
    }
    // Tested after the change of scheme, so the address checked is the one fetched.
    if (!isOpenableWebAddress(address)) {
        postToMain([done = std::move(done)] { done({false, 0, "", "not a web address"}); });
        return;
    }
    constexpr int MAX_REPLY_BYTES = 1024 * 1024;
    fetch(address, timeoutMs, MAX_REPLY_BYTES,
          [done = std::move(done)](FetchError error, int status, std::vector<uint8_t> bytes) {
              HttpResponse r;
              r.status = status;
              r.ok = error == FetchError::OK;
              // A failure gives an error text and an empty body here, whereas httpSend keeps the
              // body.
              if (r.ok) {
                  r.body.assign(bytes.begin(), bytes.end());
              } else {
                  // A 404 reads "HTTP 404"; an error not named here counts as "no connection".
                  r.error = error == FetchError::HTTP_STATUS ? "HTTP " + std::to_string(status)
                            : error == FetchError::TIMEOUT   ? "timeout"
                            : error == FetchError::TOO_LARGE ? "reply too large"
                                                             : "no connection";
              }
              done(std::move(r));
          });
}

void WebHost::httpSend(const HttpRequest& request, std::function<void(HttpResponse)> done) {
    std::string address = request.url;
    if (webhost_page_is_https() && address.compare(0, 7, "http://") == 0) {
        address = "https://" + address.substr(7);
    }
    if (!isOpenableWebAddress(address)) {
        postToMain([done = std::move(done)] { done({false, 0, "", "not a web address"}); });
        return;
    }
    // The headers cross as one JSON object, so each name has a single value, and the text must be
    // valid UTF-8, which dump requires.
    nlohmann::json headers = nlohmann::json::object();
    for (const auto& [name, value] : request.headers) {
        headers[name] = value;
    }
    constexpr int MAX_REPLY_BYTES = 1024 * 1024;
    // Uses the same counter and map as fetch, so fetchDone answers both kinds of request.
    int id = _nextFetch++;
    _fetches[id] = [done = std::move(done)](FetchError error, int status,
                                            std::vector<uint8_t> bytes) {
        HttpResponse r;
        r.status = status;
        r.ok = error == FetchError::OK;
        // Filled before the error test, so the caller can also read what the server said along
        // with a status such as 400.
        r.body.assign(bytes.begin(), bytes.end());
        if (!r.ok) {
            r.error = error == FetchError::HTTP_STATUS ? "HTTP " + std::to_string(status)
                      : error == FetchError::TIMEOUT   ? "timeout"
                      : error == FetchError::TOO_LARGE ? "reply too large"
                                                       : "no connection";
        }
        done(std::move(r));
    };
    // The header text is a temporary and the body belongs to the request, so these pointers hold
    // only until the call returns; the browser half must copy what it needs later.
    webhost_send(id, request.method.c_str(), address.c_str(), headers.dump().c_str(),
                 reinterpret_cast<const uint8_t*>(request.body.data()),
                 static_cast<int>(request.body.size()), request.timeoutMs, MAX_REPLY_BYTES);
}

bool WebHost::openURL(const std::string& url) {
    if (!isOpenableWebAddress(url)) {
        return false;
    }
    webhost_open_url(url.c_str());
    // True means that the address was accepted, not that the browser opened a page.
    return true;
}

bool WebHost::offerFile(const std::string& suggestedName, const std::string& mimeType,
                        const std::string& bytes) {
    // The size goes along with the pointer, so the bytes may contain zeros.
    return webhost_offer_file(suggestedName.c_str(), mimeType.c_str(), bytes.data(),
                              int(bytes.size())) != 0;
}

void WebHost::chooseFile(const std::string& accept, size_t maxBytes,
                         std::function<void(ChosenFile)> done) {
    // File choices have their own counter and map, so an id here may equal a fetch's id without
    // mixing them up.
    const int id = _nextChoice++;
    _choices[id] = std::move(done);
    webhost_choose_file(id, accept.c_str(), double(maxBytes));
}

void WebHost::fileChosen(int id, ChosenFile file) {
    auto it = _choices.find(id);
    // As in fetchDone, an id without an entry is ignored, and the callback leaves the map before
    // it is posted.
    if (it == _choices.end()) {
        return;
    }
    std::function<void(ChosenFile)> done = std::move(it->second);
    _choices.erase(it);
    postToMain(
        [done = std::move(done), file = std::move(file)]() mutable { done(std::move(file)); });
}

std::vector<std::string> WebHost::preferredLanguages() const {
    return lines(adopt(webhost_languages()));
}

std::string WebHost::pageOrigin() const {
    return adopt(webhost_page_origin());
}

bool WebHost::loadSound(const std::string& name, const std::vector<uint8_t>& bytes) {
    // The browser decodes in the background; a sound played before it is ready is skipped.
    return webhost_audio_decode(name.c_str(), bytes.data(), int(bytes.size())) != 0;
}

ChannelId WebHost::playSound(const std::string& name, double startMs, int loops) {
    ChannelId channel = _nextChannel;
    if (webhost_audio_play(name.c_str(), double(channel), startMs, loops) == 0) {
        return 0;
    }
    // Counted up only when the sound was accepted, so a refused one uses up no id. Ids start at 1,
    // which leaves 0 to mean no channel.
    ++_nextChannel;
    return channel;
}

void WebHost::stopChannel(ChannelId channel) {
    // 0 is what playSound returns for a refused sound, so a caller may pass its result on
    // unchecked.
    if (channel != 0) {
        webhost_audio_stop(double(channel));
    }
}

std::string WebHost::speechProblem() const {
    return adopt(webhost_speech_problem());
}

void WebHost::speak(const std::string& text) {
    webhost_speak(text.c_str());
}

void WebHost::stopSpeaking() {
    webhost_stop_speaking();
}

bool WebHost::prefersReducedMotion() const {
    return webhost_prefers_reduced_motion() != 0;
}

std::string WebHost::audioInfo() const {
    return adopt(webhost_audio_info());
}

void WebHost::startTextInput() {
    webhost_text_input(1);
}

void WebHost::stopTextInput() {
    webhost_text_input(0);
}

void WebHost::textArrived(const std::string& utf8) {
    wake();
    deliverText(utf8);
}

void WebHost::pasteArrived(const std::string& utf8) {
    wake();
    deliverPaste(utf8);
}

}  // namespace eng

// Called by library_webhost.js.
extern "C" {

// EMSCRIPTEN_KEEPALIVE exports a function to JavaScript and keeps it in the build though no C++
// calls it. These functions look the host up on each call, because the page can call before it is
// made or after it is gone.
EMSCRIPTEN_KEEPALIVE void webhost_tick() {
    if (eng::WebHost* h = eng::WebHost::current()) {
        h->tickNow();
    }
}

EMSCRIPTEN_KEEPALIVE void webhost_resume() {
    if (eng::WebHost* h = eng::WebHost::current()) {
        h->wake();
    }
}

EMSCRIPTEN_KEEPALIVE void webhost_fetch_done(int id, int error, int status, uint8_t* data,
                                             int size) {
    std::vector<uint8_t> bytes;
    // The buffer passes to this function, which frees it even when there is no host to take the
    // bytes.
    if (data) {
        bytes.assign(data, data + size);
        std::free(data);
    }
    if (eng::WebHost* h = eng::WebHost::current()) {
        // The number is cast as it is, so the browser half must use the same values as the
        // FetchError enum.
        h->fetchDone(id, static_cast<eng::FetchError>(error), status, std::move(bytes));
    }
}

// state: 0 chosen (data holds its bytes, freed here), 1 nothing chosen, 2 too large.
EMSCRIPTEN_KEEPALIVE void webhost_file_chosen(int id, int state, const char* name, char* data,
                                              int size) {
    eng::ChosenFile file;
    // A file that is too large still counts as chosen: state 2 sets both flags, state 1 neither.
    file.chosen = state != 1;
    file.tooLarge = state == 2;
    file.name = name ? name : "";
    if (data) {
        file.bytes.assign(data, size_t(size));
        std::free(data);
    }
    if (eng::WebHost* h = eng::WebHost::current()) {
        h->fileChosen(id, std::move(file));
    }
}

EMSCRIPTEN_KEEPALIVE void webhost_on_text(const char* utf8) {
    if (eng::WebHost* h = eng::WebHost::current()) {
        h->textArrived(utf8);
    }
}

EMSCRIPTEN_KEEPALIVE void webhost_on_paste(const char* utf8) {
    if (eng::WebHost* h = eng::WebHost::current()) {
        h->pasteArrived(utf8);
    }
}

EMSCRIPTEN_KEEPALIVE double webhost_last_tick_ms() {
    eng::WebHost* h = eng::WebHost::current();
    // Without a host the figure is 0, as it is before the first tick.
    return h ? h->lastTickMs() : 0;
}

EMSCRIPTEN_KEEPALIVE double webhost_last_render_ms() {
    eng::WebHost* h = eng::WebHost::current();
    return h ? h->lastRenderMs() : 0;
}
}
