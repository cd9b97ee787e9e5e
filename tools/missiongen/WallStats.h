#pragma once

#include "missiongen/Grid.h"

namespace missiongen {

// What the limits and stars are worked out from: a count of a wall's contents, its same-colour
// groups, and an estimate of the throws a pupil who always answers right needs.
struct WallStats {
    int cells = 0;     // length of the pattern
    int rows = 0;      // rows that hold at least one item, counted from the top
    int crystals = 0;  // codes 1..7
    int colours = 0;   // distinct crystal codes
    int groups = 0;    // same-colour connected groups: an upper bound of right throws needed
    int rocks = 0;
    int irons = 0;
    int bombs = 0;
    // Throws of a pupil who clears the wall from the bottom up, each throw shattering the group
    // of the lowest crystal and letting fall what no longer hangs. Never more than `groups`.
    int bottomUpThrows = 0;
};

WallStats measureWall(const Cells& cells);

// Ids of the items that hang neither from the top row nor from an iron block: at the first
// shatter they would all fall. A well-made wall has none.
std::vector<int> floatingItems(const Cells& cells);

// The same-colour group of the crystal at id (the cells a right hit on it shatters).
std::vector<int> sameColourGroup(const Cells& cells, int id);

}  // namespace missiongen
