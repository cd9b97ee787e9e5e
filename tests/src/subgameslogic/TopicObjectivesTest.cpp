/*
 * Checks the objectives of the four arithmetic topics from the outside: their menu data, their use
 * through a SubGame, and the values they generate. Menu data is compared with fixed tables, while
 * generated values are drawn many times from a seeded source and tested against a rule per
 * objective. Rules alone can't show that a limit is reached, so a separate test tracks the largest
 * draws. The last test compares raw draws with finished sets, because a zero difference may occur
 * in the former but not in the latter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/Random.h"
#include "src/subgameslogic/TopicProbe.h"
#include "subgameslogic/ShownNumber.h"
#include "subgameslogic/SubGame.h"

namespace {

// Used as an index into the vector from allFourTopics and into counts below, so the order must
// stay the same in all three places.
enum Topic { ADD, SUB, MUL, DIV };

TEST(TopicObjectives, CountsIdsTitlesAndMenuHints) {
    std::vector<TopicUnderTest> topics = allFourTopics();
    const std::size_t counts[] = {20, 19, 20, 16};
    for (int t = 0; t < 4; ++t) {
        // Fatal, because the loop below indexes levels up to the expected count.
        ASSERT_EQ(topics[t].levels.size(), counts[t]) << topics[t].name;
        for (std::size_t i = 0; i < counts[t]; ++i) {
            // Ids have to run from 1 without gaps: TopicUnderTest::level finds an objective at
            // position id - 1.
            EXPECT_EQ(topics[t].levels[i]->id(), int32_t(i + 1));
            EXPECT_EQ(topics[t].levels[i]->tab(), 1);
        }
        const BaseSublevelLogic& logic = *topics[t].logic;
        EXPECT_EQ(logic.levelMenuColumns(), 2);
        // Indexes 0 and 1 are addition and subtraction, which go on to year 6; multiplication and
        // division stop at year 5.
        const std::vector<int32_t> years =
            t < 2 ? std::vector<int32_t>{1, 2, 3, 4, 5, 6} : std::vector<int32_t>{1, 2, 3, 4, 5};
        EXPECT_EQ(logic.yearButtons(), years);
        // Addition and subtraction give an empty tab list, the others none.
        EXPECT_EQ(logic.getTabs().has_value(), t < 2);
        // The optional must hold a list before it can be dereferenced, and for two of the topics
        // it holds none.
        if (logic.getTabs()) {
            EXPECT_TRUE(logic.getTabs()->empty());
        }
    }
    // Menu texts are compared character for character, so an edit to a title in a generator needs
    // the same edit here.
    struct Title {
        Topic topic;
        int32_t id;
        const char *title, *shortTitle;
    };
    const Title titles[] = {
        {ADD, 1, "1. Add numbers up to 10 (Y1)", "1d up to 10"},
        {ADD, 9, "9. Addition of pairs that make 100 (Y3 & Y4)", "= 100"},
        {ADD, 20, "20. Add combinations of decimals 2p (Y5 & Y6)", "2dp + 2dp"},
        {SUB, 3, "3. Subtract ones from a two-digit number (Y2)", "2d - 1d"},
        {SUB, 4, "4. Subtract tens from a two-digit number (Y2)", "2d - 1d"},
        {SUB, 16, "16. Subtract combinations of decimals (1dp) (Y4)", "1dp -1dp"},
        {SUB, 19, "19. Subtract combinations of decimals (2dp) (Y5 & Y6)", "2dp- 2dp"},
        {MUL, 10, "10. Doubles of mulitples of 50 up to 500 (Y3)", "Double 50x up to 500"},
        {MUL, 14, "14. 11 times table (Y4)", "11x"},
        {MUL, 18, "18. Recognise square numbers (up to 15\u00B2 ) (Y5)", "squares up to 15"},
        {MUL, 19, "19. Recognise cube numbers (up to 10\u00B3) (Y5)", "cubes up to 10"},
        {DIV, 2, "2. Division facts for the 2 times table (Y2)", "\u00F72"},
        {DIV, 5, "5. Deriving halves of two simple two-digit even mumbers (Y2)", "Halves 2d"},
        {DIV, 9, "9. Halve numbers up to 200 (Y3)", "\u00F78"},
        {DIV, 14, "14. Division facts for the 12 times table (Y4)", "\u00F712"},
    };
    for (const Title& t : titles) {
        const Level& level = topics[t.topic].level(t.id);
        EXPECT_EQ(level.title(), t.title);
        EXPECT_EQ(level.shortTitle(), t.shortTitle);
    }
}

TEST(TopicObjectives, ATopicStandsOnItsOwnWithChosenObjectives) {
    SubGame addition("Addition", 2, std::make_unique<AdditionLogic>(), true);
    // The ids are passed as 3, 1, yet the text of objective 1 comes first: the result follows the
    // objectives' own order, not the caller's.
    EXPECT_EQ(addition.getLevelsShortString(std::vector<int32_t>{3, 1}), "1d up to 10, 2d + 1d");
    // The active objectives must be chosen before getPossibleAnswers, which is given no objectives
    // here and has to take them from the game.
    addition.setActiveLevelIds({19, 7});
    eng::seedUniform(4);
    ValueSet set;
    addition.getPossibleAnswers(set, 7);
    ASSERT_EQ(set.size(), 7u);
    ValueList values;
    for (const auto& value : set) {
        // These are plain pointers into the set, so the set has to stay alive and unfilled while
        // questions are asked.
        values.push_back(value.get());
    }
    ValueData question;
    // Asking is random, so it is repeated; whatever comes out must be answered by one of the seven
    // values at hand.
    for (int i = 0; i < 20; ++i) {
        addition.getQuestion(values, question);
        ASSERT_FALSE(question.display.empty());
        EXPECT_TRUE(addition.isInValueVector(values, question)) << question.display;
        EXPECT_FALSE(addition.getCorrectAnswerText(question).empty());
    }
}

// What each objective's values look like over many seeded draws.
struct Range {
    Topic topic;
    int32_t objective;
    // Appears in the failure message alone; the check itself is the function in holds, so the two
    // must be kept in step.
    const char* rule;
    std::function<bool(const ValueData&)> holds;
};

// Both ends count as inside.
bool in(double x, double lo, double hi) {
    return x >= lo && x <= hi;
}

TEST(TopicObjectives, ValuesStayInsideTheirObjectivesRanges) {
    const Range ranges[] = {
        {ADD, 1, "sums 2 to 10 of a first number up to 9",
         [](const ValueData& v) {
             // The upper limit of the second number depends on the first: with v1 = 3 it may be 1
             // to 7, which keeps the sum at 10 or less. The display must be the sum, as v5 is 4.
             return in(v.v1, 1, 9) && in(v.v2, 1, 10 - v.v1) && v.v5 == 4 &&
                    v.display == std::to_string(int(v.endValue));
         }},
        {ADD, 2, "sums up to 20", [](const ValueData& v) { return in(v.endValue, 2, 20); }},
        {ADD, 6, "three addends shown as sums 6 to 27",
         [](const ValueData& v) {
             return v.v5 == 4 && in(v.v3, 2, 9) && in(v.endValue, 6, 27) &&
                    v.endValue == v.v1 + v.v2 + v.v3;
         }},
        {ADD, 8, "odd multiples of 5 making 100",
         [](const ValueData& v) { return std::fmod(v.v1, 10) == 5 && v.v1 + v.v2 == 100; }},
        {ADD, 16, "always the three-digit addend",
         [](const ValueData& v) { return v.v5 == 2 && in(v.v2, 150, 899); }},
        {SUB, 6, "from 100, multiples of 10",
         [](const ValueData& v) {
             // The crystal may show the number subtracted (2) or the difference (4), but not the
             // 100 itself.
             return v.v1 == 100 && std::fmod(v.v2, 10) == 0 && (v.v5 == 2 || v.v5 == 4);
         }},
        {SUB, 12, "hundreds, forced to 100 below 200",
         [](const ValueData& v) {
             // For example, 150 has to be paired with 100, while 350 may be paired with 300 or
             // less.
             return std::fmod(v.v2, 100) == 0 && (v.v1 >= 200 ? v.v2 < v.v1 : v.v2 == 100);
         }},
        {SUB, 16, "1.1 - 1.1 is the one forced pair",
         [](const ValueData& v) { return v.v1 == 11 ? v.v2 == 11 : v.v2 < v.v1; }},
        {MUL, 5, "doubles of 11-15, 21-25, ..., 51-55",
         [](const ValueData& v) {
             // The ones digit leaves out the gaps between the groups: 15 passes, but 16 to 20 fail
             // with the digits 6 to 9 and 0.
             const int ones = int(v.v1) % 10;
             return in(v.v1, 11, 55) && in(ones, 1, 5) && v.v2 == 2 * v.v1;
         }},
        {MUL, 10, "doubles of 50 to 500 by 50",
         [](const ValueData& v) { return in(v.v1, 50, 500) && std::fmod(v.v1, 50) == 0; }},
        {MUL, 16, "never doubles above 990", [](const ValueData& v) { return in(v.v1, 100, 990); }},
        {MUL, 18, "squares 4 to 225",
         [](const ValueData& v) { return v.v2 == v.v1 * v.v1 && in(v.v1, 2, 15) && v.v3 == 1; }},
        {MUL, 20, "2dp doubles",
         [](const ValueData& v) { return v.v3 == 0.01 && in(v.v2, 4, 1980); }},
        {DIV, 1, "halves 1 to 10",
         [](const ValueData& v) { return in(v.endValue, 1, 10) && v.v2 == 2; }},
        {DIV, 5, "even 20 to 88",
         [](const ValueData& v) {
             return in(v.v1, 20, 88) && std::fmod(v.v1, 2) == 0 && in(v.endValue, 10, 44);
         }},
        {DIV, 9, "even 2 to 198, never 200",
         [](const ValueData& v) { return in(v.v1, 2, 198) && std::fmod(v.v1, 2) == 0; }},
        {DIV, 12, "9 times table facts",
         [](const ValueData& v) { return v.v2 == 9 && in(v.endValue, 1, 12); }},
    };
    std::vector<TopicUnderTest> topics = allFourTopics();
    // Seeded once for the whole table, so adding or moving a row changes the draws of the rows
    // after it. The rules must hold for any draw, not for this seed alone.
    eng::seedUniform(2024);
    for (const Range& r : ranges) {
        const Level& level = topics[r.topic].level(r.objective);
        // One object is reused for all draws, so generateAnswer has to overwrite the fields that
        // the rule reads.
        ValueData value;
        for (int i = 0; i < 3000; ++i) {
            topics[r.topic].logic->generateAnswer(level, value);
            // Stops at the first bad draw, which avoids up to 3000 messages for one broken rule.
            ASSERT_TRUE(r.holds(value)) << topics[r.topic].name << " " << r.objective << ": "
                                        << r.rule << " (" << value.v1 << ", " << value.v2 << ")";
        }
    }
}

TEST(TopicObjectives, TopOfALongRangeIsReachedButNeverItsLastValues) {
    std::vector<TopicUnderTest> topics = allFourTopics();
    eng::seedUniform(77);
    // Zero lies below the smallest values, 100 for the doubles and 2 for the halves, so the first
    // draw replaces it.
    double topDouble = 0, topHalf = 0;
    ValueData value;
    for (int i = 0; i < 30000; ++i) {
        topics[MUL].logic->generateAnswer(topics[MUL].level(16), value);
        topDouble = std::max(topDouble, value.v1);
        topics[DIV].logic->generateAnswer(topics[DIV].level(9), value);
        topHalf = std::max(topHalf, value.v1);
    }
    // Equality tests two things: a draw above 990 fails, and so does a range whose top is never
    // drawn. The 30000 draws give the top a good chance to appear; 2 to 198 holds just 99 even
    // numbers.
    EXPECT_EQ(topDouble, 990);
    EXPECT_EQ(topHalf, 198);
}

TEST(TopicObjectives, ZeroDifferencesAreDrawnButNeverEnterASet) {
    SubtractionLogic logic;
    // Owns the objectives; the reference below and the pointer passed to getPossibleAnswers both
    // point into it.
    const std::vector<std::unique_ptr<Level>> levels = logic.getLevels();
    const Level& level = *levels[15];  // 1dp - 1dp, where 1.1 - 1.1 can be drawn
    eng::seedUniform(5);
    int zeros = 0;
    ValueData value;
    for (int i = 0; i < 20000; ++i) {
        logic.generateAnswer(level, value);
        // A drawn 1.1 - 1.1 counts when its difference is the number shown; the same pair with v5
        // = 1 shows 1.1 instead.
        zeros += shownScaled(value) == 0 ? 1 : 0;
    }
    ASSERT_GT(zeros, 0);  // the rule below is really exercised
    ValueSet set;
    // Many sets are filled because a zero is a matter of chance: 300 rounds of 30 values would be
    // likely to let one through if sets took every draw.
    for (int round = 0; round < 300; ++round) {
        logic.getPossibleAnswers({&level}, set, 30);
        for (const auto& slot : set) {
            ASSERT_NE(shownScaled(*slot), 0) << slot->display;
        }
    }
}

}  // namespace
