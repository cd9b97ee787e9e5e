#include "missiongen/Limits.h"

#include <algorithm>
#include <stdexcept>

namespace missiongen {

namespace rule {

int throwBudget(int groups, int difficulty) {
    switch (difficulty) {
        case 1:
            return 2 * groups + 3;
        case 2:
            return (3 * groups + 1) / 2 + 2;
        default:
            return (5 * groups + 3) / 4 + 2;
    }
}

int paceSeconds(int difficulty) {
    return 14 - 2 * difficulty;
}

}  // namespace rule

namespace {

int roundUpTo(int value, int step) {
    return (value + step - 1) / step * step;
}

// Star references, measured with the bots: an ace answers every question right and thinks
// 3 seconds, 5 seconds a throw with the animations; a good pupil needs a quarter more throws
// (at least two more) at 7 seconds a throw.
constexpr int ACE_PACE = 5;
constexpr int GOOD_PACE = 7;
int goodThrows(int throws) {
    return throws + std::max(2, (throws + 3) / 4);
}

}  // namespace

int referenceScore(const WallStats& stats, const Limits& limits, int difficulty, int throws,
                   int pace) {
    // Every third right answer but the winning one turns a crystal into a bomb, which may be
    // left standing; those crystals are not counted.
    int conversions = std::max(0, throws - 1) / 3;
    int crystalPoints = 100 * (stats.crystals - conversions);
    int limit = limits.limit[difficulty - 1];
    int used = limits.kind == LimitKind::BUBBLES ? throws : throws * pace + rule::PLAY_OVERHEAD;
    return crystalPoints + 50 * (limit - used);
}

Limits deriveLimits(const WallStats& stats, LimitKind kind) {
    Limits limits;
    limits.kind = kind;
    for (int difficulty = 1; difficulty <= 3; ++difficulty) {
        int throws = rule::throwBudget(stats.groups, difficulty);
        limits.limit[difficulty - 1] =
            kind == LimitKind::BUBBLES
                ? throws
                : roundUpTo(throws * rule::paceSeconds(difficulty) + rule::TIME_OVERHEAD, 5);
    }

    int needed = stats.bottomUpThrows;
    // Three stars: just below what an ace scores on genius.
    int three = referenceScore(stats, limits, 3, needed, ACE_PACE) - 50;
    // Two stars: just below what a good pupil would score against the genius limit; on medium
    // and easy the larger limit leaves such a pupil more points.
    int two =
        std::min(referenceScore(stats, limits, 3, goodThrows(needed), GOOD_PACE) - 50, three - 100);
    // One star: any win, which keeps nearly all crystal points; half of them is the bar.
    int one = std::min(50 * stats.crystals, two - 100);
    if (one <= 0) {
        throw std::logic_error("star thresholds do not ascend above 0");
    }
    limits.stars = {one, two, three};
    return limits;
}

}  // namespace missiongen
