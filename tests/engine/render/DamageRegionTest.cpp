/*
 * Adds rectangles to a DamageRegion and checks which ones it keeps: whole-pixel, merged where that
 * pays, and a single box once there are too many.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/DamageRegion.h"

using namespace eng;

namespace {

struct Case {
    std::string name;
    std::vector<Rect> added;
    std::vector<Rect> expected;  // in any order
};

// Rectangles are x, y, width, height. In the fractions case x runs from 1.5 to 4.5 and widens to 1
// to 5, so the width becomes 4.
TEST(DamageRegion, MergesWhatOverlapsTouchesOrCostsNoMoreAsOne) {
    const std::vector<Case> cases = {
        {"nothing", {}, {}},
        {"an empty rectangle", {{5, 5, 0, 3}}, {}},
        {"fractions widen to whole pixels", {{1.5f, 2.25f, 3, 1}}, {{1, 2, 4, 2}}},
        {"overlapping", {{0, 0, 10, 10}, {5, 5, 10, 10}}, {{0, 0, 15, 15}}},
        {"touching", {{0, 0, 10, 10}, {10, 0, 10, 10}}, {{0, 0, 20, 10}}},
        {"far apart", {{0, 0, 10, 10}, {50, 50, 10, 10}}, {{0, 0, 10, 10}, {50, 50, 10, 10}}},
        {"a third that joins the two",
         {{0, 0, 10, 10}, {30, 0, 10, 10}, {5, 0, 30, 5}},
         {{0, 0, 40, 10}}},
        {"rows of one strip", {{0, 10, 100, 4}, {0, 12, 100, 4}}, {{0, 10, 100, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DamageRegion region;
        for (const Rect& r : c.added)
            region.add(r);
        // With equal counts, finding every expected rectangle leaves no room for an extra one.
        ASSERT_EQ(region.rects().size(), c.expected.size());
        for (const Rect& want : c.expected)
            EXPECT_NE(std::find(region.rects().begin(), region.rects().end(), want),
                      region.rects().end());
    }
}

TEST(DamageRegion, ManySmallRectanglesBecomeTheirBoundingBox) {
    DamageRegion region;
    // One more than the limit, set diagonally with gaps so that they do not touch; the last starts
    // at MAX_RECTS * 20 and is 2 wide.
    for (size_t i = 0; i <= DamageRegion::MAX_RECTS; ++i)
        region.add(Rect{float(i) * 20, float(i) * 20, 2, 2});
    ASSERT_EQ(region.rects().size(), 1u);
    const float end = float(DamageRegion::MAX_RECTS) * 20 + 2;
    EXPECT_EQ(region.rects()[0], (Rect{0, 0, end, end}));
    EXPECT_FLOAT_EQ(region.area(), end * end);
}

}  // namespace
