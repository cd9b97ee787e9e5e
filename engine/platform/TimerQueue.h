#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace eng {

using TimerId = uint64_t;

// One-shot timers on a clock that the owner advances. Timers fire in order of due time, and in
// order of creation among equal due times. A timer set while timers are firing never fires in
// the same pass, so a zero-delay timer that sets itself again cannot hang the loop.
class TimerQueue {
  public:
    // Schedules fn at dueMs; the id is never 0 and never reused.
    TimerId add(double dueMs, std::function<void()> fn);
    // Cancels a pending timer; unknown or already fired ids are ignored.
    void cancel(TimerId id);
    // Fires every timer that was pending when the call began and is due at nowMs.
    void runDue(double nowMs);

    std::optional<double> nextDueMs() const;
    size_t size() const { return _timers.size(); }

  private:
    using Key = std::pair<double, TimerId>;
    struct Timer {
        Key key;
        std::function<void()> fn;
    };
    // Sorted by key. Lists (a few dozen timers at most) that keep their storage, so setting and
    // firing timers allocates nothing once they have grown (beyond what a function's captures
    // need).
    std::vector<Timer> _timers;
    std::vector<Key> _due;  // scratch of runDue
    TimerId _nextId = 1;
};

}  // namespace eng
