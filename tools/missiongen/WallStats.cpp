/*
 * Measures a wall and finds the items nothing holds up, by flood fills over neighbouring cells.
 * The same walk answers two questions: started at top-row items and iron it marks what hangs, and
 * held to one crystal code it collects a colour group. measureWall counts the contents in one
 * pass, then clears a copy group by group to count throws, so the caller's cells stay unchanged.
 */
#include "missiongen/WallStats.h"

#include <cstdlib>
#include <set>

namespace missiongen {

namespace {

bool inWall(const Cells& cells, int id) {
    return id >= 0 && id < static_cast<int>(cells.size());
}

// Depth-first walk over neighbours; `accept` decides which items join.
template <typename Accept>
void flood(const Cells& cells, int start, std::vector<bool>& seen, std::vector<int>& out,
           Accept accept) {
    // The start joins without a test, so callers must pass an id inside the wall. Marking a cell
    // when it is pushed, not when popped, keeps it from entering the stack twice.
    std::vector<int> stack{start};
    seen[start] = true;
    while (!stack.empty()) {
        int id = stack.back();
        stack.pop_back();
        out.push_back(id);
        for (int n : grid::neighbourIds(id)) {
            if (inWall(cells, n) && !seen[n] && cells[n] != EMPTY && accept(n)) {
                seen[n] = true;
                stack.push_back(n);
            }
        }
    }
}

std::vector<bool> hangingMask(const Cells& cells) {
    std::vector<bool> seen(cells.size(), false);
    std::vector<int> reached;
    auto any = [](int) { return true; };
    for (int id = 0; id < static_cast<int>(cells.size()); ++id) {
        // Iron holds itself and whatever connects to it, even with no link to the top row.
        bool anchor = id < grid::WIDE_ROW || cells[id] == IRON;
        if (anchor && cells[id] != EMPTY && !seen[id]) {
            flood(cells, id, seen, reached, any);
        }
    }
    return seen;
}

void dropFloating(Cells& cells) {
    // A pattern shorter than the top row has only anchored cells, so nothing can fall.
    if (cells.size() < static_cast<size_t>(grid::WIDE_ROW)) {
        return;
    }
    std::vector<bool> hanging = hangingMask(cells);
    for (size_t id = 0; id < cells.size(); ++id) {
        if (!hanging[id] && cells[id] != IRON) {
            cells[id] = EMPTY;
        }
    }
}

// The lowest crystal, nearest the middle on its row: what a pupil standing below reaches first.
int lowestCrystal(const Cells& cells) {
    int best = -1;
    int bestRow = -1;
    int bestDistance = 0;
    for (int id = 0; id < static_cast<int>(cells.size()); ++id) {
        if (!isCrystal(cells[id])) {
            continue;
        }
        int row = grid::rowOf(id);
        int distance = std::abs(grid::centreX(row, grid::colOf(id)) - 160);
        // The strict comparison keeps the lower id when two crystals are equally near the middle.
        if (row > bestRow || (row == bestRow && distance < bestDistance)) {
            best = id;
            bestRow = row;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace

std::vector<int> sameColourGroup(const Cells& cells, int id) {
    std::vector<bool> seen(cells.size(), false);
    std::vector<int> group;
    int code = cells[id];
    flood(cells, id, seen, group, [&](int n) { return cells[n] == code; });
    return group;
}

std::vector<int> floatingItems(const Cells& cells) {
    std::vector<int> floating;
    if (cells.size() < static_cast<size_t>(grid::WIDE_ROW)) {
        return floating;
    }
    std::vector<bool> hanging = hangingMask(cells);
    for (int id = 0; id < static_cast<int>(cells.size()); ++id) {
        if (cells[id] != EMPTY && !hanging[id]) {
            floating.push_back(id);
        }
    }
    return floating;
}

WallStats measureWall(const Cells& cells) {
    WallStats stats;
    stats.cells = static_cast<int>(cells.size());
    std::set<int> colours;
    std::vector<bool> grouped(cells.size(), false);
    for (int id = 0; id < stats.cells; ++id) {
        int code = cells[id];
        if (code != EMPTY) {
            stats.rows = grid::rowOf(id) + 1;
        }
        if (code == ROCK) {
            ++stats.rocks;
        } else if (code == IRON) {
            ++stats.irons;
        } else if (isBomb(code)) {
            ++stats.bombs;
        } else if (isCrystal(code)) {
            ++stats.crystals;
            colours.insert(code);
            // The mask lasts for the whole pass, so a group counts once, at its first crystal:
            // four connected crystals of one code add 4 to crystals and 1 to groups.
            if (!grouped[id]) {
                std::vector<int> group;
                flood(cells, id, grouped, group, [&](int n) { return cells[n] == code; });
                ++stats.groups;
            }
        }
    }
    stats.colours = static_cast<int>(colours.size());

    Cells wall = cells;
    // Each round empties at least the target, so the loop ends; rocks, iron and bombs left over
    // cost no throw. A group that hangs only from the one being shattered drops in the same round:
    // two groups, one throw.
    for (int target = lowestCrystal(wall); target >= 0; target = lowestCrystal(wall)) {
        for (int id : sameColourGroup(wall, target)) {
            wall[id] = EMPTY;
        }
        dropFloating(wall);
        ++stats.bottomUpThrows;
    }
    return stats;
}

}  // namespace missiongen
