/*
 * Checks the generators that turn a fraction into a decimal or a percentage. Fixed tables cover
 * the answer texts and the rule for when two fractions count as equal. The last test then draws
 * random values per objective, fills an answer set and asks the questions for one fraction, all
 * through a probe around the percentage generator.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/platform/Random.h"
#include "src/subgameslogic/GeneratorProbe.h"
#include "subgameslogic/FractionsToDecimals.h"
#include "subgameslogic/FractionsToPercent.h"

namespace {

// Records hold the denominator in v1 and the numerator in v2.
ValueData fraction(double numerator, double denominator) {
    return record(denominator, numerator);
}

TEST(FractionsToXTest, AnswerTexts) {
    struct Case {
        double numerator, denominator;
        std::string decimal, percent;
    };
    // Decimals are rounded to three places and percentages to one, without trailing zeros: 2/3
    // gives 0.667 and 66.7%. The case 58/100 is a trap for truncation, as 0.58 * 100 in doubles is
    // slightly below 58.
    const std::vector<Case> cases = {{1, 3, "0.333", "33.3%"}, {5, 8, "0.625", "62.5%"},
                                     {3, 2, "1.5", "150%"},    {1, 8, "0.125", "12.5%"},
                                     {58, 100, "0.58", "58%"}, {2, 3, "0.667", "66.7%"},
                                     {1, 100, "0.01", "1%"},   {199, 100, "1.99", "199%"}};
    const FractionsToDecimals decimals;
    const FractionsToPercent percent;
    for (const Case& c : cases) {
        EXPECT_EQ(decimals.answerText(c.numerator, c.denominator), c.decimal);
        EXPECT_EQ(percent.answerText(c.numerator, c.denominator), c.percent);
    }
    EXPECT_EQ(decimals.getCorrectAnswerText(fraction(2, 3)), "2/3 = 0.667");
    EXPECT_EQ(percent.getCorrectAnswerText(fraction(58, 100)), "58/100 = 58%");
}

TEST(FractionsToXTest, FractionsAgreeAtTwoDecimals) {
    const FractionsToDecimals logic;
    struct Case {
        ValueData a, b;
        bool same;
    };
    // Both sides are rounded to two decimals, halves upwards: 5/8 is 0.625 and becomes 0.63, equal
    // to 63/100. 1/3 becomes 0.33 and so differs from 0.34.
    const std::vector<Case> cases = {{fraction(2, 3), fraction(67, 100), true},
                                     {fraction(5, 8), fraction(63, 100), true},
                                     {fraction(3, 8), fraction(38, 100), true},
                                     {fraction(2, 4), fraction(5, 10), true},
                                     {fraction(5, 10), fraction(50, 100), true},
                                     {fraction(1, 3), fraction(34, 100), false},
                                     {fraction(3, 4), fraction(4, 5), false},
                                     // An empty record is no fraction at all.
                                     {fraction(1, 2), ValueData{}, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(logic.testAnswer(c.a, c.b), c.same) << c.a.v2 << "/" << c.a.v1;
        // The comparison must give the same result with its arguments swapped, also when the empty
        // record comes first.
        EXPECT_EQ(logic.testAnswer(c.b, c.a), c.same) << c.b.v2 << "/" << c.b.v1;
    }
}

TEST(FractionsToXTest, ValuesAndQuestions) {
    GeneratorProbe<FractionsToPercent> logic;
    eng::seedUniform(11);
    std::set<std::string> improperOverTwo, unit;
    for (int32_t i = 0; i < 2000; ++i) {
        const ValueData improper = logic.answer(5);
        // v2 is the numerator, so these two checks keep improper fractions strictly between 1 and
        // 2. Over 2 that leaves only 3/2, which is why the set below holds just 150%.
        EXPECT_GT(improper.v2, improper.v1);
        EXPECT_LT(improper.v2, 2 * improper.v1);
        if (improper.v1 == 2) {
            improperOverTwo.insert(improper.display);
        }
        const ValueData multi = logic.answer(4);
        // Multi-part fractions stay below 1 and never have a numerator of 1.
        EXPECT_GE(multi.v2, 2);
        EXPECT_LT(multi.v2, multi.v1);
        unit.insert(logic.answer(1).display);
    }
    EXPECT_EQ(improperOverTwo, (std::set<std::string>{"150%"}));
    EXPECT_EQ(unit, (std::set<std::string>{"50%", "25%", "20%", "10%", "1%"}));

    // Only five different answers: a set of seven keeps repeats.
    ValueSet set;
    logic.getPossibleAnswers(logic.only(1), set, 7);
    // The requested size wins over uniqueness: with five answers available, two of the seven
    // entries are repeats.
    ASSERT_EQ(set.size(), 7u);
    std::set<std::string> distinct;
    for (const auto& value : set) {
        distinct.insert(value->display);
    }
    EXPECT_EQ(distinct.size(), 5u);

    const std::vector<ValueData> questions = logic.questionsFor(4, fraction(2, 3));
    // Exactly one question fits 2/3 here, and it accepts 67/100 as its answer because both round
    // to 0.67.
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].display, "2/3 = ?");
    EXPECT_TRUE(logic.testAnswer(questions[0], fraction(67, 100)));
    // Clears the seeded source so that later tests don't continue its sequence.
    eng::setUniformSource({});
}

}  // namespace
