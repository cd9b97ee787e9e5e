/*
 * Looks up star thresholds by topic and mission in a map built once, on the first call, from the
 * included rows.
 */
#include "missiongen/TunedStars.h"

#include <map>
#include <utility>

namespace missiongen {

namespace {

using Key = std::pair<int, int>;

const std::map<Key, std::array<int, 3>>& table() {
    static const std::map<Key, std::array<int, 3>> TABLE = {
#include "missiongen/TunedStars.inc"
    };
    return TABLE;
}

}  // namespace

std::optional<std::array<int, 3>> tunedStars(int topic, int mission) {
    auto found = table().find({topic, mission});
    if (found == table().end()) {
        return std::nullopt;
    }
    return found->second;
}

// With 20 crystals, {1000, 1100, 1200} just fits, while a first star of 1001 does not.
bool starsFit(const std::array<int, 3>& stars, int crystals) {
    return stars[0] > 0 && stars[0] <= 50 * crystals && stars[1] - stars[0] >= 100 &&
           stars[2] - stars[1] >= 100;
}

}  // namespace missiongen
