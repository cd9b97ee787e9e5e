#pragma once

#include <array>
#include <optional>

namespace missiongen {

// Star thresholds set from the bots' plays (tools/missiontune --stars-out writes the table,
// TunedStars.inc, from its report): for a topic's mission (1-based), when the table has them.
std::optional<std::array<int, 3>> tunedStars(int topic, int mission);

// Whether thresholds can stand for a wall with that many crystals: ascending at least 100
// apart, and one star no higher than half the crystal points (any win keeps nearly all of
// them, so every win earns a star).
bool starsFit(const std::array<int, 3>& stars, int crystals);

}  // namespace missiongen
