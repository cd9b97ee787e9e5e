#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/TimerQueue.h"

namespace eng {

using CallbackId = uint64_t;

// The core every host runs: the backend calls tick(nowMs) once per display frame (or per
// headless step), and the loop runs the logic frames that are due at a fixed 60 a second,
// whatever the display's rate, then renders only when the picture is out of date (needsRender):
// a frame callback or an animation that changes nothing visible draws nothing.
//
// Each logic frame: due timers (the clock then reads the frame's time), the animation clock,
// then the frame callbacks. Tasks posted to the main-thread queue run at the start of a tick.
// While stopped no logic frame runs and nothing is drawn, but timers and tasks still run, so a
// pending file load or HTTP reply is not lost while the window is in the background.
class FrameLoop {
  public:
    static constexpr double FRAME_MS = 1000.0 / 60.0;
    // Catch-up limit per tick, so that a stall (a slow load, a debugger) does not spiral.
    static constexpr int MAX_FRAMES_PER_TICK = 5;
    static constexpr int TASK_ROUNDS_PER_TICK = 8;

    struct Hooks {
        // Before a logic frame runs: scripted input is fed here. Argument: the frame's number,
        // counted from 1.
        std::function<void(int64_t)> beforeLogicFrame;
        // Advances the animation clock by seconds.
        std::function<void(double)> advanceAnimation;
        // True while something may move by itself (animations on the clock): the loop keeps
        // its pace, drawing only what changes.
        std::function<bool()> isAnimating;
        // True while the loop must keep its pace with nothing moving (a scripted input waiting
        // for its frame): frames then follow the clock instead of pausing while idle.
        std::function<bool()> keepAwake;
        // True when the picture on screen is out of date.
        std::function<bool()> needsRender;
        std::function<void()> render;
    };

    explicit FrameLoop(double startMs = 0);

    void setHooks(Hooks hooks) { _hooks = std::move(hooks); }

    void tick(double nowMs);

    void start();
    void stop();
    bool running() const { return _running; }

    // The host clock: the time of the logic frame that runs or ran last (or of the last tick
    // while stopped). Timers are set on this clock.
    double nowMs() const { return _clockMs; }

    TimerId setTimeout(double delayMs, std::function<void()> fn);
    void clearTimeout(TimerId id) { _timers.cancel(id); }

    // Runs once per logic frame, after the animation clock. Callbacks added or removed by a
    // callback take effect from the next frame (removed ones do not run again at all).
    CallbackId addFrameCallback(std::function<void()> fn);
    void removeFrameCallback(CallbackId id);
    size_t frameCallbackCount() const { return _callbacks.size(); }

    const std::shared_ptr<MainThreadQueue>& tasks() const { return _tasks; }

    // How long the backend may sleep before the next tick is needed: 0 when frames must run
    // continuously (frame callbacks, animations, a dirty stage or queued tasks), the time to the
    // next timer otherwise, nullopt when only an outside event can give work.
    std::optional<double> idleMs() const;

    int64_t logicFrameCount() const { return _frame; }
    int64_t renderCount() const { return _renders; }

  private:
    struct Callback {
        CallbackId id;
        std::function<void()> fn;
        bool removed = false;
    };

    void runLogicFrame();
    bool busy() const;

    Hooks _hooks;
    TimerQueue _timers;
    std::shared_ptr<MainThreadQueue> _tasks = std::make_shared<MainThreadQueue>();
    std::vector<std::shared_ptr<Callback>> _callbacks;
    std::vector<std::shared_ptr<Callback>> _snapshot;  // of the logic frame that runs
    CallbackId _nextCallbackId = 1;

    bool _running = true;
    bool _resync = false;
    double _clockMs;
    double _originMs;  // time of logic frame 0; frame k is due at _originMs + k * FRAME_MS
    int64_t _frame = 0;
    int64_t _renders = 0;
};

}  // namespace eng
