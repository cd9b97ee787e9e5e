/*
 * Drives a timer queue by hand with explicit times, so no test has to sleep; callbacks write to a
 * log or a counter, and the checks read back order, cancellation and what stays queued.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/TimerQueue.h"

namespace eng {
namespace {

TEST(TimerQueue, FiresByDueTimeThenCreationOrder) {
    TimerQueue q;
    std::vector<std::string> log;
    q.add(20, [&] { log.push_back("b"); });
    q.add(10, [&] { log.push_back("a"); });
    q.add(20, [&] { log.push_back("c"); });
    q.add(30, [&] { log.push_back("later"); });
    EXPECT_EQ(q.nextDueMs(), 10.0);
    q.runDue(25);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(q.size(), 1u);
}

TEST(TimerQueue, CancelWorksBeforeAndDuringAPassAndIgnoresStaleIds) {
    TimerQueue q;
    std::vector<std::string> log;
    TimerId victim = 0;
    q.add(5, [&] {
        log.push_back("first");
        // victim is captured by reference because its id exists only after this callback was
        // added. Both are due at 5, so the older one runs first and removes the other within the
        // same pass.
        q.cancel(victim);
    });
    victim = q.add(5, [&] { log.push_back("victim"); });
    TimerId early = q.add(1, [&] { log.push_back("cancelled"); });
    q.cancel(early);
    q.runDue(10);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    q.cancel(victim);  // already gone
    q.cancel(12345);
    EXPECT_EQ(q.size(), 0u);
}

TEST(TimerQueue, TimerSetDuringAPassWaitsForTheNextPass) {
    TimerQueue q;
    int count = 0;
    std::function<void()> again = [&] {
        ++count;
        // Due at once, yet it has to wait; if runDue picked it up too, the pass would never end.
        q.add(0, again);
    };
    q.add(0, again);
    q.runDue(0);
    EXPECT_EQ(count, 1);
    q.runDue(0);
    EXPECT_EQ(count, 2);
}

}  // namespace
}  // namespace eng
