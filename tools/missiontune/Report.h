#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "missiontune/PlayBench.h"

namespace missiontune {

// The plays of one bot on one mission at one difficulty, summed up for the report.
struct Summary {
    int32_t plays = 0;
    int32_t wins = 0;
    int32_t stuck = 0;
    // Throws (throw-limited) or seconds (timed) used, over won plays: median and largest.
    int32_t usedMedian = 0;
    int32_t usedMax = 0;
    // Final scores of all plays (lost plays score what they shattered, without bonus).
    double scoreP10 = 0, scoreP50 = 0, scoreP90 = 0;
    // Share of plays winning with at least one, two and three stars.
    double stars1 = 0, stars2 = 0, stars3 = 0;
};

Summary summarise(const std::vector<PlayResult>& plays);

// "12.5" style percentage of a share.
std::string percent(double share);

}  // namespace missiontune
