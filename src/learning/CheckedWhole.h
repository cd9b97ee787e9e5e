#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

#include "subgameslogic/ValueData.h"

namespace learning {

// Whole-number sums for the worked lines, which also read numbers back from the facts record:
// any number a record can hold (NaN, infinities, 1e300, 9.22e18) must give a line or no line,
// never undefined behaviour, a division by zero or an endless loop.
namespace checked {

// The largest size of a number a worked line works with; the game's own numbers stay below
// 10,000,000. With both factors within it a product of two fits 64 bits.
inline constexpr double LIMIT = 1e9;

inline bool usable(double value) {
    return std::isfinite(value) && std::fabs(value) <= LIMIT;
}

// Every number of the record is usable.
inline bool usable(const ValueData& record) {
    for (double value : {record.v1, record.v2, record.v3, record.v4, record.v5, record.v6,
                         record.v7, record.endValue}) {
        if (!usable(value)) {
            return false;
        }
    }
    return true;
}

// The nearest whole number, held within ±LIMIT (0 for NaN), so sums of a few of them and
// products of two never leave 64 bits.
inline int64_t nearest(double value) {
    if (!std::isfinite(value)) {
        return std::isnan(value) ? 0 : value > 0 ? int64_t(LIMIT) : -int64_t(LIMIT);
    }
    return static_cast<int64_t>(std::llround(std::fmax(-LIMIT, std::fmin(LIMIT, value))));
}

inline std::optional<int64_t> times(int64_t a, int64_t b) {
    int64_t out = 0;
    if (__builtin_mul_overflow(a, b, &out)) {
        return std::nullopt;
    }
    return out;
}

inline std::optional<int64_t> plus(int64_t a, int64_t b) {
    int64_t out = 0;
    if (__builtin_add_overflow(a, b, &out)) {
        return std::nullopt;
    }
    return out;
}

// base to the power exponent (exponent 0 to 3), when it fits.
inline std::optional<int64_t> power(int64_t base, int exponent) {
    std::optional<int64_t> value = 1;
    for (int i = 0; i < exponent && value; ++i) {
        value = times(*value, base);
    }
    return value;
}

// The largest r ≥ 0 with r^exponent ≤ value (0 for values below 1), in a few steps.
inline int64_t wholeRoot(int64_t value, int exponent) {
    if (value < 1 || exponent < 1) {
        return 0;
    }
    auto root = static_cast<int64_t>(std::pow(double(value), 1.0 / exponent));
    // The real root can be off by one either way: step to the exact one.
    while (root > 0 && (!power(root, exponent) || *power(root, exponent) > value)) {
        --root;
    }
    while (power(root + 1, exponent) && *power(root + 1, exponent) <= value) {
        ++root;
    }
    return root;
}

}  // namespace checked
}  // namespace learning
