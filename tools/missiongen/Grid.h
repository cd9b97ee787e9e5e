#pragma once

#include <array>
#include <vector>

namespace missiongen {

// The staggered wall: rows of 8 cells (even rows) and 7 cells (odd rows) read row by row, so a
// pair of rows holds 15 cells. Coordinates are the game's field units: a cell is 40 wide and 20
// high, rows of 7 sit half a cell to the right.
namespace grid {

constexpr int WIDE_ROW = 8;
constexpr int PAIR = 2 * WIDE_ROW - 1;
constexpr int FIELD_WIDTH = 320;  // the width the cells cover (the play area is 321)
constexpr int MAX_CELLS = 240;    // 32 rows

int cellCount(int rows);
int rowOf(int id);
int colOf(int id);
int rowWidth(int row);
int idOf(int row, int col);
// Centre of a cell in field units (x 20..300, y 10, 30, ...).
int centreX(int row, int col);
int centreY(int row);

// The six neighbours in the game's order (upper left, upper right, left, right, lower left,
// lower right); -1 where the grid has no such cell. Lower ids may lie beyond a pattern.
std::array<int, 6> neighbourIds(int id);

// The same cell seen in a mirror: the staggered grid is symmetric about x = 160.
int mirroredId(int id);

}  // namespace grid

// A wall of cell codes as stored in a missions file.
using Cells = std::vector<int>;

enum Code : int {
    EMPTY = 0,
    ROCK = -1,
    IRON = -2,
    BOMB_BLAST = 100,
    BOMB_COLUMN = 200,
    BOMB_ROW = 300,
};

constexpr bool isCrystal(int code) {
    return code >= 1 && code <= 7;
}
constexpr bool isBomb(int code) {
    return code == BOMB_BLAST || code == BOMB_COLUMN || code == BOMB_ROW;
}
constexpr bool isValidCode(int code) {
    return code == EMPTY || code == ROCK || code == IRON || isCrystal(code) || isBomb(code);
}

}  // namespace missiongen
