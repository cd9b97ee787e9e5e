/*
 * Passes hand-made time points to the limiter, so long waits are checked without sleeping.
 */
#include "classd/auth/RateLimiter.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(RateLimiterTest, ABurstThenOneEveryRefill) {
    classd::RateLimiter limiter(3, 1000ms);
    auto t = classd::RateLimiter::Clock::time_point{} + 100s;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(limiter.allow("a", t)) << i;
    }
    EXPECT_FALSE(limiter.allow("a", t));
    EXPECT_TRUE(limiter.allow("b", t)) << "another key has its own bucket";
    EXPECT_FALSE(limiter.allow("a", t + 900ms));
    // One call is due 1000 ms after the burst ran out, and the refused try at 900 ms must not
    // restart that wait. At 1500 ms only half of the next refill has passed.
    EXPECT_TRUE(limiter.allow("a", t + 1000ms));
    EXPECT_FALSE(limiter.allow("a", t + 1500ms));
    // A long pause fills the bucket to the burst, no further.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(limiter.allow("a", t + 1h)) << i;
    }
    EXPECT_FALSE(limiter.allow("a", t + 1h));
}

TEST(RateLimiterTest, ManyKeysStillLimitEachOne) {
    classd::RateLimiter limiter(1, 60000ms);
    auto t = classd::RateLimiter::Clock::time_point{} + 100s;
    for (int i = 0; i < 10000; ++i) {
        limiter.allow("k" + std::to_string(i), t);
    }
    // The last key spent its burst of one at t, and 1 ms is far short of the 60000 ms refill.
    EXPECT_FALSE(limiter.allow("k9999", t + 1ms));
}

}  // namespace
