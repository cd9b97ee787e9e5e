/*
 * Condenses the plays of one bot into the figures of a report cell: summarise sorts what the plays
 * used and scored and reads ranks from the sorted lists.
 */
#include "missiontune/Report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace missiontune {

namespace {

// The value at fraction q of the sorted values (nearest rank).
double quantile(const std::vector<double>& sorted, double q) {
    if (sorted.empty()) {
        return 0;
    }
    // Ranks count from 1: 0.5 of 5 values is 2.5, rounded up to rank 3, index 2. The clamp keeps q
    // = 0 on the first value.
    const size_t rank = size_t(std::ceil(q * double(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

Summary summarise(const std::vector<PlayResult>& plays) {
    Summary s;
    std::vector<double> used, scores;
    int32_t one = 0, two = 0, three = 0;
    for (const PlayResult& p : plays) {
        ++s.plays;
        s.stuck += p.stuck ? 1 : 0;
        scores.push_back(p.score);
        if (p.won) {
            ++s.wins;
            used.push_back(p.timed ? p.seconds : p.throws);
        }
        // Stars are kept only for a win (the rules model still counts them on a loss).
        const int32_t stars = p.won ? p.stars : 0;
        // The counts are cumulative: a win with two stars adds to one and two, so stars1 is never
        // below stars2.
        one += stars >= 1 ? 1 : 0;
        two += stars >= 2 ? 1 : 0;
        three += stars >= 3 ? 1 : 0;
    }
    std::sort(used.begin(), used.end());
    std::sort(scores.begin(), scores.end());
    s.usedMedian = int32_t(quantile(used, 0.5));
    s.usedMax = used.empty() ? 0 : int32_t(used.back());
    s.scoreP10 = quantile(scores, 0.1);
    s.scoreP50 = quantile(scores, 0.5);
    s.scoreP90 = quantile(scores, 0.9);
    // Without plays the shares stay 0 instead of dividing by zero.
    if (s.plays > 0) {
        s.stars1 = double(one) / s.plays;
        s.stars2 = double(two) / s.plays;
        s.stars3 = double(three) / s.plays;
    }
    return s;
}

std::string percent(double share) {
    char text[16];
    std::snprintf(text, sizeof text, "%.0f", share * 100);
    return text;
}

}  // namespace missiontune
