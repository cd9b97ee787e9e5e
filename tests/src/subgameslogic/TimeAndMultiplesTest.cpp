/*
 * Checks clock times in words and the multiples and factors questions. Large seeded samples show
 * which values an objective can produce, scripted draws pin down the order in which choices are
 * made, and tables of records cover texts and answer tests. For multiples and factors, v1 holds
 * the kind, v2 the number named in the question and endValue the number shown, so many cases fill
 * in only the fields they need.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/platform/Random.h"
#include "src/subgameslogic/GeneratorProbe.h"
#include "src/util/ScriptedUniform.h"
#include "subgameslogic/MultiplesFactorsLogic.h"
#include "subgameslogic/TimeInWords.h"

namespace {

using Texts = std::vector<std::string>;
using M = MultiplesFactorsLogic;

TEST(TimeInWordsTest, MinutesFollowTheStep) {
    GeneratorProbe<TimeInWords> logic;
    eng::seedUniform(4);
    // Comparing whole sets works both ways: a minute off the step fails, and so does one that
    // never turns up in 2000 draws.
    const std::vector<std::pair<int32_t, std::set<double>>> cases = {
        {1, {0, 30}}, {2, {0, 15, 30, 45}}, {3, {0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55}}};
    for (const auto& [id, minutes] : cases) {
        std::set<double> seen, hours;
        for (int32_t i = 0; i < 2000; ++i) {
            const ValueData value = logic.answer(id);
            seen.insert(value.v2);
            hours.insert(value.v1);
        }
        EXPECT_EQ(seen, minutes) << id;
        // Twelve different hours with 1 as the lowest and 12 as the highest: the clock has no hour
        // 0 and no 13.
        EXPECT_EQ(hours.size(), 12u);
        EXPECT_EQ(*hours.begin(), 1);
        EXPECT_EQ(*hours.rbegin(), 12);
    }
    eng::setUniformSource({});
}

TEST(TimeInWordsTest, QuestionsDisplaysAndBalloon) {
    GeneratorProbe<TimeInWords> logic;
    struct Case {
        double hour, minutes;
        std::string shown, words, correct;
    };
    // Past the half hour the words count down to the next hour: 3:59 is 60 - 59 = 1 minute to
    // four, with "minute" in the singular. After twelve the hour wraps, so 12:45 is quarter to
    // one.
    const std::vector<Case> cases = {
        {3, 0, "3:00", "three o'clock", "three o'clock = 3:00"},
        {3, 5, "3:05", "five minutes past three", "five minutes past three = 3:05"},
        {3, 10, "3:10", "ten minutes past three", "ten minutes past three = 3:10"},
        {12, 30, "12:30", "half past twelve", "half past twelve = 12:30"},
        {12, 45, "12:45", "quarter to one", "quarter to one = 12:45"},
        {3, 59, "3:59", "one minute to four", "one minute to four = 3:59"},
        {1, 30, "1:30", "half past one", "half past one = 1:30"}};
    for (const Case& c : cases) {
        // The crystal's text comes from the same writer as the answer's.
        ScriptedUniform uniform(
            {drawing(1, 12, int32_t(c.hour)), drawing(0, 59, int32_t(c.minutes))});
        // The script holds the hour first and the minutes second, so this relies on answer(4)
        // drawing them in that order.
        const ValueData value = logic.answer(4);
        EXPECT_EQ(value.display, c.shown);
        const std::vector<ValueData> questions = logic.questionsFor(4, value);
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0].display, c.words);
        EXPECT_EQ(logic.getCorrectAnswerText(questions[0]), c.correct);
        EXPECT_TRUE(logic.testAnswer(questions[0], value));
        // The hour stays the same and only the minutes differ by one, so a test that compared
        // hours alone would be caught.
        EXPECT_FALSE(logic.testAnswer(questions[0], record(c.hour, c.minutes + 1)));
    }
}

TEST(MultiplesFactorsTest, SetsAreBlocksPerObjective) {
    GeneratorProbe<MultiplesFactorsLogic> logic;
    eng::seedUniform(8);
    // The set size is a whole number of values per objective, three for two objectives and two for
    // three or more. The requested 7 is ignored, as is the 30 further down.
    const std::vector<std::pair<std::vector<int32_t>, std::size_t>> sizes = {
        {{1, 2}, 6}, {{1, 2, 3}, 6}, {{1, 2, 3, 4}, 8}, {{1, 2, 3, 4, 5}, 10}};
    ValueSet set;
    for (const auto& [ids, size] : sizes) {
        logic.getPossibleAnswers(logic.some(ids), set, 7);
        ASSERT_EQ(set.size(), size);
        const std::size_t per = size / ids.size();
        for (std::size_t i = 0; i < size; ++i) {
            // With four objectives, per is 8 / 4 = 2, so slot 5 belongs to ids[2], objective 3.
            // This works because the kind in v1 has the same number as the objective.
            EXPECT_EQ(set[i]->v1, ids[i / per]) << i;
        }
    }
    logic.getPossibleAnswers(logic.some({1, 4}), set, 30);
    ASSERT_EQ(set.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(set[i]->v1, i < 3 ? M::MULTIPLES : M::SQUARES);
    }
    eng::setUniformSource({});
}

TEST(MultiplesFactorsTest, ValuesOfEachKind) {
    GeneratorProbe<MultiplesFactorsLogic> logic;
    eng::seedUniform(9);
    std::set<double> squares, cubes, primes;
    for (int32_t i = 0; i < 3000; ++i) {
        const ValueData multiple = logic.answer(1);
        EXPECT_LE(multiple.endValue, 100);
        EXPECT_LE(multiple.v3, 12);
        EXPECT_EQ(multiple.endValue, multiple.v2 * multiple.v3);
        const ValueData factor = logic.answer(2);
        // The factors 1 and 2 and the number itself are left out: for 40, the values 1, 2 and 40
        // must not appear.
        EXPECT_GE(factor.endValue, 3);
        EXPECT_LT(factor.endValue, factor.v2);
        EXPECT_EQ(std::fmod(factor.v2, factor.endValue), 0);
        EXPECT_FALSE(factor.display.empty());
        primes.insert(logic.answer(3).endValue);
        squares.insert(logic.answer(4).endValue);
        cubes.insert(logic.answer(5).endValue);
    }
    // With 3000 rounds the sets are expected in full. The prime 2 is missing, and so is 1 as a
    // square or a cube; the next cube, 125, would be above 100.
    EXPECT_EQ(primes, (std::set<double>{3, 5, 7, 11, 13, 17, 19, 23, 29}));
    EXPECT_EQ(squares, (std::set<double>{4, 9, 16, 25, 36, 49, 64, 81, 100}));
    EXPECT_EQ(cubes, (std::set<double>{8, 27, 64}));
    eng::setUniformSource({});
}

TEST(MultiplesFactorsTest, QuestionsForAValue) {
    GeneratorProbe<MultiplesFactorsLogic> logic;
    struct Case {
        int32_t objective;
        double shown;
        Texts questions;
    };
    // Texts are compared in order, from the smallest number up. For 12 the multiples start at 3,
    // so 2 is not asked. For 9 the factor questions name 18, 27 and 36, but neither 9 itself nor
    // 45. A value that does not fit the objective, such as 9 for primes, gives an empty list.
    const std::vector<Case> cases = {
        {1, 3, {"Shoot a multiple of 3"}},
        {1,
         12,
         {"Shoot a multiple of 3", "Shoot a multiple of 4", "Shoot a multiple of 6",
          "Shoot a multiple of 12"}},
        {2, 20, {"Shoot a factor of 40"}},
        {2, 9, {"Shoot a factor of 18", "Shoot a factor of 27", "Shoot a factor of 36"}},
        {3, 5, {"Shoot a prime number"}},
        {3, 9, {}},
        {4, 64, {"Shoot a square number"}},
        {5, 64, {"Shoot a cube number"}},
        {5, 16, {}}};
    for (const Case& c : cases) {
        EXPECT_EQ(logic.questionTexts(c.objective, record(0, 0, 0, 0, c.shown)), c.questions)
            << c.objective << " " << c.shown;
    }
}

TEST(MultiplesFactorsTest, AnswerTests) {
    // A plain logic is enough here: testing an answer needs neither a drawn set nor active
    // objectives.
    const MultiplesFactorsLogic logic;
    struct Case {
        int32_t kind;
        double named;
        double shown;
        bool answers;
    };
    // An answer may go beyond what would be drawn: 100 is 25 times 4 and still counts as a
    // multiple of 4. Zero is no factor of 40, and 2 is refused as a prime, in line with the values
    // drawn for that kind.
    const std::vector<Case> cases = {
        {M::MULTIPLES, 4, 8, true}, {M::MULTIPLES, 4, 100, true}, {M::MULTIPLES, 4, 6, false},
        {M::FACTORS, 40, 20, true}, {M::FACTORS, 40, 8, true},    {M::FACTORS, 40, 3, false},
        {M::FACTORS, 40, 0, false}, {M::PRIMES, 0, 5, true},      {M::PRIMES, 0, 2, false},
        {M::PRIMES, 0, 9, false},   {M::SQUARES, 0, 64, true},    {M::SQUARES, 0, 8, false},
        {M::CUBES, 0, 64, true},    {M::CUBES, 0, 27, true},      {M::CUBES, 0, 36, false}};
    for (const Case& c : cases) {
        const ValueData question = record(c.kind, c.named);
        EXPECT_EQ(logic.testAnswer(question, record(0, 0, 0, 0, c.shown)), c.answers)
            << c.kind << " " << c.named << " " << c.shown;
    }
    EXPECT_EQ(logic.getCorrectAnswerText(record(M::MULTIPLES, 4)), "");
}

TEST(MultiplesFactorsTest, KindIsChosenBeforeTheQuestion) {
    GeneratorProbe<MultiplesFactorsLogic> logic;
    // 36 has five multiples questions and one squares question; each kind comes half the time.
    const ValueData value = record(M::SQUARES, 6, 2, 0, 36);
    const Levels active = logic.some({1, 4});
    {
        ScriptedUniform uniform({0.5, 0.6});  // the value, then the second kind
        // 0.6 of two kinds gives index 1, squares. A pick among all six questions would have
        // landed on index 3, a multiples question.
        EXPECT_EQ(logic.getQuestion(active, {&value}).display, "Shoot a square number");
    }
    {
        ScriptedUniform uniform({0.5, 0.3, 0.99});  // the first kind, then its last question
        // 0.3 of two kinds gives index 0, multiples, and 0.99 of five questions gives index 4, the
        // multiple of 12.
        EXPECT_EQ(logic.getQuestion(active, {&value}).display, "Shoot a multiple of 12");
    }
}

}  // namespace
