#include "engine/platform/TimerQueue.h"

#include <vector>

namespace eng {

TimerId TimerQueue::add(double dueMs, std::function<void()> fn) {
    TimerId id = _nextId++;
    _byTime.emplace(Key{dueMs, id}, std::move(fn));
    _dueById.emplace(id, dueMs);
    return id;
}

void TimerQueue::cancel(TimerId id) {
    auto it = _dueById.find(id);
    if (it == _dueById.end()) {
        return;
    }
    _byTime.erase(Key{it->second, id});
    _dueById.erase(it);
}

void TimerQueue::runDue(double nowMs) {
    const TimerId limit = _nextId;
    std::vector<Key> due;
    for (auto& [key, fn] : _byTime) {
        if (key.first > nowMs) {
            break;
        }
        if (key.second < limit) {
            due.push_back(key);
        }
    }
    for (const Key& key : due) {
        // An earlier timer of this pass may have cancelled this one.
        auto it = _byTime.find(key);
        if (it == _byTime.end()) {
            continue;
        }
        std::function<void()> fn = std::move(it->second);
        _byTime.erase(it);
        _dueById.erase(key.second);
        if (fn) {
            fn();
        }
    }
}

std::optional<double> TimerQueue::nextDueMs() const {
    if (_byTime.empty()) {
        return std::nullopt;
    }
    return _byTime.begin()->first.first;
}

}  // namespace eng
