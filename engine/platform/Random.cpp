#include "engine/platform/Random.h"

#include <random>

namespace eng {

namespace {

struct DefaultSource {
    std::mt19937_64 engine{std::random_device{}()};
    std::function<double()> custom;
};

DefaultSource& source() {
    static DefaultSource s;
    return s;
}

}  // namespace

double uniform() {
    auto& s = source();
    if (s.custom) {
        return s.custom();
    }
    // 53 random bits give every double in [0, 1) on a 2^-53 grid, never 1.
    return double(s.engine() >> 11) * 0x1.0p-53;
}

void setUniformSource(std::function<double()> fn) {
    source().custom = std::move(fn);
}

void seedUniform(uint64_t seed) {
    source().engine.seed(seed);
}

}  // namespace eng
