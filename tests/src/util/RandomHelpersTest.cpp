/*
 * Pins down how a uniform fraction becomes an integer, a list element or a set of elements. Exact
 * cases install a scripted source, so a chosen fraction leads to a known result; the statistical
 * ones seed the default source to stay repeatable. The expected values follow index = floor(r *
 * 0.99 * count), with the result min + index * step, so long ranges do not reach their maximum.
 */
#include "util/RandomHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "engine/platform/Random.h"
#include "src/util/ScriptedUniform.h"

namespace {

// The largest double below 1, the highest fraction a source over [0, 1) can give.
const double ALMOST_ONE = std::nextafter(1.0, 0.0);

struct DrawCase {
    int32_t min, max, step;
    double r;
    int32_t expected;
};

class RandomIntDraw : public ::testing::TestWithParam<DrawCase> {};

TEST_P(RandomIntDraw, GivesTheIndexOfTheScaledFraction) {
    // The script has one value, so the draw gets exactly the fraction of the case; the source is
    // put back when the test body ends.
    const DrawCase& c = GetParam();
    ScriptedUniform source({c.r});
    EXPECT_EQ(randomInt(c.min, c.max, c.step), c.expected);
}

// For 1 to 100 the count is 100, the scaled top lies just under 99, the index is 98 and the result
// 99. For 2 to 100 the count is 99, the top is about 98.01, the index is 98 and the result 100.
// With steps, 5 to 95 by 10 has 10 values, so 0.5 * 9.9 = 4.95 gives index 4 and 45.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, RandomIntDraw,
    ::testing::Values(
        // count 2: index 1 only from r = 1 / 1.98 = 0.505050... on.
        DrawCase{0, 1, 1, 0.50505, 0}, DrawCase{0, 1, 1, 0.50506, 1},
        DrawCase{0, 1, 1, ALMOST_ONE, 1},
        // 1 to 100 tops out at 99; 2 to 100 reaches 100 at the very top.
        DrawCase{1, 100, 1, ALMOST_ONE, 99}, DrawCase{2, 100, 1, ALMOST_ONE, 100},
        DrawCase{2, 100, 1, 0.9898, 99}, DrawCase{1, 1000, 1, ALMOST_ONE, 990},
        DrawCase{100, 999, 1, ALMOST_ONE, 990}, DrawCase{1, 100, 1, 0.0, 1},
        // Steps.
        DrawCase{0, 59, 15, ALMOST_ONE, 45}, DrawCase{5, 95, 10, ALMOST_ONE, 95},
        DrawCase{5, 95, 10, 0.90909, 85}, DrawCase{5, 95, 10, 0.90910, 95},
        DrawCase{5, 95, 10, 0.5, 50 - 5},
        // Reversed by less than a step, a bad step: min.
        DrawCase{11, 10, 1, ALMOST_ONE, 11}, DrawCase{100, 50, 100, ALMOST_ONE, 100},
        DrawCase{100, 50, 100, 0.0, 100}, DrawCase{3, 9, 0, 0.7, 3}, DrawCase{3, 9, -2, 0.7, 3},
        // A source straying outside [0, 1) stays inside the range.
        DrawCase{0, 9, 1, 1.0, 9}, DrawCase{0, 9, 1, -0.5, 0}));

TEST(RandomInt, CountTwoSplitsFiftyPointFiveToFortyNinePointFive) {
    constexpr int N = 100000;
    std::vector<double> grid;
    for (int k = 0; k < N; ++k) {
        // Midpoints of N equal slices cover [0, 1) evenly, so the count of zeros measures the
        // share directly, without random noise.
        grid.push_back((k + 0.5) / N);
    }
    ScriptedUniform source(grid);
    int zeros = 0;
    for (int k = 0; k < N; ++k) {
        zeros += randomInt(0, 1) == 0 ? 1 : 0;
    }
    EXPECT_NEAR(zeros, N / 1.98, 1.0);  // 50505 of 100000
}

TEST(RandomInt, SteppedRangesOnlyYieldTheirSteps) {
    eng::seedUniform(7);
    std::set<int32_t> quarters, tens;
    // With 2000 draws each step should turn up, so the sets prove both that no other value occurs
    // and that none is left out.
    for (int i = 0; i < 2000; ++i) {
        quarters.insert(randomInt(0, 59, 15));
        tens.insert(randomInt(5, 95, 10));
    }
    EXPECT_EQ(quarters, (std::set<int32_t>{0, 15, 30, 45}));
    EXPECT_EQ(tens, (std::set<int32_t>{5, 15, 25, 35, 45, 55, 65, 75, 85, 95}));
}

TEST(RandomElement, EmptyListGivesNothingAndOthersFollowRandomInt) {
    const std::vector<int> empty;
    EXPECT_FALSE(randomElement(empty).has_value());
    const std::vector<int> list{10, 20, 30};
    // One fraction for each of the three calls below, in order.
    ScriptedUniform source({0.0, 0.5, ALMOST_ONE});
    EXPECT_EQ(*randomElement(list), 10);
    EXPECT_EQ(*randomElement(list), 20);  // floor(0.5 * 2.97) = 1
    EXPECT_EQ(*randomElement(list), 30);
}

TEST(RandomElements, DrawsDistinctElementsOrKeepsTheWholeListInOrder) {
    const std::vector<int> digits{1, 2, 3, 4, 5, 6, 7, 8, 9};
    eng::seedUniform(11);
    for (int i = 0; i < 200; ++i) {
        const std::vector<int> three = randomElements(digits, 3);
        ASSERT_EQ(three.size(), 3u);
        // Putting the picks in a set drops duplicates, so a size of 3 means that all three differ.
        EXPECT_EQ(std::set<int>(three.begin(), three.end()).size(), 3u);
    }
    const std::vector<int> exact{7, 3, 5};
    // A request for the full size or more returns the list in its own order, with no shuffling.
    EXPECT_EQ(randomElements(exact, 3), exact);
    EXPECT_EQ(randomElements(exact, 5), exact);
    EXPECT_TRUE(randomElements(exact, 0).empty());
}

TEST(RandomElements, AskingForMoreThanTheDistinctValuesEnds) {
    const std::vector<int> repeats{4, 4, 4, 9};
    eng::seedUniform(3);
    // Only two distinct values exist for three picks, so a search for a third must give up. The
    // check looks at which values came back, not at how many.
    const std::vector<int> picked = randomElements(repeats, 3);
    EXPECT_EQ(std::set<int>(picked.begin(), picked.end()), (std::set<int>{4, 9}));
}

}  // namespace
