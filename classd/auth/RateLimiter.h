#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace classd {

// A token bucket per key (a client's address, a login): burst tries at once, then one every
// refill. Keys whose bucket is full again are forgotten, so the table stays small.
class RateLimiter {
  public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(double burst, std::chrono::milliseconds refill) : burst_(burst), refill_(refill) {}

    // True (and one token taken) when key may try now.
    bool allow(const std::string& key, Clock::time_point now = Clock::now());

  private:
    struct Bucket {
        double tokens;
        Clock::time_point at;
    };
    double tokensAt(const Bucket& b, Clock::time_point now) const;

    double burst_;
    std::chrono::milliseconds refill_;
    std::unordered_map<std::string, Bucket> buckets_;
    size_t pruneAt_ = 4096;
    std::mutex mutex_;
};

}  // namespace classd
