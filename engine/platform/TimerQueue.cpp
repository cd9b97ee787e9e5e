/*
 * Keeps one-shot timers in a vector sorted by due time and then id, so the next one due is at the
 * front. runDue first lists the keys that are due and then looks each up again, because the
 * functions it calls may add or cancel timers.
 */
#include "engine/platform/TimerQueue.h"

#include <algorithm>
#include <vector>

namespace eng {

TimerId TimerQueue::add(double dueMs, std::function<void()> fn) {
    TimerId id = _nextId++;
    const Key key{dueMs, id};
    auto at = std::upper_bound(_timers.begin(), _timers.end(), key,
                               [](const Key& k, const Timer& t) { return k < t.key; });
    _timers.insert(at, Timer{key, std::move(fn)});
    return id;
}

void TimerQueue::cancel(TimerId id) {
    auto it = std::find_if(_timers.begin(), _timers.end(),
                           [id](const Timer& t) { return t.key.second == id; });
    if (it != _timers.end()) {
        _timers.erase(it);
    }
}

void TimerQueue::runDue(double nowMs) {
    // Timers added during this pass get ids from limit upwards and wait for a later one.
    const TimerId limit = _nextId;
    // Nested runs (a timer's function that runs timers) get their own list.
    std::vector<Key> due;
    due.swap(_due);
    due.clear();
    for (const Timer& t : _timers) {
        if (t.key.first > nowMs) {
            break;
        }
        if (t.key.second < limit) {
            due.push_back(t.key);
        }
    }
    for (const Key& key : due) {
        // An earlier timer of this pass may have cancelled this one.
        auto it = std::lower_bound(_timers.begin(), _timers.end(), key,
                                   [](const Timer& t, const Key& k) { return t.key < k; });
        if (it == _timers.end() || it->key != key) {
            continue;
        }
        // Moved out and erased before the call: fn may change _timers, which would invalidate the
        // iterator.
        std::function<void()> fn = std::move(it->fn);
        _timers.erase(it);
        if (fn) {
            fn();
        }
    }
    due.clear();
    // Keeps the larger storage for the next pass.
    if (due.capacity() > _due.capacity()) {
        due.swap(_due);
    }
}

std::optional<double> TimerQueue::nextDueMs() const {
    if (_timers.empty()) {
        return std::nullopt;
    }
    return _timers.front().key.first;
}

}  // namespace eng
