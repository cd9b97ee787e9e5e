#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "missiongen/Grid.h"

namespace missiongen {

// Outlines a wall can take. Every one hangs from the top row, so nothing falls at the first hit.
enum class Shape {
    BLOCK,        // the full rectangle
    PYRAMID,      // narrow at the ceiling, wide at the bottom
    FUNNEL,       // wide at the ceiling, narrow at the bottom
    DIAMOND,      // points at the ceiling and at the bottom
    HEART,        // two lobes at the ceiling, a point at the bottom
    ARCH,         // a rectangle with a round gate at the bottom
    HOURGLASS,    // wide, narrow waist, wide
    COMB,         // a top band with stalactites of different lengths
    WAVE,         // a top band with a wavy lower edge
    CROSS,        // a plus sign
    ZIGZAG,       // a band that snakes down
    TWIN_TOWERS,  // two towers joined by bridges
    WINDOWS,      // a rectangle with rows of window holes
    STAIRS,       // steps down to the left
};

// How the cells of a shape are coloured; `size` sets the band width or the blob count.
enum class Paint {
    HBANDS,    // horizontal stripes `size` rows high
    VBANDS,    // vertical stripes `size` units wide
    DIAGONAL,  // slanted stripes
    CHEVRON,   // V-shaped stripes
    RINGS,     // rings around the middle
    CHECKER,   // a checker of blocks `size` wide
    BLOBS,     // `size` patches around seeded points
    GLYPHS,    // a symbol of the topic drawn over stripes
};

struct WallSpec {
    int rows = 3;
    Shape shape = Shape::BLOCK;
    Paint paint = Paint::HBANDS;
    int size = 1;
    std::vector<int> palette;  // crystal codes, one per colour slot
    std::string glyphs;  // for Paint::GLYPHS: up to two of "0123456789+-x/%.:=IVX" ("d" is the
                         // division sign)
    int rocks = 0;
    int irons = 0;
    std::vector<int> bombs;  // bomb codes to place
    bool mirrored = false;
    uint64_t seed = 1;
};

// Lays out the wall. Throws std::logic_error when the design breaks a rule of a fair wall
// (no crystal, too many cells, an item that hangs from nothing, an obstacle that found no place).
Cells buildWall(const WallSpec& spec);

}  // namespace missiongen
