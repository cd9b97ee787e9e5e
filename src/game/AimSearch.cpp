/*
 * Tries a trial throw in each direction of a range, keeps those whose first contact includes the
 * target, and averages the two ends of the longest unbroken run. The kept angles live in one
 * member list that the next search overwrites, so a caller must copy what it wants to hold on to.
 */
#include "game/AimSearch.h"

#include <algorithm>
#include <cmath>

bool AimSearch::reaches(float angle, const Item& target) {
    const std::vector<Item*>& contact = _probe.firstContact(angle);
    return std::find(contact.begin(), contact.end(), &target) != contact.end();
}

const std::vector<float>& AimSearch::anglesReaching(const Item& target, float from, float to,
                                                    float step) {
    _angles.clear();
    if (step <= 0) {
        return _angles;
    }
    // Both ends count: from 0 to 1 in steps of 0.25 gives 5 directions. With to below from the
    // count is 0 or less and nothing is thrown.
    const int count = int(std::floor((to - from) / step)) + 1;
    for (int i = 0; i < count; ++i) {
        const float angle = from + step * float(i);
        if (reaches(angle, target)) {
            _angles.push_back(angle);
        }
    }
    return _angles;
}

std::optional<float> AimSearch::steadyAngle(const Item& target, float from, float to, float step) {
    return widestRunMiddle(anglesReaching(target, from, to, step), step);
}

std::optional<float> AimSearch::widestRunMiddle(const std::vector<float>& angles, float step) {
    if (angles.empty()) {
        return std::nullopt;
    }
    size_t bestStart = 0, bestLength = 0;
    for (size_t start = 0; start < angles.size();) {
        size_t end = start + 1;
        // Neighbours lie one step apart and a missed direction leaves two, so 1.5 steps separates
        // the cases despite float rounding.
        while (end < angles.size() && angles[end] - angles[end - 1] < step * 1.5f) {
            ++end;
        }
        // Of equally long runs the first one wins.
        if (end - start > bestLength) {
            bestStart = start;
            bestLength = end - start;
        }
        start = end;
    }
    return (angles[bestStart] + angles[bestStart + bestLength - 1]) / 2;
}
