/*
 * Keeps a token bucket per key under one mutex, working out refills only when a key is used or the
 * table pruned.
 */
#include "classd/auth/RateLimiter.h"

#include <algorithm>

namespace classd {

namespace {
constexpr size_t kPruneAbove = 4096;
}

// With a refill of 6000 ms, 0.5 tokens become 1.0 after 3000 ms. The clamp at zero matters because
// now may be read before another thread's later update.
double RateLimiter::tokensAt(const Bucket& b, Clock::time_point now) const {
    double gained = std::chrono::duration<double, std::milli>(now - b.at).count() /
                    static_cast<double>(refill_.count());
    return std::min(burst_, b.tokens + std::max(0.0, gained));
}

bool RateLimiter::allow(const std::string& key, Clock::time_point now) {
    std::lock_guard lock{mutex_};
    // Pruning walks the whole table, so it waits until the table has doubled since the last.
    if (buckets_.size() > pruneAt_) {
        std::erase_if(buckets_,
                      [&](const auto& entry) { return tokensAt(entry.second, now) >= burst_; });
        pruneAt_ = std::max(kPruneAbove, buckets_.size() * 2);
    }
    auto [it, fresh] = buckets_.try_emplace(key, Bucket{burst_, now});
    Bucket& b = it->second;
    b.tokens = tokensAt(b, now);
    b.at = now;
    if (b.tokens < 1.0) {
        return false;
    }
    b.tokens -= 1.0;
    return true;
}

}  // namespace classd
