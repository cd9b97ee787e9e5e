#pragma once

// The program's messages to whoever runs it (a pupil's desktop, a school's IT person, a test):
// one call with a level instead of raw prints. By default each message goes to stderr exactly as
// given, one line each; a test or a tool puts a sink of its own in front for a while.

#include <functional>
#include <string_view>

namespace eng::log {

enum class Level { Debug, Info, Warning, Error };

// Takes each message at or above the threshold, from any thread, one at a time (it must not
// write to the log itself).
using Sink = std::function<void(Level level, std::string_view message)>;

void write(Level level, std::string_view message);
inline void debug(std::string_view message) {
    write(Level::Debug, message);
}
inline void info(std::string_view message) {
    write(Level::Info, message);
}
inline void warning(std::string_view message) {
    write(Level::Warning, message);
}
inline void error(std::string_view message) {
    write(Level::Error, message);
}
// A wiring fault of the program, never a state to limp on in: the message as an error, then
// abort.
[[noreturn]] void fatal(std::string_view message);

// Messages below it are dropped (default: Info).
void setThreshold(Level level);
Level threshold();

// Sends every message to sink while it lives, then puts back the sink before it.
class SinkScope {
  public:
    explicit SinkScope(Sink sink);
    ~SinkScope();
    SinkScope(const SinkScope&) = delete;
    SinkScope& operator=(const SinkScope&) = delete;

  private:
    Sink _previous;
};

}  // namespace eng::log
