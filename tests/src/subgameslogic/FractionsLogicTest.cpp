/*
 * Checks two fraction generators: one asks for a part of a whole, such as 3/4 of 40, the other for
 * a simplest form. Random objectives are drawn thousands of times and the values seen are compared
 * with the exact expected sets, which catches both strays and gaps. Other tests start from a fixed
 * value and list the questions it gives, or compare answers and texts directly. The random source
 * is global, so the tests that set it clear it at the end.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/platform/Random.h"
#include "src/subgameslogic/GeneratorProbe.h"
#include "subgameslogic/FractionsLogic.h"
#include "subgameslogic/SimplifyFractionsLogic.h"

namespace {

using Texts = std::vector<std::string>;

class FractionsLogicTest : public ::testing::Test {
  protected:
    // A fixed seed makes the draws repeatable, so a set comparison can't fail by chance from one
    // run to the next.
    void SetUp() override { eng::seedUniform(7); }
    void TearDown() override { eng::setUniformSource({}); }

    // Numerators, denominators, wholes and results over many draws of one objective.
    struct Seen {
        std::set<double> numerators, denominators, wholes, results;
    };
    // The number of draws must be large enough for every possible value to turn up, since the
    // callers compare whole sets and one missing value fails the test.
    Seen draw(int32_t id, int32_t times = 3000) {
        Seen seen;
        for (int32_t i = 0; i < times; ++i) {
            const ValueData value = logic.answer(id);
            seen.numerators.insert(value.v1);
            seen.denominators.insert(value.v2);
            seen.wholes.insert(value.v3);
            seen.results.insert(value.endValue);
        }
        return seen;
    }
    // Includes both ends: steps(2, 20, 2) gives 2, 4, up to 20. Whole-number steps add up exactly
    // in a double, so the upper end isn't lost to rounding.
    static std::set<double> steps(double from, double to, double step) {
        std::set<double> values;
        for (double x = from; x <= to; x += step) {
            values.insert(x);
        }
        return values;
    }

    GeneratorProbe<FractionsLogic> logic;
};

TEST_F(FractionsLogicTest, ObjectivesDrawTheirFractionsAndNumbers) {
    const Seen halves = draw(1);
    EXPECT_EQ(halves.wholes, steps(2, 20, 2));
    EXPECT_EQ(halves.results, steps(1, 10, 1));

    // Wholes are multiples of 4, which keeps results whole: 40 / 4 = 10 at the bottom and 100 / 4
    // = 25 at the top.
    const Seen quarters = draw(4);
    EXPECT_EQ(quarters.wholes, steps(40, 100, 4));
    EXPECT_EQ(quarters.results, steps(10, 25, 1));

    // Never 1/10, 2/10 or 5/10 from the list.
    const Seen tenths = draw(7);
    EXPECT_EQ(tenths.numerators, (std::set<double>{3, 4, 6, 7, 8, 9}));
    EXPECT_EQ(tenths.wholes, steps(10, 90, 10));

    // Wholes here take every number from 1 to 20 whatever the denominator, so results need not be
    // whole, as in 1/3 of 7.
    const Seen unit = draw(12);
    EXPECT_EQ(unit.numerators, (std::set<double>{1}));
    EXPECT_EQ(unit.denominators, steps(2, 9, 1));
    EXPECT_EQ(unit.wholes, steps(1, 20, 1));
}

TEST_F(FractionsLogicTest, MultiPartWholesStopAtTwelveTimesTheDenominator) {
    std::set<double> quartersOf, tenthsOf;
    for (int32_t i = 0; i < 4000; ++i) {
        const ValueData value = logic.answer(8);
        EXPECT_EQ(value.endValue, value.v3 * value.v1 / value.v2);  // always whole
        if (value.v2 == 4) {
            EXPECT_EQ(value.v1, 3);
            quartersOf.insert(value.v3);
        }
        if (value.v2 == 10 && value.v1 == 3) {
            tenthsOf.insert(value.v3);
        }
    }
    // For quarters the limit is 12 * 4 = 48. Tenths would reach 120 by the same rule but end at
    // 100, so a second limit applies to them.
    EXPECT_EQ(quartersOf, steps(4, 48, 4));
    EXPECT_EQ(tenthsOf, steps(10, 100, 10));
}

TEST_F(FractionsLogicTest, QuestionsForAValue) {
    // The questions of all listed objectives are joined in order and compared with the expected
    // texts, so order and repeats count. In the third case 1/2 of 14 is 7; both objectives ask it,
    // hence the double entry, and 1/3 of 21 also gives 7. In the last case 1/2 of 40 is 20, above
    // the largest result of 10 for that objective.
    struct Case {
        std::vector<int32_t> objectives;
        ValueData value;
        Texts questions;
    };
    const std::vector<Case> cases = {
        // 2.33 is 1/3 of 7 and also 1/6 of 14.
        {{12}, record(1, 3, 7), {"1/3 of 7", "1/6 of 14"}},
        // A multi-part objective also asks unit fractions.
        {{7}, record(3, 10, 10), {"1/10 of 30", "3/10 of 10"}},
        {{1, 5},
         record(1, 2, 14),
         {"1/2 of 14", "1/2 of 14", "1/3 of 21", "1/4 of 28", "1/5 of 35"}},
        // The objective's minimum plays no part in the questions.
        {{2}, record(1, 2, 20), {"1/2 of 20"}},
        // A value too big for the objective gets nothing from it.
        {{1}, record(1, 2, 40), {}},
    };
    for (const Case& c : cases) {
        Texts texts;
        for (int32_t id : c.objectives) {
            for (const std::string& text : logic.questionTexts(id, c.value)) {
                texts.push_back(text);
            }
        }
        EXPECT_EQ(texts, c.questions) << c.value.v1 << "/" << c.value.v2 << " of " << c.value.v3;
    }
}

TEST_F(FractionsLogicTest, AnswerTestAndTexts) {
    const ValueData third = record(1, 3, 7);
    // Answers are compared in whole hundredths: 7 / 3 and 14 / 6 are both 2.333, giving 233, while
    // 10 / 4 gives 250 and doesn't match.
    EXPECT_EQ(FractionsLogic::hundredths(third), 233);
    EXPECT_EQ(FractionsLogic::hundredths(1, 6, 14), 233);
    EXPECT_TRUE(logic.testAnswer(record(1, 6, 14), third));
    EXPECT_FALSE(logic.testAnswer(record(1, 4, 10), third));
    // An empty record has a denominator of 0 and must match nothing.
    EXPECT_FALSE(logic.testAnswer(record(1, 3, 7), ValueData{}));

    // Results show at most two decimals and drop trailing zeros: 30, 2.33 and 6.3.
    EXPECT_EQ(logic.getCorrectAnswerText(record(3, 4, 40)), "3/4 of 40 = 30");
    EXPECT_EQ(logic.getCorrectAnswerText(record(1, 3, 7)), "1/3 of 7 = 2.33");
    EXPECT_EQ(logic.getCorrectAnswerText(record(7, 10, 9)), "7/10 of 9 = 6.3");

    // A source stuck at 0 makes each draw take its lowest choice. The display then holds the
    // result, 0.5, and not the question.
    eng::setUniformSource([] { return 0.0; });  // 1/2 of 1
    const ValueData shown = logic.answer(12);
    EXPECT_EQ(shown.display, "0.5");
    EXPECT_EQ(shown.endValue, 0.5);
}

TEST(SimplifyFractionsLogicTest, MultiplierLimits) {
    // The limit doesn't simply fall as the denominator grows: 8 allows 6 but 10 allows 10. The
    // largest denominators asked are 2 * 25 = 50, 10 * 10 = 100 and 100 * 10 = 1000.
    const std::vector<std::pair<int32_t, int32_t>> limits = {
        {2, 25}, {3, 17}, {4, 12}, {5, 10}, {6, 8}, {8, 6}, {10, 10}, {20, 5}, {100, 10}};
    for (const auto& [denominator, limit] : limits) {
        EXPECT_EQ(SimplifyFractionsLogic::multiplierLimit(denominator), limit) << denominator;
    }
}

TEST(SimplifyFractionsLogicTest, QuestionsAnswersAndTexts) {
    GeneratorProbe<SimplifyFractionsLogic> logic;
    ValueData threeHundredths = record(3, 100);
    const Texts texts = logic.questionTexts(2, threeHundredths);
    // Multipliers start at 2, since 1 would show the answer itself. For 3/100 they run from 2 to
    // 10, which makes nine questions; for 1/2 they run from 2 to 25, which makes 24.
    ASSERT_EQ(texts.size(), 9u);
    EXPECT_EQ(texts.front(), "shoot 6/200 in its simplest form");
    EXPECT_EQ(texts.back(), "shoot 30/1000 in its simplest form");
    const Texts halves = logic.questionTexts(1, record(1, 2));
    ASSERT_EQ(halves.size(), 24u);
    EXPECT_EQ(halves.back(), "shoot 25/50 in its simplest form");

    // The simplest form sits in v1 and v2 and the fraction to simplify in v3 and v4, here 6/8.
    EXPECT_TRUE(logic.testAnswer(record(3, 4, 6, 8), record(3, 4)));
    EXPECT_FALSE(logic.testAnswer(record(3, 4, 6, 8), record(1, 4)));
    EXPECT_EQ(logic.getCorrectAnswerText(record(3, 4, 6, 8)), "6/8 = 3/4");
}

TEST(SimplifyFractionsLogicTest, CrystalsAreSimplestForms) {
    GeneratorProbe<SimplifyFractionsLogic> logic;
    eng::seedUniform(3);
    std::set<double> overTen;
    bool multiPartHasUnit = false;
    for (int32_t i = 0; i < 2000; ++i) {
        const ValueData unit = logic.answer(1);
        EXPECT_EQ(unit.v1, 1);
        EXPECT_EQ(unit.display, "1/" + std::to_string(int(unit.v2)));
        const ValueData multi = logic.answer(2);
        if (multi.v2 == 10) {
            overTen.insert(multi.v1);
        }
        multiPartHasUnit = multiPartHasUnit || multi.v1 == 1;
    }
    // Only numerators that share no factor with 10 may stay over 10; 4/10, for example, would
    // reduce to 2/5.
    EXPECT_EQ(overTen, (std::set<double>{1, 3, 7, 9}));
    EXPECT_TRUE(multiPartHasUnit);
    // No fixture clears the source for this suite, so the test does it itself.
    eng::setUniformSource({});
}

}  // namespace
