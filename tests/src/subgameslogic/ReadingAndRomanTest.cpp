/*
 * Checks number reading and Roman numerals from both ends: the values an objective draws, and the
 * question and answer texts made from a given value. Draws are seeded or scripted, while the text
 * checks pass in records built by hand. In the reading tests a set is made before the digit pool
 * or a single answer is looked at, since the pool belongs to the set last made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/Random.h"
#include "src/subgameslogic/GeneratorProbe.h"
#include "src/util/ScriptedUniform.h"
#include "subgameslogic/ReadingNumbers.h"
#include "subgameslogic/RomanNumeralsLogic.h"

namespace {

// Peels off the last digit until nothing is left and keeps each digit once: 3530 gives {0, 3, 5}.
// Zero itself gives an empty set, as the loop does not run.
std::set<int32_t> digitsOf(int64_t n) {
    std::set<int32_t> digits;
    for (; n > 0; n /= 10) {
        digits.insert(static_cast<int32_t>(n % 10));
    }
    return digits;
}

TEST(ReadingNumbersTest, DigitPoolShapesTheSet) {
    GeneratorProbe<ReadingNumbers> logic;
    eng::seedUniform(5);
    struct Case {
        int32_t id;
        std::size_t poolSize;
        bool withZero;
        int32_t digits;  // exact length of every number, 0 when it may be shorter
    };
    // Pools with a zero go with a length of 0, since a leading zero makes the number shorter.
    const std::vector<Case> cases = {{1, 0, false, 0}, {2, 3, false, 2}, {3, 4, true, 0},
                                     {4, 4, true, 0},  {5, 3, false, 6}, {6, 3, false, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        for (int32_t round = 0; round < 30; ++round) {
            ValueSet set;
            logic.getPossibleAnswers(logic.only(c.id), set, 7);
            const std::vector<int32_t>& pool = logic.digitPool();
            ASSERT_EQ(pool.size(), c.poolSize);
            EXPECT_EQ(std::count(pool.begin(), pool.end(), 0), c.withZero ? 1 : 0);
            // A set drops repeats, so equal sizes mean that the pool's digits all differ.
            EXPECT_EQ(std::set<int32_t>(pool.begin(), pool.end()).size(), pool.size());
            for (const auto& value : set) {
                const auto n = static_cast<int64_t>(value->v1);
                EXPECT_GT(n, 0);  // a string of zeros is drawn again
                // Objective 1 has an empty pool, so the digit check below would fail for it; its
                // upper limit is checked instead.
                if (c.id == 1) {
                    EXPECT_LE(n, 20);
                    continue;
                }
                if (c.digits > 0) {
                    EXPECT_EQ(std::to_string(n).size(), std::size_t(c.digits));
                }
                // Every digit comes from the pool, or for the long numbers the first three.
                const int64_t head = c.id >= 5 ? std::stoll(std::to_string(n).substr(0, 3)) : n;
                // For 345678 the head is 345, so only 3, 4 and 5 are looked up.
                for (int32_t digit : digitsOf(head)) {
                    EXPECT_NE(std::find(pool.begin(), pool.end(), digit), pool.end()) << n;
                }
            }
        }
    }
    eng::setUniformSource({});
}

TEST(ReadingNumbersTest, QuestionAndBalloon) {
    GeneratorProbe<ReadingNumbers> logic;
    struct Case {
        double number;
        std::string words, correct;
    };
    const std::vector<Case> cases = {
        {45, "forty-five", "forty-five = 45"},
        {345678, "three hundred and forty-five thousand six hundred and seventy-eight",
         "three hundred and forty-five thousand six hundred and seventy-eight = 345678"},
        {4500, "four thousand five hundred ", "four thousand five hundred  = 4500"}};
    for (const Case& c : cases) {
        // Objective 6 draws seven-digit numbers, yet a question is made for 45 as well: its range
        // does not limit the wording. The words for 4500 end in a space, hence two spaces before
        // the equals sign.
        const std::vector<ValueData> questions = logic.questionsFor(6, record(c.number));
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0].display, c.words);
        EXPECT_EQ(logic.getCorrectAnswerText(questions[0]), c.correct);
        EXPECT_TRUE(logic.testAnswer(questions[0], record(c.number)));
        EXPECT_FALSE(logic.testAnswer(questions[0], record(c.number + 1)));
    }
    eng::seedUniform(2);
    ValueSet set;
    // Making the set first puts a pool for objective 5 in place before answer(5) is called.
    logic.getPossibleAnswers(logic.only(5), set, 7);
    const ValueData shown = logic.answer(5);
    EXPECT_EQ(shown.display.size(), 7u);  // 123,456
    EXPECT_EQ(shown.display[3], ',');
    eng::setUniformSource({});
}

TEST(RomanNumeralsLogicTest, QuestionsRangesAndBalloon) {
    GeneratorProbe<RomanNumeralsLogic> logic;
    // 1984 splits into M, CM, LXXX and IV, that is 1000 + 900 + 80 + 4.
    const std::vector<ValueData> years = logic.questionsFor(5, record(1984));
    ASSERT_EQ(years.size(), 1u);
    EXPECT_EQ(years[0].display, "MCMLXXXIV");
    EXPECT_EQ(logic.getCorrectAnswerText(years[0]), "MCMLXXXIV = 1984");
    EXPECT_EQ(logic.questionTexts(5, record(2014)), std::vector<std::string>{"MMXIV"});
    // Outside the objective's range: nothing.
    EXPECT_TRUE(logic.questionsFor(5, record(1949)).empty());
    EXPECT_TRUE(logic.questionsFor(1, record(13)).empty());
    EXPECT_TRUE(logic.testAnswer(years[0], record(1984)));
    EXPECT_FALSE(logic.testAnswer(years[0], record(1985)));

    // The top of the draw: 2014 is reachable for the years, 100 never for objective 3.
    ScriptedUniform top({0.9999999});
    // A draw just below 1 lands on the last number of a range, so these texts show the upper ends.
    EXPECT_EQ(logic.answer(5).display, "2014");
    EXPECT_EQ(logic.answer(3).display, "99");
    EXPECT_EQ(logic.answer(4).display, "990");
}

}  // namespace
