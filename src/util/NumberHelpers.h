#pragma once

#include <cstdint>
#include <optional>

// value rounded to 1 / factor (two decimals by default), half-way cases going up. The scaled
// value is kept as a 32-bit integer, as every caller expects; it saturates instead of
// overflowing. A factor of zero or less leaves the value unchanged.
double aproximate(double value, int32_t factor = 100);

// The lower bound is tested first, so a lower bound above the upper one wins.
double clamp(double value, std::optional<double> lower = std::nullopt,
             std::optional<double> upper = std::nullopt);
