/*
 * Checks number rounding, clamping, time formatting, text replacement and number-to-text
 * conversion, mostly through tables of inputs and expected results. Each loop streams the input
 * into the failure message where the row would otherwise be hard to find. The doubles are compared
 * exactly, so a rounded result has to be the very double that the literal names.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "util/NumberHelpers.h"
#include "util/NumberText.h"
#include "util/TextHelpers.h"

namespace {

TEST(Aproximate, RoundsHalfUpToTheFactor) {
    struct Case {
        double value;
        int32_t factor;
        double expected;
    };
    // Halves go towards positive infinity, so -12.5 becomes -12 and -2.5 becomes -2. The value
    // just below 0.5 must give 0, although adding 0.5 to it in doubles yields 1. Factor 0 returns
    // the value as it is, and a huge value ends at the int32 maximum.
    const Case cases[] = {
        {0.1 * 3, 100, 0.3},
        {2.0 / 3.0, 1000, 0.667},
        {0.125, 100, 0.13},
        {58.0 / 100 * 100, 10, 58},
        {-0.125, 100, -0.12},
        {-2.5, 1, -2},
        {0.49999999999999994, 1, 0},
        {46 * 0.1, 100, 4.6},
        {1.005, 100, 1},
        {12345.678, 10000, 12345.678},
        {7, 0, 7},
        {1e300, 1, double(std::numeric_limits<int32_t>::max())},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(aproximate(c.value, c.factor), c.expected) << c.value << " / " << c.factor;
    }
}

TEST(Clamp, TestsTheLowerBoundFirst) {
    EXPECT_EQ(clamp(-3, 0), 0);
    EXPECT_EQ(clamp(12, 0, 10), 10);
    EXPECT_EQ(clamp(5), 5);
    EXPECT_EQ(clamp(5, std::nullopt, 4), 4);
    // With the bounds crossed, 5 is below 8, so the lower bound wins and the upper bound 2 is not
    // applied.
    EXPECT_EQ(clamp(5, 8, 2), 8);
}

TEST(MinutesSeconds, FormatsAllFlagCombinations) {
    struct Case {
        int32_t seconds;
        bool zeroMinutes, pad;
        const char* expected;
    };
    // Once there are minutes, the seconds have two digits whatever the flags say: 65 gives "1:05".
    // The pad flag matters for the minutes and for times under a minute, and a negative time shows
    // as "0".
    const Case cases[] = {
        {5, true, true, "00:05"},   {5, true, false, "0:5"},      {5, false, true, "05"},
        {5, false, false, "5"},     {125, false, true, "02:05"},  {45, false, false, "45"},
        {65, false, false, "1:05"}, {600, false, false, "10:00"}, {60, false, false, "1:00"},
        {59, true, true, "00:59"},  {600, true, true, "10:00"},   {-4, false, false, "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(minutesSeconds(c.seconds, c.zeroMinutes, c.pad), c.expected) << c.seconds;
    }
}

TEST(ReplaceAll, ReplacesEveryOccurrenceIncludingFormedOnes) {
    struct Case {
        const char *text, *search, *replacement, *expected;
    };
    // In "aaab" the text shrinks step by step, aab, ab, b, because the search looks again at what
    // a replacement has formed.
    const Case cases[] = {
        {"one two three", " ", "_", "one_two_three"},
        {"aaab", "ab", "b", "b"},  // each replacement forms a new occurrence
        {"a  b", "  ", " ", "a b"},
        {"none here", "x", "y", "none here"},
        {"abc", "", "z", "abc"},          // empty search: unchanged
        {"a-b-c", "-", "--", "a--b--c"},  // self-feeding replacement: one pass
        {"", "a", "b", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(replaceAll(c.text, c.search, c.replacement), c.expected) << c.text;
    }
}

TEST(NumberText, WritesTheShortestPlainDecimal) {
    struct Case {
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {100, "100"},   {0.1 * 3, "0.30000000000000004"}, {45.67, "45.67"},    {-0.0, "0"},
        {-2.5, "-2.5"}, {1e21, "1000000000000000000000"}, {1e-7, "0.0000001"}, {1980, "1980"},
        {0.01, "0.01"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(numberText(c.value), c.expected);
    }
    EXPECT_EQ(roundedText(0.1 * 3), "0.3");
    EXPECT_EQ(roundedText(46 * 0.1), "4.6");
    // The sign must vanish with the digits: -0.001 rounds to zero and reads "0", not "-0".
    EXPECT_EQ(roundedText(-0.001), "0");
    EXPECT_EQ(roundedText(2.0 / 3.0, 1000), "0.667");
    std::string out = "x = ";
    appendRounded(out, 0.7 * 3);
    EXPECT_EQ(out, "x = 2.1");
}

}  // namespace
