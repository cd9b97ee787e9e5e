#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/Random.h"
#include "src/subgameslogic/GeneratorProbe.h"
#include "src/util/ScriptedUniform.h"
#include "subgameslogic/RoundingNumbersLogic.h"
#include "util/NumberHelpers.h"
#include "util/NumberText.h"

namespace {

using Texts = std::vector<std::string>;

class RoundingTest : public ::testing::Test {
  protected:
    void TearDown() override { eng::setUniformSource({}); }

    // The set of objective id made around seed (the first draw), with the given draws after it.
    Texts setFor(int32_t id, int32_t seed, std::vector<double> after = {0.0}) {
        const LevelData& data = logic.level(id).data();
        std::vector<double> script = {drawing(static_cast<int32_t>(data.number("min")),
                                              static_cast<int32_t>(data.number("max")), seed)};
        script.insert(script.end(), after.begin(), after.end());
        ScriptedUniform uniform(script);
        logic.getPossibleAnswers(logic.only(id), set, 7);
        Texts texts;
        for (const auto& value : set) {
            texts.push_back(value->display);
        }
        return texts;
    }
    const ValueData& valueShown(const std::string& display) {
        for (const auto& value : set) {
            if (value->display == display) {
                return *value;
            }
        }
        ADD_FAILURE() << display;
        return *set.front();
    }
    // The numbers the value can be asked with, as shown.
    Texts askedWith(int32_t id, const ValueData& value) {
        const LevelData& data = logic.level(id).data();
        std::vector<int64_t> numbers;
        RoundingNumbersLogic::candidates(value, data.number("min"), data.number("max"), numbers);
        Texts texts;
        for (int64_t n : numbers) {
            texts.push_back(numberText(aproximate(double(n) * value.v4, 10000)));
        }
        return texts;
    }

    GeneratorProbe<RoundingNumbersLogic> logic;
    ValueSet set;
};

TEST_F(RoundingTest, RunsAroundTheQuotedSeeds) {
    EXPECT_EQ(setFor(3, 4567), (Texts{"4560", "4570", "4500", "4600", "4000", "5000"}));
    EXPECT_EQ(setFor(5, 4567), (Texts{"45.6", "45.7", "45.8", "45", "46", "47"}));
    EXPECT_EQ(setFor(6, 45678), (Texts{"45.67", "45.68", "45.6", "45.7", "45", "46"}));
    // Runs for different units can meet; both crystals 4600 answer the same question.
    EXPECT_EQ(setFor(3, 4599), (Texts{"4590", "4600", "4500", "4600", "4000", "5000"}));
    EXPECT_TRUE(logic.testAnswer(*set[1], *set[3]));
    // Zeros of the seed are replaced from the left: 4057 becomes 4357.
    EXPECT_EQ(setFor(3, 4057, {drawing(1, 9, 3)}),
              (Texts{"4350", "4360", "4300", "4400", "4000", "5000"}));
}

TEST_F(RoundingTest, ReplaceZerosLeavesNoZero) {
    ScriptedUniform uniform({drawing(1, 9, 3), drawing(1, 9, 7), drawing(1, 9, 9)});
    EXPECT_EQ(RoundingNumbersLogic::replaceZeros(4057), 4357);
    EXPECT_EQ(RoundingNumbersLogic::replaceZeros(1000), 1793);
    EXPECT_EQ(RoundingNumbersLogic::replaceZeros(4567), 4567);
}

TEST_F(RoundingTest, SingleUnitRunsAndAlwaysSixValues) {
    // Objective 1 starts at 0, 10, 20, 30 or 40.
    for (int32_t base = 0; base <= 4; ++base) {
        ScriptedUniform uniform({drawing(0, 4, base)});
        logic.getPossibleAnswers(logic.only(1), set, 30);
        ASSERT_EQ(set.size(), 6u);
        EXPECT_EQ(set[0]->display, std::to_string(base * 10));
        EXPECT_EQ(set[5]->display, std::to_string(base * 10 + 50));
        EXPECT_EQ(set[0]->v2, RoundingNumbersLogic::LOWEST);
        EXPECT_EQ(set[3]->v2, RoundingNumbersLogic::INSIDE);
        EXPECT_EQ(set[5]->v2, RoundingNumbersLogic::HIGHEST);
    }
    // The records of a set passed back are reused in place.
    const ValueData* first = set[0].get();
    eng::seedUniform(1);
    logic.getPossibleAnswers(logic.only(4), set, 7);
    EXPECT_EQ(set[0].get(), first);
    EXPECT_EQ(set.size(), 6u);
}

TEST_F(RoundingTest, NumbersAskedAroundAValue) {
    setFor(5, 4567);
    EXPECT_EQ(askedWith(5, valueShown("45.7")),
              (Texts{"45.66", "45.67", "45.68", "45.69", "45.71", "45.72", "45.73"}));
    EXPECT_EQ(askedWith(5, valueShown("45.6")), (Texts{"45.61", "45.62", "45.63", "45.64"}));
    EXPECT_EQ(askedWith(5, valueShown("45.8")),
              (Texts{"45.75", "45.76", "45.77", "45.78", "45.79"}));

    // Objective 1's lowest value 0 is asked with 1 to 4 only.
    ScriptedUniform uniform({0.0});
    logic.getPossibleAnswers(logic.only(1), set, 7);
    EXPECT_EQ(askedWith(1, *set[0]), (Texts{"1", "2", "3", "4"}));
    // A run's lowest value with an odd quotient has exactly three: all of them are asked.
    const ValueData ten = record(10, RoundingNumbersLogic::LOWEST, 0, 1, 10);
    EXPECT_EQ(askedWith(1, ten), (Texts{"11", "12", "13"}));
    EXPECT_EQ(logic.questionTexts(1, ten).size(), 3u);
}

TEST_F(RoundingTest, QuestionTextsAndBalloon) {
    // A base of 0, then varied draws for the three questions.
    ScriptedUniform uniform({0.0, 0.3, 0.6, 0.9});
    logic.getPossibleAnswers(logic.only(1), set, 7);
    const std::vector<ValueData> zero = logic.questionsFor(1, *set[0]);
    ASSERT_EQ(zero.size(), 3u);
    for (const ValueData& q : zero) {
        EXPECT_TRUE(q.v3 >= 1 && q.v3 <= 4);
        const std::string asked = "Round " + numberText(q.v3) + " to the nearest 10";
        EXPECT_EQ(q.display, asked);
        EXPECT_EQ(logic.getCorrectAnswerText(q), asked + " = 0");
    }

    ValueData question = record(10, RoundingNumbersLogic::INSIDE, 4557, 1, 4560);
    question.display = "Round 4557 to the nearest 10";
    EXPECT_EQ(logic.getCorrectAnswerText(question), "Round 4557 to the nearest 10 = 4560");

    const std::vector<ValueData> whole =
        logic.questionsFor(4, record(10, RoundingNumbersLogic::INSIDE, 0, 0.1, 470));
    ASSERT_EQ(whole.size(), 3u);
    for (const ValueData& q : whole) {
        EXPECT_TRUE(q.display.starts_with("Round 46.") || q.display.starts_with("Round 47."))
            << q.display;
        EXPECT_TRUE(q.display.ends_with(" to the nearest whole")) << q.display;
        EXPECT_EQ(logic.getCorrectAnswerText(q), q.display + " = 47");
    }
    const Texts tenths =
        logic.questionTexts(5, record(10, RoundingNumbersLogic::INSIDE, 0, 0.01, 4570));
    for (const std::string& text : tenths) {
        EXPECT_TRUE(text.ends_with(" to the nearest 0.1")) << text;
    }
    const Texts hundredths =
        logic.questionTexts(6, record(10, RoundingNumbersLogic::INSIDE, 0, 0.001, 45670));
    for (const std::string& text : hundredths) {
        EXPECT_TRUE(text.ends_with(" to the nearest 0.01")) << text;
    }
}

// A seed near the top of objective 5 ends its runs above the objective's range (100.1 and 101);
// those crystals are still asked about, with their own neighbours. The draw never goes past 9909,
// but replacing its zeros does: 9901 can become 9991.
TEST_F(RoundingTest, ValuesAboveTheRangeStillGetQuestions) {
    EXPECT_EQ(setFor(5, 9901, {drawing(1, 9, 9)}),
              (Texts{"99.9", "100", "100.1", "99", "100", "101"}));
    struct Case {
        std::string shown;
        std::string firstAsked, lastAsked, unit;
    };
    const std::vector<Case> cases = {{"100.1", "100.06", "100.09", "0.1"},
                                     {"101", "100.6", "100.99", "whole"}};
    for (const Case& c : cases) {
        const ValueData& value = valueShown(c.shown);
        const Texts numbers = askedWith(5, value);
        ASSERT_FALSE(numbers.empty()) << c.shown;
        EXPECT_EQ(numbers.front(), c.firstAsked);
        EXPECT_EQ(numbers.back(), c.lastAsked);
        const ValueData question = logic.getQuestion(logic.only(5), {&value});
        EXPECT_TRUE(question.display.ends_with(" to the nearest " + c.unit)) << question.display;
        EXPECT_TRUE(logic.testAnswer(question, value));
        EXPECT_EQ(logic.getCorrectAnswerText(question), question.display + " = " + c.shown);
    }
}

TEST_F(RoundingTest, ForeignValueFallsBackOnTheSet) {
    setFor(3, 4567);
    // A value no objective of the set asks about still gets a question about the set.
    const ValueData stranger = record(0, 0, 0, 0, 12345);
    const ValueData question = logic.getQuestion(logic.only(3), {&stranger});
    EXPECT_FALSE(question.display.empty());
    bool answered = false;
    for (const auto& value : set) {
        answered = answered || logic.testAnswer(question, *value);
    }
    EXPECT_TRUE(answered);
}

}  // namespace
