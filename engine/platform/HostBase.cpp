/*
 * Carries the work between a backend and the game: frames, input, files, window state. The
 * constructor ties the frame loop to the stage, the animation clock and the input script through
 * hooks, so a tick from the backend ends in feedScript and render. Real and scripted input go
 * through the same deliver functions and from there to the stage or to a callback, which may be
 * unset. File results reach the caller through the main-thread queue, while pictures decoded ahead
 * come back through a future.
 */
#include "engine/platform/HostBase.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/display/Juggler.h"
#include "engine/platform/MemoryRecordStore.h"
#include "engine/render/ImageCodec.h"
#include "engine/util/Log.h"

namespace eng {

// Checks the path part by part between slashes, without looking at the disk. Empty parts are
// refused, so "a//b" fails, while "a/b.png" passes.
bool isSafeDataPath(const std::string& path) {
    // A backslash separates folders on Windows, and a NUL would cut the name short in C file
    // calls.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos) {
        return false;
    }
    size_t start = 0;
    // The bound includes size() so that a trailing slash is caught: for "a/" start becomes 2, the
    // last part is empty and the path is refused.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        std::string part = path.substr(start, end == std::string::npos ? end : end - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return true;
}

namespace {
// Called from the initializer list, so a bad size is reported before a Stage is built from it.
StageSize checked(StageSize stage) {
    if (!stage.valid()) {
        log::fatal("a host was made without the size of its stage");
    }
    return stage;
}
}  // namespace

HostBase::HostBase(StageSize stage, std::filesystem::path dataFolder,
                   std::unique_ptr<RecordStore> records, StartParameters parameters)
    : _stage(std::make_unique<Stage>(checked(stage).width, stage.height)),
      _records(records ? std::move(records) : std::make_unique<MemoryRecordStore>()),
      _dataFolder(std::move(dataFolder)),
      _parameters(std::move(parameters)) {
    // The hooks hold this, which is sound because the loop is a member and ends with the host.
    _loop.setHooks({
        .beforeLogicFrame = [this](int64_t frame) { feedScript(frame); },
        .advanceAnimation =
            [](double s) {
                if (Juggler* juggler = Juggler::current()) {
                    juggler->advanceTime(float(s));
                }
            },
        .isAnimating =
            [] {
                // There may be no current juggler, which counts as nothing moving.
                Juggler* juggler = Juggler::current();
                return juggler && juggler->size() > 0;
            },
        .keepAwake = [this] { return !scriptFinished(); },
        .needsRender = [this] { return _stage->needsRender() && (_renderer || rendererPending()); },
        .render = [this] { render(); },
    });
}

HostBase::~HostBase() = default;

CallbackId HostBase::addFrameCallback(std::function<void()> fn) {
    return _loop.addFrameCallback(std::move(fn));
}

void HostBase::removeFrameCallback(CallbackId id) {
    _loop.removeFrameCallback(id);
}

TimerId HostBase::setTimeout(double ms, std::function<void()> fn) {
    return _loop.setTimeout(ms, std::move(fn));
}

void HostBase::clearTimeout(TimerId id) {
    _loop.clearTimeout(id);
}

namespace {

// A regular file of the data folder, whole; false (and no bytes) when it cannot be read.
bool readDataFile(const std::filesystem::path& folder, const std::string& path,
                  std::vector<uint8_t>& bytes) {
    bool ok = false;
    std::error_code ec;
    // The check comes before the join: folder / path with an absolute path would drop the folder.
    // The error code keeps a failed lookup from throwing.
    if (isSafeDataPath(path) && std::filesystem::is_regular_file(folder / path, ec)) {
        std::ifstream in(folder / path, std::ios::binary);
        if (in) {
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            ok = !in.bad();
        }
        if (!ok) {
            bytes.clear();
        }
    }
    return ok;
}

}  // namespace

// Replaces the pool; zero or a negative count leaves none, and readOnWorker then returns false.
void HostBase::setPictureWorkers(int threads) {
    _pictureWorkers = threads > 0 ? std::make_unique<WorkerPool>(threads) : nullptr;
    if (_pictureWorkers && _pictureWorkers->threads() == 0) {
        _pictureWorkers.reset();  // a build without threads
    }
}

bool HostBase::readOnWorker(const std::string& path,
                            std::function<void(std::optional<std::vector<uint8_t>>)> work) {
    if (!_pictureWorkers) {
        return false;
    }
    // Decoding takes about as long as the file is large: the longest jobs start first.
    std::error_code ec;
    // An unsafe path is still posted, with size 0, so that work is called with no bytes and a
    // waiting future gets its answer.
    const uintmax_t size =
        isSafeDataPath(path) ? std::filesystem::file_size(_dataFolder / path, ec) : 0;
    _pictureWorkers->post(
        [folder = _dataFolder, path, work = std::move(work)] {
            std::vector<uint8_t> bytes;
            if (!readDataFile(folder, path, bytes)) {
                work(std::nullopt);
                return;
            }
            work(std::move(bytes));
        },
        ec ? 0 : uint64_t(size));
    return true;
}

std::future<std::optional<PixelImage>> HostBase::decodePictureAhead(const std::string& path,
                                                                    int maxSide) {
    // Shared because std::function needs a callable it can copy, and a promise can only be moved.
    auto promise = std::make_shared<std::promise<std::optional<PixelImage>>>();
    std::future<std::optional<PixelImage>> result = promise->get_future();
    const bool posted =
        readOnWorker(path, [promise, maxSide](std::optional<std::vector<uint8_t>> bytes) {
            promise->set_value(bytes ? decodeImage(*bytes, maxSide) : std::nullopt);
        });
    // Without workers the promise dies unanswered, so an empty future is returned instead of one
    // that throws on get.
    return posted ? std::move(result) : std::future<std::optional<PixelImage>>();
}

// The read itself happens here, in the calling thread; only the callback waits for the queue. A
// missing file takes the same route with ok false.
void HostBase::loadFile(const std::string& path,
                        std::function<void(bool, std::vector<uint8_t>)> done) {
    std::vector<uint8_t> bytes;
    const bool ok = readDataFile(_dataFolder, path, bytes);
    postToMain([done = std::move(done), ok, bytes = std::move(bytes)]() mutable {
        done(ok, std::move(bytes));
    });
}

void HostBase::playScript(InputScript script) {
    _script = std::move(script);
    _scriptNext = 0;
}

void HostBase::feedScript(int64_t frame) {
    // Events are taken in list order, so one due later holds back those behind it. With events at
    // frames 3, 3 and 5, frame 3 delivers two and the third waits for frame 5.
    while (_scriptNext < _script.events.size() && _script.events[_scriptNext].frame <= frame) {
        const ScriptEvent& event = _script.events[_scriptNext++];
        if (auto* touch = std::get_if<ScriptTouch>(&event.action)) {
            // deliverTouch takes window pixels, so a position given on the stage goes through the
            // viewport in force at this frame.
            Point px = touch->windowPixels ? touch->position
                                           : _stage->viewportMatrix().transform(touch->position);
            TouchPhase phase = TouchPhase::Began;
            switch (touch->phase) {
                case ScriptTouch::Phase::Began:
                    phase = TouchPhase::Began;
                    break;
                case ScriptTouch::Phase::Moved:
                    phase = TouchPhase::Moved;
                    break;
                case ScriptTouch::Phase::Ended:
                    phase = TouchPhase::Ended;
                    break;
                case ScriptTouch::Phase::Hover:
                    phase = TouchPhase::Hover;
                    break;
            }
            deliverTouch(touch->touchId, phase, px);
        } else if (auto* key = std::get_if<ScriptKey>(&event.action)) {
            deliverKey(key->key, key->mods);
        } else if (auto* text = std::get_if<ScriptText>(&event.action)) {
            text->paste ? deliverPaste(text->text) : deliverText(text->text);
        }
    }
}

void HostBase::render() {
    // The first frame drawn may be what makes the renderer; if none results, nothing is drawn.
    if (Renderer* renderer = activeRenderer()) {
        _stage->render(*renderer, _window.width, _window.height, _clear);
    }
}

void HostBase::applyWindowSize(WindowSize size) {
    _window = size;
    // Cover the window without borders, centred: the larger factor wins.
    const float stageW = _stage->stageWidth(), stageH = _stage->stageHeight();
    // For a 425 x 320 stage in an 850 x 800 window the factors are 2 and 2.5. Taking 2.5 makes the
    // stage 1062.5 wide, so x is -106.25 and both sides are cropped equally.
    float f = std::max(float(size.width) / stageW, float(size.height) / stageH);
    _stage->setViewport(Rect{(float(size.width) - stageW * f) / 2,
                             (float(size.height) - stageH * f) / 2, stageW * f, stageH * f});
    _stage->setNeedsRender();
    // Called last, so a viewport set by the callback replaces the one above.
    if (_onResize) {
        _onResize(size);
    }
}

void HostBase::deliverTouch(int touchId, TouchPhase phase, Point windowPixels) {
    _stage->processTouch(touchId, phase, windowPixels);
}

void HostBase::deliverText(const std::string& utf8) {
    if (_onText) {
        _onText(utf8);
    }
}

bool HostBase::isFullscreenKey(Key key, KeyMods mods) {
    // F11 counts only without modifiers, while Alt+Enter also counts with Shift held.
    return (key == Key::F11 && !mods.alt && !mods.ctrl && !mods.shift) ||
           (key == Key::Enter && mods.alt && !mods.ctrl);
}

// True means the window is now in the wanted mode, also when it already was; the callback then
// does not run. A refusal leaves the state as it was.
bool HostBase::setFullscreen(bool on) {
    if (on == _state.fullscreen) {
        return true;
    }
    if (!applyFullscreen(on)) {
        return false;
    }
    _state.fullscreen = on;
    if (_onWindowState) {
        _onWindowState(_state);
    }
    return true;
}

void HostBase::updateWindowState(WindowSize windowed, int display) {
    // Fullscreen is carried over, since it changes through setFullscreen. Repeating an unchanged
    // report is harmless.
    WindowState next{windowed, _state.fullscreen, display};
    if (next == _state) {
        return;
    }
    _state = next;
    if (_onWindowState) {
        _onWindowState(_state);
    }
}

void HostBase::deliverKey(Key key, KeyMods mods) {
    // A window convention of the desktop, the same on every screen of the game.
    if (isFullscreenKey(key, mods)) {
        // The key is used up even when the backend refuses the switch.
        setFullscreen(!_state.fullscreen);
        return;
    }
    if (_onKey) {
        _onKey(key, mods);
    }
}

void HostBase::deliverPaste(const std::string& utf8) {
    if (_onPaste) {
        _onPaste(utf8);
    }
}

void HostBase::deliverActivate() {
    if (_onActivate) {
        _onActivate();
    }
}

// Runs the callback and nothing more: the frame loop goes on until stopFrameLoop is called.
void HostBase::deliverDeactivate() {
    if (_onDeactivate) {
        _onDeactivate();
    }
}

}  // namespace eng
