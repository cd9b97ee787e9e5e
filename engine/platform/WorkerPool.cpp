/*
 * Runs posted jobs on threads that share one queue under _mutex: post adds a job and wakes a
 * worker, which takes the costliest and runs it with the lock released.
 */
#include "engine/platform/WorkerPool.h"

#include <algorithm>

namespace eng {

WorkerPool::WorkerPool(int threads) {
#ifndef SHARDMINE_NO_THREADS
    for (int i = 0; i < threads; ++i) {
        _threads.emplace_back([this] { work(); });
    }
#else
    (void)threads;
#endif
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(_mutex);
        // Set under the lock, so a worker about to sleep cannot miss both the flag and the
        // wake-up.
        _stopping = true;
        _jobs.clear();
    }
    _wake.notify_all();
    for (std::thread& t : _threads) {
        t.join();
    }
}

int WorkerPool::suitableThreads(int max) {
#ifndef SHARDMINE_NO_THREADS
    const int cores = int(std::thread::hardware_concurrency());
    // With max 4, 8 cores give 4 workers and 1 core gives none; an unknown count, reported as 0,
    // becomes -1 and is clamped to 0.
    return std::clamp(cores - 1, 0, max);
#else
    (void)max;
    return 0;
#endif
}

void WorkerPool::post(std::function<void()> job, uint64_t cost) {
    if (_threads.empty()) {
        job();
        return;
    }
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back({std::move(job), cost});
    }
    _wake.notify_one();
}

void WorkerPool::work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
            if (_stopping) {
                return;
            }
            // The first of the costliest (a few jobs wait at a time: a scan will do).
            auto next =
                std::max_element(_jobs.begin(), _jobs.end(),
                                 [](const Job& a, const Job& b) { return a.cost < b.cost; });
            // Moved out first, as erase destroys the queue's entry.
            job = std::move(next->run);
            _jobs.erase(next);
        }
        job();
    }
}

}  // namespace eng
