/*
 * Converts between cell ids and rows and columns of the staggered wall by arithmetic alone.
 * Everything rests on a pair of rows holding 15 ids.
 */
#include "missiongen/Grid.h"

namespace missiongen::grid {

int cellCount(int rows) {
    return rows / 2 * PAIR + (rows % 2) * WIDE_ROW;
}

int rowOf(int id) {
    int pair = id / PAIR;
    // Id 23 is in pair 1 with offset 8, so it opens row 3.
    return 2 * pair + (id - pair * PAIR >= WIDE_ROW ? 1 : 0);
}

int colOf(int id) {
    int offset = id - id / PAIR * PAIR;
    return offset < WIDE_ROW ? offset : offset - WIDE_ROW;
}

int rowWidth(int row) {
    return row % 2 == 0 ? WIDE_ROW : WIDE_ROW - 1;
}

int idOf(int row, int col) {
    return row / 2 * PAIR + (row % 2) * WIDE_ROW + col;
}

int centreX(int row, int col) {
    return row % 2 == 0 ? col * 40 + 20 : col * 40 + 40;
}

int centreY(int row) {
    return row * 20 + 10;
}

// Cell 8 opens row 1 and gets 0, 1, -1, 9, 15, 16. Downwards there is no last row.
std::array<int, 6> neighbourIds(int id) {
    int row = rowOf(id);
    int col = colOf(id);
    bool odd = row % 2 == 1;
    int width = rowWidth(row);
    return {
        row > 0 && (odd || col > 0) ? id - 8 : -1,
        row > 0 && (odd || col < 7) ? id - 7 : -1,
        col > 0 ? id - 1 : -1,
        col < width - 1 ? id + 1 : -1,
        odd || col > 0 ? id + 7 : -1,
        odd || col < 7 ? id + 8 : -1,
    };
}

int mirroredId(int id) {
    int row = rowOf(id);
    return idOf(row, rowWidth(row) - 1 - colOf(id));
}

}  // namespace missiongen::grid
