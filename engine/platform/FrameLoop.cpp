#include "engine/platform/FrameLoop.h"

#include <algorithm>
#include <cmath>

namespace eng {

FrameLoop::FrameLoop(double startMs) : _clockMs(startMs), _originMs(startMs) {}

void FrameLoop::tick(double nowMs) {
    _tasks->drain(TASK_ROUNDS_PER_TICK);

    if (!_running) {
        _clockMs = std::max(_clockMs, nowMs);
        _timers.runDue(_clockMs);
        return;
    }
    if (_resync) {
        // Time spent stopped is not made up for: the next frame is due one period from now.
        _resync = false;
        _originMs = std::max(nowMs, _clockMs) - double(_frame) * FRAME_MS;
    }

    // The small epsilon keeps a tick that lands exactly on a frame boundary (headless steps)
    // from losing that frame to rounding.
    int64_t target = int64_t(std::floor((nowMs - _originMs) / FRAME_MS + 1e-6));
    int64_t due = target - _frame;
    if (due > MAX_FRAMES_PER_TICK) {
        _originMs += double(due - MAX_FRAMES_PER_TICK) * FRAME_MS;
        due = MAX_FRAMES_PER_TICK;
    }
    for (int64_t i = 0; i < due && _running; ++i) {
        runLogicFrame();
    }
    if (!_running) {
        return;
    }

    // Only a changed picture is drawn: logic frames, animations and frame callbacks that change
    // nothing visible cost no drawing (the stage's dirty flag is set by every visible change).
    if (_hooks.needsRender && _hooks.needsRender() && _hooks.render) {
        _hooks.render();
        ++_renders;
    }
}

void FrameLoop::runLogicFrame() {
    ++_frame;
    _clockMs = std::max(_clockMs, _originMs + double(_frame) * FRAME_MS);
    if (_hooks.beforeLogicFrame) {
        _hooks.beforeLogicFrame(_frame);
    }
    // A timer due exactly on a frame's time fires in that frame despite rounding.
    _timers.runDue(_clockMs + 1e-6);
    if (_hooks.advanceAnimation) {
        _hooks.advanceAnimation(1.0 / 60.0);
    }
    // A snapshot, so callbacks may add or remove others; its storage is kept from frame to
    // frame, so a frame allocates nothing.
    _snapshot.assign(_callbacks.begin(), _callbacks.end());
    for (auto& cb : _snapshot) {
        if (!cb->removed) {
            cb->fn();
        }
    }
    _snapshot.clear();
}

void FrameLoop::start() {
    if (!_running) {
        _running = true;
        _resync = true;
    }
}

void FrameLoop::stop() {
    _running = false;
}

TimerId FrameLoop::setTimeout(double delayMs, std::function<void()> fn) {
    return _timers.add(_clockMs + std::max(0.0, delayMs), std::move(fn));
}

CallbackId FrameLoop::addFrameCallback(std::function<void()> fn) {
    auto cb = std::make_shared<Callback>();
    cb->id = _nextCallbackId++;
    cb->fn = std::move(fn);
    _callbacks.push_back(cb);
    return cb->id;
}

void FrameLoop::removeFrameCallback(CallbackId id) {
    auto it = std::find_if(_callbacks.begin(), _callbacks.end(),
                           [id](const auto& cb) { return cb->id == id; });
    if (it != _callbacks.end()) {
        (*it)->removed = true;
        _callbacks.erase(it);
    }
}

bool FrameLoop::busy() const {
    return !_callbacks.empty() || (_hooks.isAnimating && _hooks.isAnimating()) ||
           (_hooks.keepAwake && _hooks.keepAwake()) || (_hooks.needsRender && _hooks.needsRender());
}

std::optional<double> FrameLoop::idleMs() const {
    if (!_tasks->empty()) {
        return 0.0;
    }
    if (_running && busy()) {
        return 0.0;
    }
    auto next = _timers.nextDueMs();
    if (!next) {
        return std::nullopt;
    }
    return std::max(0.0, *next - _clockMs);
}

}  // namespace eng
