#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Threads are optional: a build without them (a web build without pthreads) defines
// SHARDMINE_NO_THREADS, and every job then runs at once on the caller's thread.
#if !defined(SHARDMINE_NO_THREADS) && defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define SHARDMINE_NO_THREADS 1
#endif

namespace eng {

// A few worker threads for work that touches nothing of the main thread's (decoding a picture
// from a file). Of the jobs waiting, the costliest starts first (the longest jobs first end
// the whole batch soonest), jobs of equal cost in the order they were posted. Destruction
// waits for the running jobs and drops those not started.
class WorkerPool {
  public:
    // threads 0: no workers, post runs the job at once.
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The number of workers for this machine: a core is left to the main thread, at most max.
    static int suitableThreads(int max);

    // cost: any measure of the job's length (a file's size); only the order matters.
    void post(std::function<void()> job, uint64_t cost = 0);
    int threads() const { return int(_threads.size()); }

  private:
    void work();

    std::mutex _mutex;
    std::condition_variable _wake;
    struct Job {
        std::function<void()> run;
        uint64_t cost = 0;
    };
    std::deque<Job> _jobs;
    bool _stopping = false;
    std::vector<std::thread> _threads;
};

}  // namespace eng
