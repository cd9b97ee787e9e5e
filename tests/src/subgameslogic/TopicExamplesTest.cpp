/*
 * Checks the four arithmetic generators against worked cases: stored numbers and a scale go in,
 * and question texts, answer texts and answer matches come out. Small builders fill a ValueData
 * for each kind of topic. The table test scripts the random source, asks the probe for an
 * objective's questions about a value, then checks the list's length before it reads the first
 * entry. The remaining tests pin the order of a list, the order of numbers in an answer text, and
 * which values count as equal answers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/subgameslogic/TopicProbe.h"
#include "src/util/ScriptedUniform.h"

namespace {

// These numbers index the vector from allFourTopics, so their order has to match the order in
// which that function adds its topics.
enum Topic { ADD, SUB, MUL, DIV };

// Numbers are stored unscaled: 3 with scale 0.1 reads as 0.3. In the table below, shown picks the
// number on the crystal: 1 the first, 2 the second, 4 the result, so sum(21, 29, 0, 1, 4, 50) is a
// crystal 50.
ValueData sum(double v1, double v2, double v3, double scale, double shown, double end) {
    ValueData v;
    v.v1 = v1;
    v.v2 = v2;
    v.v3 = v3;
    v.v4 = scale;
    v.v5 = shown;
    v.endValue = end;
    return v;
}

// The result sits in v2, so endValue is not set here. The scale applies to both numbers:
// product(23, 46, 0.1) reads as double 2.3 = 4.6.
ValueData product(double n, double p, double scale) {
    ValueData v;
    v.v1 = n;
    v.v2 = p;
    v.v3 = scale;
    return v;
}

// The scale applies to the dividend and the result but not to the divisor: quotient(98, 2, 0.1)
// stores 49 in endValue and reads as 9.8 divided by 2 = 4.9.
ValueData quotient(double dividend, double divisor, double scale) {
    ValueData v;
    v.v1 = dividend;
    v.v2 = divisor;
    v.v3 = scale;
    v.endValue = dividend / divisor;
    return v;
}

struct Example {
    Topic topic;
    int32_t objective;
    ValueData value;
    double r;  // every random fraction while the questions are built
    // The exact length of the question list; 0 says that the objective has nothing to ask about
    // this value.
    std::size_t count;
    const char* firstQuestion;
    const char* correctText;
};

// The worked examples: a value, the objective asking about it, every question it gets.
const Example EXAMPLES[] = {
    // A crystal 0.3 of addition objective 14 (first addend 3, scale 0.1).
    {ADD, 14, sum(3, 7, 0, 0.1, 1, 10), 0.0, 2, "? + 0.7 = 1", "0.3 + 0.7 = 1"},
    {ADD, 1, sum(3, 7, 0, 0.1, 1, 10), 0.0, 0, "", ""},
    // A crystal 50 of objective 5 asked under objective 7, as either addend.
    {ADD, 7, sum(21, 29, 0, 1, 4, 50), 0.0, 2, "? + 50 = 100", "50 + 50 = 100"},
    // Objective 16 shows the three-digit addend; swapped, the known addend goes second.
    {ADD, 16, sum(30, 500, 0, 1, 2, 530), 0.0, 79, "21 + ? = 521", "21 + 500 = 521"},
    {ADD, 16, sum(30, 500, 0, 1, 2, 530), 0.9, 79, "? + 21 = 521", "21 + 500 = 521"},
    {ADD, 6, sum(2, 2, 2, 1, 4, 6), 0.0, 1, "2 + 2 + 2 = ?", "2 + 2 + 2 = 6"},
    {ADD, 3, sum(21, 3, 0, 1, 4, 24), 0.9, 1, "3 + 21 = ?", "21 + 3 = 24"},
    {ADD, 18, sum(11, 89, 0, 0.01, 2, 100), 0.0, 2, "? + 0.11 = 1", "0.89 + 0.11 = 1"},
    // Objective 12 asks a difference below 100 only as (900 + d) - 900.
    {SUB, 12, sum(150, 100, 0, 1, 4, 50), 0.0, 1, "950 - 900 = ?", "950 - 900 = 50"},
    // Objective 6 asks a crystal 30 as the number subtracted or as the difference.
    {SUB, 6, sum(100, 30, 0, 1, 2, 70), 0.0, 2, "100 - ? = 70", "100 - 30 = 70"},
    {SUB, 6, sum(100, 30, 0, 1, 4, 70), 0.0, 2, "100 - ? = 30", "100 - 70 = 30"},
    {SUB, 16, sum(11, 11, 0, 0.1, 1, 0), 0.0, 88 + 78, "1.2 - ? = 0.1", "1.2 - 1.1 = 0.1"},
    {SUB, 17, sum(100, 11, 0, 0.01, 2, 89), 0.0, 2, "1 - ? = 0.89", "1 - 0.11 = 0.89"},
    // Multiplication: doubles, powers and tables.
    {MUL, 5, product(55, 110, 1), 0.0, 1, "double 55 = ?", "double 55 = 110"},
    {MUL, 1, product(7, 14, 1), 0.0, 1, "double 7 = ?", "double 7 = 14"},
    {MUL, 18, product(8, 16, 1), 0.0, 1, "4\u00B2", "4\u00B2"},
    {MUL, 19, product(3, 27, 1), 0.0, 1, "3\u00B3", "3\u00B3"},
    {MUL, 2, product(8, 16, 1), 0.9, 1, "8 x 2 = ?", "8 x 2 = 16"},
    {MUL, 2, product(8, 16, 1), 0.1, 1, "2 x 8 = ?", "2 x 8 = 16"},
    {MUL, 6, product(4, 12, 1), 0.1, 1, "3 x 4 = ?", "3 x 4 = 12"},
    {MUL, 17, product(23, 46, 0.1), 0.0, 1, "double 2.3 = ?", "double 2.3 = 4.6"},
    {MUL, 20, product(23, 46, 0.1), 0.0, 0, "", ""},
    {MUL, 20, product(230, 460, 0.01), 0.0, 1, "double 2.3 = ?", "double 2.3 = 4.6"},
    // Division: halves and facts.
    {DIV, 1, quotient(14, 2, 1), 0.0, 1, "Half of 14 = ?", "14 \u00F7 2 = 7"},
    {DIV, 15, quotient(98, 2, 0.1), 0.0, 1, "Half of 9.8 = ?", "9.8 \u00F7 2 = 4.9"},
    {DIV, 16, quotient(98, 2, 0.01), 0.0, 1, "Half of 0.98 = ?", "0.98 \u00F7 2 = 0.49"},
    {DIV, 2, quotient(8, 2, 1), 0.0, 1, "8 \u00F7 2 = ?", "8 \u00F7 2 = 4"},
    {DIV, 5, quotient(88, 2, 1), 0.0, 1, "Half of 88 = ?", "88 \u00F7 2 = 44"},
    {DIV, 1, quotient(88, 2, 1), 0.0, 0, "", ""},
};

TEST(TopicExamples, QuestionsAndCorrectAnswersReadAsWorkedOut) {
    std::vector<TopicUnderTest> topics = allFourTopics();
    for (const Example& e : EXAMPLES) {
        TopicUnderTest& topic = topics[e.topic];
        // Has to be in place before the questions are built, since the fraction decides their
        // order of operands: for objective 16 of addition, 0.0 gives "21 + ? = 521" and 0.9 gives
        // "? + 21 = 521".
        ScriptedUniform source({e.r});
        // This refers to the probe's own list, which the next questionsFor call on the same topic
        // clears, so a row's checks must finish before another list is requested.
        const CompatibleAnswers& questions = topic.questionsFor(topic.level(e.objective), e.value);
        const std::string context =
            std::string(topic.name) + " " + std::to_string(e.objective) + " " + e.firstQuestion;
        // Fatal on purpose: with a wrong count, questions[0] below could read from an empty list.
        ASSERT_EQ(questions.size(), e.count) << context;
        if (e.count == 0) {
            continue;
        }
        EXPECT_EQ(questions[0].display, e.firstQuestion) << context;
        if (*e.correctText != '\0') {
            EXPECT_EQ(topic.logic->getCorrectAnswerText(questions[0]), e.correctText) << context;
        }
        // Just the first text is compared, but the value must answer the whole list, for instance
        // all 79 questions of addition objective 16.
        for (const ValueData& q : questions) {
            EXPECT_TRUE(topic.logic->testAnswer(q, e.value)) << context << ": " << q.display;
        }
    }
}

TEST(TopicExamples, SubtractionFromTenListsEveryPairInOrder) {
    std::vector<TopicUnderTest> topics = allFourTopics();
    // The crystal is the difference 7. Taking a = 5, 6 or 7 would need b = -2, -1 or 0, so the
    // list starts at 8 - 1.
    const CompatibleAnswers& questions =
        topics[SUB].questionsFor(topics[SUB].level(1), sum(9, 2, 0, 1, 4, 7));
    std::vector<std::string> texts;
    for (const ValueData& q : questions) {
        texts.push_back(q.display);
    }
    // a from 5 to 10 with a - b = 7 and 1 <= b <= min(9, a - 1).
    EXPECT_EQ(texts, (std::vector<std::string>{"8 - 1 = ?", "9 - 2 = ?", "10 - 3 = ?"}));
}

TEST(TopicExamples, CorrectAnswerTextsKeepTheStoredOrder) {
    AdditionLogic addition;
    ValueData shownSwapped = sum(3, 4, 0, 1, 5, 7);
    shownSwapped.display = "4 + 3 = ?";
    // The text comes from the stored 3 and 4, not from the swapped display, so it differs from the
    // question the player saw.
    EXPECT_EQ(addition.getCorrectAnswerText(shownSwapped), "3 + 4 = 7");
    // Scaling 1000 by 0.01 must read "10", without a point or trailing zeros.
    ValueData decimals = sum(211, 789, 0, 0.01, 5, 1000);
    EXPECT_EQ(addition.getCorrectAnswerText(decimals), "2.11 + 7.89 = 10");
    SubtractionLogic subtraction;
    EXPECT_EQ(subtraction.getCorrectAnswerText(sum(100, 1, 0, 0.1, 2, 99)), "10 - 0.1 = 9.9");
}

TEST(TopicExamples, ACrystalAnswersWhateverRoleItWasMadeIn) {
    AdditionLogic addition;
    // 0.3 made as a first addend answers a question hiding a second addend of 0.3.
    const ValueData crystal = sum(3, 7, 0, 0.1, 1, 10);
    // The hidden second addend is 3 x 0.1 and the crystal's shown first addend is also 3 x 0.1, so
    // the differing roles don't matter.
    EXPECT_TRUE(addition.testAnswer(sum(7, 3, 0, 0.1, 2, 10), crystal));
    // With v5 = 1 the same sum hides 0.7, which 0.3 does not answer.
    EXPECT_FALSE(addition.testAnswer(sum(7, 3, 0, 0.1, 1, 10), crystal));
    // 3 at scale 1 is not 0.3.
    EXPECT_FALSE(addition.testAnswer(sum(3, 7, 0, 1, 1, 10), crystal));

    Multiplication multiplication;
    // 4.6 of the 1dp doubles is not 4.6 of the 2dp doubles.
    EXPECT_FALSE(multiplication.testAnswer(product(23, 46, 0.1), product(230, 460, 0.01)));
    // Equal products are enough: 8 x 2 and 4 x 4 both give 16.
    EXPECT_TRUE(multiplication.testAnswer(product(8, 16, 1), product(4, 16, 1)));
    Division division;
    // 14 / 2 and 35 / 5 share the quotient 7, though dividend and divisor differ.
    EXPECT_TRUE(division.testAnswer(quotient(14, 2, 1), quotient(35, 5, 1)));
    // Both store the quotient 49, but the scales turn it into 4.9 and 0.49.
    EXPECT_FALSE(division.testAnswer(quotient(98, 2, 0.1), quotient(98, 2, 0.01)));
}

}  // namespace
