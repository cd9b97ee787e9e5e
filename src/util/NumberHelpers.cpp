#include "util/NumberHelpers.h"

#include <cmath>
#include <limits>

double aproximate(double value, int32_t factor) {
    if (factor <= 0 || !std::isfinite(value)) {
        return value;
    }
    const double scaled = value * factor;
    // x - floor(x) is exact, so the half-way test does not suffer the classic
    // floor(x + 0.5) error just below one half.
    double rounded = std::floor(scaled);
    if (scaled - rounded >= 0.5) {
        rounded += 1.0;
    }
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    const auto whole = static_cast<int32_t>(std::fmin(std::fmax(rounded, lo), hi));
    return double(whole) / double(factor);
}

double clamp(double value, std::optional<double> lower, std::optional<double> upper) {
    if (lower && value < *lower) {
        return *lower;
    }
    if (upper && value > *upper) {
        return *upper;
    }
    return value;
}
