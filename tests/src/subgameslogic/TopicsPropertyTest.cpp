/*
 * Runs one shared check over the generators for fractions, reading numbers, Roman numerals,
 * rounding, times and multiples. For each objective it fills seeded sets, asks for the questions
 * about each value, and compares the generator's answer text with one that the test works out
 * through a callback. The callbacks also hold checks of their own on the question's numbers, so
 * they run once per question. A small test of the number checker comes first, since the shared
 * check relies on it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/platform/Random.h"
#include "func/NumberWords.h"
#include "src/subgameslogic/GeneratorProbe.h"
#include "subgameslogic/FractionsLogic.h"
#include "subgameslogic/FractionsToDecimals.h"
#include "subgameslogic/FractionsToPercent.h"
#include "subgameslogic/MultiplesFactorsLogic.h"
#include "subgameslogic/ReadingNumbers.h"
#include "subgameslogic/RomanNumeralsLogic.h"
#include "subgameslogic/RoundingNumbersLogic.h"
#include "subgameslogic/SimplifyFractionsLogic.h"
#include "subgameslogic/TimeInWords.h"
#include "util/NumberHelpers.h"
#include "util/NumberText.h"

namespace {

// What the balloon must say after a miss, worked out from the question on its own.
using ExpectedText = std::function<std::string(const ValueData& question, const ValueData& value)>;

// A missing suffix is reported but doesn't stop the test, and the same number of characters is
// still cut. If the text is shorter than the suffix, the length wraps round and substr returns the
// whole text.
std::string withoutSuffix(const std::string& text, const std::string& suffix) {
    EXPECT_TRUE(text.ends_with(suffix)) << text;
    return text.substr(0, text.size() - suffix.size());
}

// Over many seeded sets of every objective: every value has a display and gets at least one
// question from its own objective; each question is answered by the value, has clean numbers,
// and its balloon text is right.
template <class Logic>
void checkEveryObjective(const ExpectedText& expected, int32_t setsPerObjective = 40) {
    GeneratorProbe<Logic> logic;
    // Fixes the draws so that a failure can be repeated; the seed is set again for each generator.
    eng::seedUniform(20261222);
    for (const auto& objective : logic.levels()) {
        // One objective at a time, so that a value and the questions about it come from the same
        // objective.
        const Levels active = {objective.get()};
        ValueSet set;
        for (int32_t round = 0; round < setsPerObjective; ++round) {
            logic.getPossibleAnswers(active, set, 7);
            // An empty set would skip the loop below and let the objective pass unchecked.
            ASSERT_FALSE(set.empty());
            for (const auto& value : set) {
                // Stays in force to the end of the loop body, so failures inside the expected
                // callback name the objective and value too.
                SCOPED_TRACE("objective " + std::to_string(objective->id()) + ", value " +
                             value->display);
                ASSERT_FALSE(value->display.empty());
                EXPECT_TRUE(hasCleanNumbers(value->display)) << value->display;
                // Kept as a separate vector, so the calls made while looping over it can't change
                // it.
                const std::vector<ValueData> questions = logic.questionsFor(*objective, *value);
                ASSERT_FALSE(questions.empty());
                for (const ValueData& question : questions) {
                    EXPECT_FALSE(question.display.empty());
                    EXPECT_TRUE(hasCleanNumbers(question.display)) << question.display;
                    EXPECT_TRUE(logic.testAnswer(question, *value)) << question.display;
                    const std::string correct = logic.getCorrectAnswerText(question);
                    EXPECT_EQ(correct, expected(question, *value));
                    EXPECT_TRUE(hasCleanNumbers(correct)) << correct;
                }
                // What the game calls: one question, answered by the value.
                const ValueData asked = logic.getQuestion(active, {value.get()});
                // The value is the sole one offered, so the question picked at random has to be
                // one that it answers.
                EXPECT_FALSE(asked.display.empty());
                EXPECT_TRUE(logic.testAnswer(asked, *value));
            }
        }
    }
    // The random source is shared by the whole test program; clearing it keeps this seeded stream
    // from carrying over into later tests.
    eng::setUniformSource({});
}

TEST(TopicsProperty, CleanNumberCheckCatchesBadTexts) {
    // Between them these cover exponents, trailing zeros after a point, a point without digits
    // after it, and minus zero.
    for (const char* bad : {"1e+20", "Round 4.50 to", "= -0", "3. of", "2.0/3", "4.5E-7"}) {
        EXPECT_FALSE(hasCleanNumbers(bad)) << bad;
    }
    // Zeros that end a whole number or follow the point are fine, and so is a minus sign before a
    // number other than zero.
    for (const char* good :
         {"45.67", "10,000", "100", "Round 0.05 to the nearest 0.1", "-3", "?"}) {
        EXPECT_TRUE(hasCleanNumbers(good)) << good;
    }
}

TEST(TopicsProperty, FractionsOfNumbers) {
    checkEveryObjective<FractionsLogic>([](const ValueData& q, const ValueData&) {
        // Rebuilds the question from its stored numbers, v1 / v2 of v3, which ties the display to
        // the fields used for the result.
        const std::string asked =
            numberText(q.v1) + "/" + numberText(q.v2) + " of " + numberText(q.v3);
        EXPECT_EQ(q.display, asked);
        // Multiplying before dividing keeps whole results exact: 2/3 of 9 is 18 / 3 = 6, with no
        // inexact 2/3 on the way.
        return asked + " = " + roundedText(q.v3 * q.v1 / q.v2);
    });
}

TEST(TopicsProperty, SimplifyFractions) {
    checkEveryObjective<SimplifyFractionsLogic>([](const ValueData& q, const ValueData& value) {
        // The fraction shown is the simplest form times a whole factor of at least 2.
        EXPECT_EQ(q.v3 * q.v2, q.v4 * q.v1);
        // With 6/8 for 3/4, the cross products are both 24 and the factor is 8 / 4 = 2. A factor
        // of 1 would show a fraction that is already simplest.
        EXPECT_GE(q.v4 / q.v2, 2);
        EXPECT_EQ(std::fmod(q.v4, q.v2), 0);
        // After the suffix is removed, substr(6) drops the six characters ahead of the fraction,
        // so a lead-in of another length needs a new number here. It throws if fewer than six
        // characters remain.
        return withoutSuffix(q.display, " in its simplest form").substr(6) + " = " + value.display;
    });
}

TEST(TopicsProperty, FractionsToDecimals) {
    checkEveryObjective<FractionsToDecimals>([](const ValueData& q, const ValueData& value) {
        // The balloon repeats the question with the crystal's own text in place of the question
        // mark.
        return withoutSuffix(q.display, " = ?") + " = " + value.display;
    });
}

TEST(TopicsProperty, FractionsToPercent) {
    checkEveryObjective<FractionsToPercent>([](const ValueData& q, const ValueData& value) {
        EXPECT_TRUE(value.display.ends_with("%"));
        return withoutSuffix(q.display, " = ?") + " = " + value.display;
    });
}

TEST(TopicsProperty, ReadingNumbers) {
    checkEveryObjective<ReadingNumbers>([](const ValueData& q, const ValueData& value) {
        // The crystal uses formatNumber while the balloon below uses numberText, so the two texts
        // are checked separately.
        EXPECT_EQ(value.display, formatNumber(static_cast<int64_t>(value.v1)));
        return q.display + " = " + numberText(value.v1);
    });
}

TEST(TopicsProperty, RomanNumerals) {
    checkEveryObjective<RomanNumeralsLogic>([](const ValueData& q, const ValueData& value) {
        return q.display + " = " + value.display;
    });
}

TEST(TopicsProperty, Rounding) {
    checkEveryObjective<RoundingNumbersLogic>([](const ValueData& q, const ValueData& value) {
        // The number asked really rounds (half-way up) to the crystal's value.
        EXPECT_EQ(std::floor(q.v3 / q.v1 + 0.5) * q.v1, value.endValue) << q.display;
        // A number that is already a multiple of v1 would leave nothing to round. For 45 and v1 =
        // 10, the line above gives floor(4.5 + 0.5) x 10 = 50.
        EXPECT_NE(std::fmod(q.v3, q.v1), 0);
        return q.display + " = " + value.display;
    });
}

TEST(TopicsProperty, TimeInWords) {
    checkEveryObjective<TimeInWords>([](const ValueData& q, const ValueData& value) {
        return q.display + " = " + value.display;
    });
}

TEST(TopicsProperty, MultiplesFactorsHaveNoBalloonText) {
    // The answer text must be empty for every question; displays and answer matching are still
    // checked in full.
    checkEveryObjective<MultiplesFactorsLogic>(
        [](const ValueData&, const ValueData&) { return std::string(); });
}

}  // namespace
