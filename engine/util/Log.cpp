#include "engine/util/Log.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <utility>

namespace eng::log {

namespace {

// Process-wide like stderr itself: what writes a message cannot be handed a sink (the engine's
// lowest helpers, the record store's threads).
struct State {
    std::mutex mutex;
    Sink sink;  // empty: stderr
    Level threshold = Level::Info;
};

State& state() {
    static State s;
    return s;
}

void toStderr(std::string_view message) {
    std::string line(message);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);  // one write: lines of threads never mix
}

}  // namespace

void write(Level level, std::string_view message) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (level < s.threshold) {
        return;
    }
    if (s.sink) {
        s.sink(level, message);
    } else {
        toStderr(message);
    }
}

void fatal(std::string_view message) {
    write(Level::Error, message);
    std::abort();
}

void setThreshold(Level level) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.threshold = level;
}

Level threshold() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.threshold;
}

SinkScope::SinkScope(Sink sink) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    _previous = std::exchange(s.sink, std::move(sink));
}

SinkScope::~SinkScope() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.sink = std::move(_previous);
}

}  // namespace eng::log
