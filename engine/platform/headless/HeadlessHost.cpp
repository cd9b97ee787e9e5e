/*
 * Runs a program without a window and records what it asks of the platform, so that a test can
 * look at it afterwards. Time comes from a step counter handed to tick(), not from a real clock. A
 * request adds one entry to _requests and one to _pending, so an index names the same request in
 * both. Replies, from answerHttp or from a real client, are posted as tasks to the main loop and
 * not delivered inside the request call.
 */
#include "engine/platform/headless/HeadlessHost.h"

#include "engine/platform/WebAddress.h"
#include "engine/render/ImageCodec.h"

namespace eng {

HeadlessHost::HeadlessHost(Config config)
    : HostBase(config.stage, std::move(config.dataFolder), std::move(config.records),
               std::move(config.parameters)),
      _languages(std::move(config.languages)),
      _screen(config.screen) {
    // Frames drawn again only where they changed, as on the desktop.
    _software.setPartialRedraw(true);
    if (config.softwareRenderer) {
        setRenderer(&_software);
    } else {
        setRenderer(&_null);
    }
    initWindowState({config.window, false, 0});
    applyWindowSize(config.window);
}

void HeadlessHost::resize(WindowSize size) {
    WindowState state = windowState();
    if (state.fullscreen) {
        updateWindowState(size, state.display);
        return;
    }
    applyWindowSize(size);
    updateWindowState(size, state.display);
}

bool HeadlessHost::applyFullscreen(bool on) {
    // Leaving fullscreen takes the size from the windowed state, which resize() keeps current even
    // while fullscreen.
    applyWindowSize(on ? _screen : windowState().windowed);
    return true;
}

HeadlessHost::~HeadlessHost() {
    // A real client's worker must stop before the queue it posts to goes.
    _httpClient.reset();
}

void HeadlessHost::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        ++_steps;
        // Computed from the total count, not summed, so rounding errors do not build up: step 60
        // gives about 1000 ms.
        tick(double(_steps) * FrameLoop::FRAME_MS);
    }
}

bool HeadlessHost::stepUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        // Tested before each step and once more after the last, so it can hold without any frame,
        // and a maxFrames of 0 still tests it once.
        if (condition()) {
            return true;
        }
        step();
    }
    return condition();
}

void HeadlessHost::httpGet(const std::string& url, int timeoutMs,
                           std::function<void(HttpResponse)> done) {
    _requests.push_back({url, timeoutMs, false});
    if (_httpClient) {
        // Marked at once, so that answerHttp leaves a request given to the real client alone.
        _requests.back().answered = true;
        auto tasks = frameLoop().tasks();
        _httpClient->get(url, timeoutMs, [tasks, done = std::move(done)](HttpResponse r) {
            tasks->post([done, r = std::move(r)]() mutable { done(std::move(r)); });
        });
        // An empty slot keeps both lists the same length; without it the next request's index
        // would point at the wrong callback.
        _pending.emplace_back();
        return;
    }
    _pending.push_back(std::move(done));
}

void HeadlessHost::httpSend(const eng::HttpRequest& request,
                            std::function<void(HttpResponse)> done) {
    _requests.push_back(
        {request.url, request.timeoutMs, false, request.method, request.body, request.headers});
    if (_httpClient) {
        _requests.back().answered = true;
        auto tasks = frameLoop().tasks();
        _httpClient->send(request, [tasks, done = std::move(done)](HttpResponse r) {
            tasks->post([done, r = std::move(r)]() mutable { done(std::move(r)); });
        });
        _pending.emplace_back();
        return;
    }
    _pending.push_back(std::move(done));
}

void HeadlessHost::answerHttp(size_t index, HttpResponse response) {
    // An unknown index, a second answer and an empty callback are ignored.
    if (index >= _requests.size() || _requests[index].answered || !_pending[index]) {
        return;
    }
    _requests[index].answered = true;
    auto done = std::move(_pending[index]);
    _pending[index] = nullptr;
    postToMain([done = std::move(done), r = std::move(response)]() mutable { done(std::move(r)); });
}

bool HeadlessHost::openURL(const std::string& url) {
    if (!isOpenableWebAddress(url)) {
        _refused.push_back(url);
        return false;
    }
    _opened.push_back(url);
    return true;
}

bool HeadlessHost::loadSound(const std::string& name, const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) {
        return false;
    }
    _sounds.insert(name);
    return true;
}

ChannelId HeadlessHost::playSound(const std::string& name, double startMs, int loops) {
    // Channel 0 stands for nothing playing; real channels count up from 1.
    if (!_sounds.count(name)) {
        return 0;
    }
    ChannelId channel = _nextChannel++;
    _played.push_back({name, startMs, loops, channel});
    _playing.insert(channel);
    return channel;
}

void HeadlessHost::stopChannel(ChannelId channel) {
    // erase returns 0 for a channel that is not playing, so a second stop is not logged.
    if (_playing.erase(channel)) {
        _stopped.push_back(channel);
    }
}

PixelImage HeadlessHost::renderFrame() {
    WindowSize size = windowSize();
    // Draws with the software renderer even when the host was set up with the null one.
    stage().render(_software, size.width, size.height, clearColor());
    PixelImage out;
    _software.readPixels(out);
    return out;
}

bool HeadlessHost::captureFrame(const std::string& pngPath) {
    PixelImage frame = renderFrame();
    return frame.width() > 0 && savePng(frame, pngPath);
}

}  // namespace eng
