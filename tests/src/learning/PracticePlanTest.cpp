/*
 * Tests how a practice plan, built from recorded facts, steers a question generator, and how CSV
 * fields are quoted. The plan tests build facts from questions, hand the plan pointers to them,
 * and check the weights it gives or the values it seeds. In the generator tests each round fills
 * the answer set, lets the plan change it through raw pointers, and then looks for the missed
 * fact's answer in the same set. Both seed the shared random source first and hand it an empty
 * source at the end. The CSV test stands apart and runs a table of inputs through one assertion.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/Random.h"
#include "general/SubGameIds.h"
#include "learning/Csv.h"
#include "learning/PracticePlan.h"
#include "src/subgameslogic/GeneratorProbe.h"
#include "subgameslogic/Division.h"
#include "subgameslogic/MultiplesFactorsLogic.h"

namespace {

using learning::Fact;
using learning::PracticePlan;

// Two askings with at most one right leave at least one miss in any box: box 1 gives 0 of 2, box 4
// gives 1 of 2.
Fact missedFact(int32_t topic, int32_t objective, const ValueData& question, int32_t box = 1) {
    Fact fact;
    fact.topic = topic;
    fact.objective = objective;
    fact.question = question.display;
    fact.numbers = Fact::numbersOf(question);
    fact.asked = 2;
    fact.right = box > 1 ? 1 : 0;
    fact.box = box;
    return fact;
}

TEST(PracticePlan, FavoursLowBoxesAndLeavesSureFactsOut) {
    ValueData q;
    q.display = "56 \xC3\xB7 7 = ?";
    Fact low = missedFact(SubGameIds::DIVISION, 11, q, 1);
    // The copy keeps the same numbers, so only the display text tells the two questions apart.
    ValueData q2 = q;
    q2.display = "63 \xC3\xB7 7 = ?";
    Fact higher = missedFact(SubGameIds::DIVISION, 11, q2, 4);
    Fact sure = higher;
    sure.question = "14 \xC3\xB7 7 = ?";
    sure.asked = sure.right = 3;  // never missed and in box 4
    const PracticePlan plan(SubGameIds::DIVISION, {&low, &higher, &sure});
    // The fact left out shares box 4 with "63 ÷ 7", which stays because one of its two answers was
    // wrong.
    EXPECT_EQ(plan.facts().size(), 2u);
    EXPECT_EQ(plan.weight(11, q), 8);
    EXPECT_EQ(plan.weight(11, q2), 1);
    EXPECT_EQ(plan.weight(10, q), 8);  // one fact per question, whichever objective asks it
    ValueData other;
    other.display = "14 \xC3\xB7 7 = ?";
    EXPECT_EQ(plan.weight(11, other), 0);
}

// A plan on the generator puts the missed facts' answers on the wall and asks them most.
TEST(PracticePlan, SeedsTheWallAndAsksTheMissedFacts) {
    GeneratorProbe<Division> logic;
    eng::seedUniform(31);
    const Levels active = logic.some({2, 11});  // the 2 and 7 division facts
    ValueSet set;
    logic.getPossibleAnswers(active, set, 8);
    // The fact 56 ÷ 7 = ? (answer 8), asked through objective 11.
    ValueData answer8;
    answer8.v1 = 56, answer8.v2 = 7, answer8.v3 = 1, answer8.endValue = 8;
    const std::vector<ValueData> questions = logic.questionsFor(11, answer8);
    // An assertion that ends the test, because the next line reads the first element.
    ASSERT_EQ(questions.size(), 1u);
    const Fact fact = missedFact(SubGameIds::DIVISION, 11, questions[0]);
    const PracticePlan plan(SubGameIds::DIVISION, {&fact});

    int seededRounds = 0, favoured = 0, asked = 0;
    for (int round = 0; round < 40; ++round) {
        logic.getPossibleAnswers(active, set, 8);
        std::vector<ValueData*> slots;
        // The set keeps ownership; the pointers are gathered again each round, after the refill,
        // so none is left over from the previous one.
        for (auto& s : set)
            slots.push_back(s.get());
        plan.seedValues(logic, active, slots);
        const bool onWall = std::any_of(set.begin(), set.end(), [&](const auto& v) {
            return logic.testAnswer(questions[0], *v);
        });
        seededRounds += onWall ? 1 : 0;
        ValueList values;
        for (auto& s : set)
            values.push_back(s.get());
        // The bias is lent for this one call. The plan is declared after the generator and so is
        // destroyed first; clearing the pointer keeps the generator from holding it beyond that.
        logic.setQuestionBias(&plan);
        const ValueData q = logic.getQuestion(active, values);
        logic.setQuestionBias(nullptr);
        ++asked;
        if (q.display == fact.question) {
            ++favoured;
            EXPECT_EQ(logic.questionLevelId(), 11);
        }
    }
    EXPECT_EQ(seededRounds, 40);
    // Three in four questions come from the plan when a favoured fact is reachable.
    EXPECT_GE(favoured, asked / 2) << favoured << " of " << asked;
    // With 40 questions asked, the two bounds accept 20 to 39 favoured ones.
    EXPECT_LT(favoured, asked);  // and some are ordinary
    eng::setUniformSource({});
}

TEST(PracticePlan, SeedsWithinTheObjectivesBlockOfABlockSet) {
    GeneratorProbe<MultiplesFactorsLogic> logic;
    eng::seedUniform(5);
    const Levels active = logic.some({1, 3});  // multiples (3 slots), then primes (3 slots)
    ValueData prime;
    prime.display = "Shoot a prime number";
    prime.v1 = 3;
    prime.endValue = 13;
    const Fact fact = missedFact(SubGameIds::MULTIPLES_FACTORS_PRIME_SQUARE_CUBE, 3, prime);
    const PracticePlan plan(fact.topic, {&fact});
    ValueSet set;
    for (int round = 0; round < 20; ++round) {
        logic.getPossibleAnswers(active, set, 7);
        std::vector<ValueData*> slots;
        for (auto& s : set)
            slots.push_back(s.get());
        plan.seedValues(logic, active, slots);
        // Seven values are requested but two blocks of three make six. Stopping here on another
        // size protects the fixed indexes below.
        ASSERT_EQ(set.size(), 6u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(set[i]->v1, 1) << "the multiples' block keeps its kind";
        }
        // The search starts at the fourth slot, so a match among the multiples does not count as
        // seeding the primes' block.
        EXPECT_TRUE(std::any_of(set.begin() + 3, set.end(),
                                [&](const auto& v) { return logic.testAnswer(prime, *v); }));
    }
    eng::setUniformSource({});
}

TEST(Csv, QuotesEveryFieldAndDisarmsFormulasAndDates) {
    using learning::csvField;
    using learning::CsvKind;
    // The expected field is the whole output, outer quotes included.
    struct Case {
        const char* text;
        CsvKind kind;
        const char* field;
    };
    for (const Case& c : {
             Case{"7 x 8 = ?", CsvKind::Text, "\"7 x 8 = ?\""},
             Case{"a,b", CsvKind::Text, "\"a,b\""},
             Case{"say \"hi\"", CsvKind::Text, "\"say \"\"hi\"\"\""},
             Case{"two\nlines", CsvKind::Text, "\"two\nlines\""},
             Case{" Tom ", CsvKind::Text, "\" Tom \""},
             Case{"", CsvKind::Text, "\"\""},
             // What a spreadsheet would run as a formula.
             Case{"=SUM(A1)", CsvKind::Text, "\"'=SUM(A1)\""},
             Case{"@x", CsvKind::Text, "\"'@x\""},
             Case{"+1", CsvKind::Text, "\"'+1\""},
             Case{"-2", CsvKind::Text, "\"'-2\""},
             Case{"\t=1", CsvKind::Text, "\"'\t=1\""},
             Case{"x;=HYPERLINK(A1);", CsvKind::Text, "\"x;=HYPERLINK(A1);\""},
             Case{"? - 7 = 12", CsvKind::Text, "\"? - 7 = 12\""},
             // What it would read as a date, a time, a fraction or a decimal.
             Case{"3/5", CsvKind::Text, "\"'3/5\""},
             Case{"11:15", CsvKind::Text, "\"'11:15\""},
             Case{"1-2", CsvKind::Text, "\"'1-2\""},
             Case{"2.5", CsvKind::Text, "\"'2.5\""},
             Case{"1/2/3", CsvKind::Text, "\"'1/2/3\""},
             Case{"56", CsvKind::Text, "\"56\""},
             Case{"3/5 of 20", CsvKind::Text, "\"3/5 of 20\""},
             // Our own numbers and times as they are.
             Case{"75", CsvKind::Value, "\"75\""},
             Case{"2027-01-04 18:40", CsvKind::Value, "\"2027-01-04 18:40\""},
         }) {
        // All rows share this assertion, so the input text is printed to show which one failed.
        EXPECT_EQ(csvField(c.text, c.kind), c.field) << c.text;
    }
    // The comma inside "b,c" stays within its field, the empty field still gets its quotes, and
    // the line ends in CR LF.
    EXPECT_EQ(learning::csvLine({"a", "b,c", ""}), "\"a\",\"b,c\",\"\"\r\n");
}

}  // namespace
