#pragma once

#include <filesystem>
#include <memory>

#include "engine/display/Stage.h"
#include "engine/platform/Host.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/StartParameters.h"
#include "engine/platform/WorkerPool.h"
#include "engine/render/Renderer.h"

namespace eng {

// What every backend shares: the stage, the frame loop with its timers and main-thread tasks,
// the callbacks, file loading from the data folder, records, start parameters and scripted
// input. A backend supplies the clock (it calls tick), the renderer and the platform services.
class HostBase : public Host {
  public:
    // stage: the logical stage's size, the program's (a host without one stops the program);
    // records: the store to use, or null for one in memory (lost at exit).
    HostBase(StageSize stage, std::filesystem::path dataFolder,
             std::unique_ptr<RecordStore> records, StartParameters parameters);
    ~HostBase() override;

    Stage& stage() override { return *_stage; }
    WindowSize windowSize() const override { return _window; }
    void setResizeCallback(std::function<void(WindowSize)> fn) override {
        _onResize = std::move(fn);
    }
    void setActivateCallback(std::function<void()> fn) override { _onActivate = std::move(fn); }
    void setDeactivateCallback(std::function<void()> fn) override { _onDeactivate = std::move(fn); }

    // Fullscreen through the backend's applyFullscreen; F11 and Alt+Enter switch it (those keys
    // are then not passed on).
    WindowState windowState() const override { return _state; }
    bool setFullscreen(bool on) override;
    void setWindowStateCallback(std::function<void(const WindowState&)> fn) override {
        _onWindowState = std::move(fn);
    }
    static bool isFullscreenKey(Key key, KeyMods mods);

    CallbackId addFrameCallback(std::function<void()> fn) override;
    void removeFrameCallback(CallbackId id) override;
    TimerId setTimeout(double ms, std::function<void()> fn) override;
    void clearTimeout(TimerId id) override;
    double nowMs() const override { return _loop.nowMs(); }

    bool uploadPicture(const PixelImage& image) override {
        Renderer* renderer = activeRenderer();
        return renderer && renderer->upload(image);
    }
    void forgetPicture(const PixelImage& image) override {
        if (_renderer) {
            _renderer->forget(image.id());
        }
    }

    void startFrameLoop() override { _loop.start(); }
    void stopFrameLoop() override { _loop.stop(); }
    bool frameLoopRunning() const override { return _loop.running(); }

    void loadFile(const std::string& path,
                  std::function<void(bool ok, std::vector<uint8_t> bytes)> done) override;
    std::future<std::optional<PixelImage>> decodePictureAhead(const std::string& path,
                                                              int maxSide = 0) override;
    RecordStore& records() override { return *_records; }
    std::optional<std::string> startParameter(const std::string& name) const override {
        return _parameters.get(name);
    }

    void setTextCallback(std::function<void(const std::string&)> fn) override {
        _onText = std::move(fn);
    }
    void setKeyCallback(std::function<void(Key, KeyMods)> fn) override { _onKey = std::move(fn); }
    void setPasteCallback(std::function<void(const std::string&)> fn) override {
        _onPaste = std::move(fn);
    }

    // Replays timed input from the next logic frames on (frames counted as in InputScript).
    void playScript(InputScript script);
    bool scriptFinished() const { return _scriptNext >= _script.events.size(); }

    // The colour behind the stage (where the window shows more than the stage).
    void setClearColor(Color c) { _clear = c; }
    Color clearColor() const { return _clear; }

    FrameLoop& frameLoop() { return _loop; }

    // Input as the backends deliver it (window pixels for touches).
    void deliverTouch(int touchId, TouchPhase phase, Point windowPixels);
    void deliverText(const std::string& utf8);
    void deliverKey(Key key, KeyMods mods);
    void deliverPaste(const std::string& utf8);
    void deliverActivate();
    void deliverDeactivate();

  protected:
    // The renderer the stage is drawn through each rendered frame.
    void setRenderer(Renderer* renderer) { _renderer = renderer; }
    Renderer* renderer() const { return _renderer; }
    // Called while there is no renderer and one is needed (a frame to draw, a picture to
    // upload): a backend whose renderer is slow to make (a GL context) makes it here, late, so
    // that work started before it (pictures decoding on workers) runs meanwhile.
    virtual void prepareRenderer() {}
    // Whether prepareRenderer is still to make one.
    virtual bool rendererPending() const { return false; }

    // A new window size: the stage is fitted to cover the window, centred (the game may set
    // another viewport in its resize callback), then the callback runs.
    void applyWindowSize(WindowSize size);

    void tick(double nowMs) { _loop.tick(nowMs); }

    // The backend switches its window; false when it cannot (the default).
    virtual bool applyFullscreen(bool on) {
        (void)on;
        return false;
    }
    // The backend reports the windowed size or display it now has; the callback runs on change.
    void updateWindowState(WindowSize windowed, int display);
    // The state the window was made with (before any callback is set).
    void initWindowState(WindowState state) { _state = state; }

    // Workers that decode pictures ahead (decodePictureAhead); none by default.
    void setPictureWorkers(int threads);
    // Reads a file of the data folder on one of those workers (the largest files first) and
    // hands its bytes, or none when it cannot be read, to work there. False without workers.
    bool readOnWorker(const std::string& path,
                      std::function<void(std::optional<std::vector<uint8_t>>)> work);

    // Delivers a host-thread result on the main thread at the next tick.
    void postToMain(std::function<void()> task) { _loop.tasks()->post(std::move(task)); }

  private:
    // The renderer, made first when still due.
    Renderer* activeRenderer() {
        if (!_renderer) {
            prepareRenderer();
        }
        return _renderer;
    }
    void feedScript(int64_t frame);
    void render();

    FrameLoop _loop;
    std::unique_ptr<WorkerPool> _pictureWorkers;
    std::unique_ptr<Stage> _stage;
    std::unique_ptr<RecordStore> _records;
    std::filesystem::path _dataFolder;
    StartParameters _parameters;
    Renderer* _renderer = nullptr;
    WindowSize _window;
    Color _clear{0, 0, 0, 255};

    std::function<void(WindowSize)> _onResize;
    std::function<void(const WindowState&)> _onWindowState;
    WindowState _state;
    std::function<void()> _onActivate, _onDeactivate;
    std::function<void(const std::string&)> _onText, _onPaste;
    std::function<void(Key, KeyMods)> _onKey;

    InputScript _script;
    size_t _scriptNext = 0;
};

// Whether a data-folder path stays inside the folder: relative, no "..", no empty names.
bool isSafeDataPath(const std::string& path);

}  // namespace eng
