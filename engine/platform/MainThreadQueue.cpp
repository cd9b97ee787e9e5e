/*
 * Passes tasks between threads through one mutex-guarded vector. Tasks and the wake-up function
 * run with the mutex released, so they may post again without deadlock.
 */
#include "engine/platform/MainThreadQueue.h"

#include <chrono>

namespace eng {

void MainThreadQueue::post(std::function<void()> task) {
    std::function<void()> wakeUp;
    {
        std::lock_guard lock(_mutex);
        _tasks.push_back(std::move(task));
        // Copied under the lock because setWakeUp may replace it meanwhile.
        wakeUp = _wakeUp;
    }
    _posted.notify_all();
    if (wakeUp) {
        wakeUp();
    }
}

int MainThreadQueue::drain(int maxRounds) {
    int run = 0;
    for (int round = 0; round < maxRounds; ++round) {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard lock(_mutex);
            // Takes the whole batch at once, so tasks posted from here on land in the emptied
            // queue. With maxRounds 2, if A posts B and B posts C, A and B run and C waits for the
            // next drain.
            batch.swap(_tasks);
        }
        if (batch.empty()) {
            break;
        }
        for (auto& task : batch) {
            task();
            ++run;
        }
    }
    return run;
}

bool MainThreadQueue::empty() const {
    std::lock_guard lock(_mutex);
    return _tasks.empty();
}

void MainThreadQueue::setWakeUp(std::function<void()> wakeUp) {
    std::lock_guard lock(_mutex);
    _wakeUp = std::move(wakeUp);
}

bool MainThreadQueue::waitForTask(int timeoutMs) {
    std::unique_lock lock(_mutex);
    return _posted.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                            [this] { return !_tasks.empty(); });
}

}  // namespace eng
