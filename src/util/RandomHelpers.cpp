#include "util/RandomHelpers.h"

#include <cmath>

#include "engine/platform/Random.h"

namespace {

// randomInt's rule over a given stream.
int32_t drawInt(double (*uniform)(), int32_t min, int32_t max, int32_t step) {
    // A step of zero or less would divide by zero or walk away from the range: give min.
    if (step <= 0) {
        return min;
    }
    const double count = std::floor((double(max) - double(min)) / double(step)) + 1.0;
    // Ranges reversed by less than one step have no value but min; callers rely on that.
    if (count <= 0.0) {
        return min;
    }
    // A scripted source might stray outside [0, 1); keep the index inside the range anyway.
    const double r = std::clamp(uniform(), 0.0, 1.0);
    const double index = std::min(std::floor(r * 0.99 * count), count - 1.0);
    return static_cast<int32_t>(int64_t(min) + int64_t(index) * int64_t(step));
}

}  // namespace

int32_t randomInt(int32_t min, int32_t max, int32_t step) {
    return drawInt(eng::uniform, min, max, step);
}

int32_t randomIndex(std::size_t length) {
    if (length == 0) {
        return -1;
    }
    return randomInt(0, static_cast<int32_t>(length - 1));
}

int32_t randomEffectIndex(std::size_t length) {
    if (length == 0) {
        return -1;
    }
    return drawInt(eng::effectUniform, 0, static_cast<int32_t>(length - 1), 1);
}
