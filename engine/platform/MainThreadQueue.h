#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace eng {

// Work handed to the main thread: results of file loads and HTTP requests. Any thread may post;
// only the main thread runs the tasks, from the frame loop, so a callback never runs inside the
// call that started the work.
class MainThreadQueue {
  public:
    void post(std::function<void()> task);

    // Runs the queued tasks; tasks posted by those tasks run in the next round, up to maxRounds
    // rounds, so a chain of file loads moves on quickly without starving the frame.
    // Returns the number of tasks run.
    int drain(int maxRounds);

    bool empty() const;

    // Called after every post, from the posting thread (the SDL host wakes its event wait).
    void setWakeUp(std::function<void()> wakeUp);

    // Blocks until a task is queued or timeoutMs passes; true when a task is queued. For tests
    // and tools that wait for a worker thread.
    bool waitForTask(int timeoutMs);

  private:
    mutable std::mutex _mutex;
    std::condition_variable _posted;
    std::vector<std::function<void()>> _tasks;
    std::function<void()> _wakeUp;
};

}  // namespace eng
