#pragma once

#include <cstdint>

namespace missiongen {

// A small seeded generator of our own (splitmix64), so the files come out byte for byte the same
// on every machine and library version.
class Rng {
  public:
    explicit Rng(uint64_t seed) : _state(seed) {}

    uint64_t next() {
        uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // A whole number in [0, n); n must be positive.
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }

  private:
    uint64_t _state;
};

}  // namespace missiongen
