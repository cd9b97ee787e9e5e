#pragma once

#include <array>

#include "missiongen/WallStats.h"

namespace missiongen {

enum class LimitKind { BUBBLES, SECONDS };

// Per-difficulty limits (easy, medium, genius) and the three star thresholds of one mission.
struct Limits {
    LimitKind kind = LimitKind::BUBBLES;
    std::array<int, 3> limit{};
    std::array<int, 3> stars{};
};

// The rule, with the scoring of the game: 100 points per item shattered or fallen, 50 per
// second or throw left at a win.
namespace rule {

// Throws allowed per difficulty, from the wall's same-colour groups (each right throw clears at
// least one whole group; a throw may go astray): easy 2 G + 3, medium ceil(1.5 G) + 2, genius
// ceil(1.25 G) + 2.
int throwBudget(int groups, int difficulty);
// A pupil's seconds per throw (thinking and the throw's animations) assumed for each
// difficulty's time limit: 12, 10, 8; the bots show 5 to 8 for quick to slow thinkers.
int paceSeconds(int difficulty);
// Seconds added to every time limit for the wall settling and the last animation.
constexpr int TIME_OVERHEAD = 10;
// Seconds a pupil of the star references spends beyond their throws.
constexpr int PLAY_OVERHEAD = 5;

}  // namespace rule

Limits deriveLimits(const WallStats& stats, LimitKind kind);

// The score of a pupil who wins with `throws` throws taking `pace` seconds each, on the given
// difficulty (1 easy .. 3 genius), with the crystal points counted low (bombs made by streaks
// may be left standing).
int referenceScore(const WallStats& stats, const Limits& limits, int difficulty, int throws,
                   int pace);

}  // namespace missiongen
