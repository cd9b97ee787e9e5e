/*
 * Tests the worked lines that explain an answer, both against a table of exact texts and by a wide
 * sweep over generated questions. The sweep takes values from a seeded generator, asks for the
 * questions each value answers, and turns each sampled question into a line. That line goes
 * through the independent arithmetic checker, a test of its ending, checkMeaning for claims that
 * are not sums, and a lookup of its characters in the font set. The checker is itself tested on
 * right and wrong sums, since the sweep relies on it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "engine/platform/Random.h"
#include "fonts/FontBaker.h"
#include "general/SubGameIds.h"
#include "learning/WorkedLine.h"
#include "src/learning/WorkedLineCheck.h"
#include "src/subgameslogic/GeneratorProbe.h"
#include "subgameslogic/AdditionLogic.h"
#include "subgameslogic/Division.h"
#include "subgameslogic/FractionsLogic.h"
#include "subgameslogic/FractionsToDecimals.h"
#include "subgameslogic/FractionsToPercent.h"
#include "subgameslogic/MultiplesFactorsLogic.h"
#include "subgameslogic/Multiplication.h"
#include "subgameslogic/ReadingNumbers.h"
#include "subgameslogic/RomanNumeralsLogic.h"
#include "subgameslogic/RoundingNumbersLogic.h"
#include "subgameslogic/SimplifyFractionsLogic.h"
#include "subgameslogic/SubtractionLogic.h"
#include "subgameslogic/TimeInWords.h"

namespace {

using learning::workedLine;

// Decodes UTF-8 (the lines are our own, so well formed).
std::vector<char32_t> codePoints(const std::string& text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The first byte tells how many bytes the character takes; the index later advances by
        // that length, so it lands on a first byte again.
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // The mask strips the length bits from the first byte. For the minus sign E2 88 92 it
        // keeps 2, and the two following bytes add six bits each: 2, then 0x88, then 0x2212.
        char32_t code = length == 1 ? c : c & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + size_t(k)]) & 0x3F);
        }
        out.push_back(code);
        i += size_t(length);
    }
    return out;
}

// Gives the result in whole thousandths, so callers compare integers instead of doubles. For 3450
// and unit 100, 34.5 + 0.5 floors to 35, which gives 3500 and returns 3500000. The small addition
// keeps a quotient that lands a hair under a half from rounding down.
long roundHalfUp(double n, double unit) {
    return std::lround(std::floor(n / unit + 0.5 + 1e-9) * unit * 1000);
}

// What each topic's line must say beyond its sums, read from the line alone.
void checkMeaning(int32_t topic, const std::string& line, const ValueData& question,
                  const ValueData* hit) {
    std::smatch m;
    static const std::regex countOn(R"(count on from ([\d.]+) to ([\d.]+), that is ([\d.]+)$)");
    // Tried for every topic, because this phrase has no equals sign and the chain checker can't
    // judge it. "Count on from 7 to 15, that is 8" needs 15 − 7 = 8; lines without the phrase pass
    // on.
    if (std::regex_search(line, m, countOn)) {
        EXPECT_NEAR(std::stod(m[2]) - std::stod(m[1]), std::stod(m[3]), 1e-9) << line;
    }
    if (topic == SubGameIds::TIME_IN_WORDS) {
        static const std::regex moved(R"((\d+) minutes? (after|before) (\d+):00 is (\d+):(\d\d)$)");
        static const std::regex onTheHour(R"( o'clock is (\d+):00$)");
        if (std::regex_search(line, m, moved)) {
            int minutes =
                std::stoi(m[3]) * 60 + (m[2] == "after" ? std::stoi(m[1]) : -std::stoi(m[1]));
            // Wraps around the twelve-hour clock. Ten minutes before 1:00 is 50; 50 + 660 = 710,
            // modulo 720 stays 710, and adding 60 gives 770, which is 12:50.
            minutes = (minutes + 11 * 60) % (12 * 60) + 60;  // 1:00 .. 12:59
            EXPECT_EQ(minutes / 60, std::stoi(m[4])) << line;
            EXPECT_EQ(minutes % 60, std::stoi(m[5])) << line;
        } else {
            // A line that moves no minutes must state a full hour.
            EXPECT_TRUE(std::regex_search(line, onTheHour)) << line;
        }
    }
    if (topic == SubGameIds::ROUND_NUMBERS) {
        static const std::regex rounds(
            R"(^([\d.]+): the (\w+) digit is (\d), so it rounds (up|down) to ([\d.]+)$)");
        // The captures are read below, so a line of another shape ends this function here. The
        // sweep itself goes on to its next check.
        ASSERT_TRUE(std::regex_match(line, m, rounds)) << line;
        // Maps the name of the deciding digit to its place value. The unit rounded to is ten times
        // that: the tens digit decides rounding to 100.
        static const std::map<std::string, double> places = {
            {"thousands", 1000}, {"hundreds", 100},    {"tens", 10},          {"ones", 1},
            {"tenths", 0.1},     {"hundredths", 0.01}, {"thousandths", 0.001}};
        ASSERT_TRUE(places.count(m[2])) << line;
        const double place = places.at(m[2]);
        const double n = std::stod(m[1]);
        // Shifts the deciding digit into the ones place and takes it off: 3450 / 10 = 345, and 345
        // % 10 = 5. The small addition guards decimals such as tenths against a quotient just
        // below a whole number.
        const long digit = std::lround(std::floor(n / place + 1e-6)) % 10;
        EXPECT_EQ(digit, std::stol(m[3])) << line;
        // A digit of 5 or more must say "up" and a smaller one "down"; the equality tests both
        // directions at once.
        EXPECT_EQ(m[4] == "up", digit >= 5) << line;
        EXPECT_EQ(roundHalfUp(n, place * 10), std::lround(std::stod(m[5]) * 1000)) << line;
        // The unit the question names is the one rounded to.
        const std::string unit = question.display.substr(question.display.rfind(' ') + 1);
        // The question's last word is the unit, with "whole" standing for 1. In "Round 3450 to the
        // nearest 100" it is 100, which must equal ten times the tens place.
        EXPECT_NEAR(unit == "whole" ? 1 : std::stod(unit), place * 10, 1e-9) << line;
    }
    if (topic == SubGameIds::MULTIPLES_FACTORS_PRIME_SQUARE_CUBE) {
        static const std::regex claim(
            R"(^(\d+) is (not )?a (multiple of|factor of|prime number|square number|cube number) ?(\d*))");
        ASSERT_TRUE(std::regex_search(line, m, claim)) << line;
        const long x = std::stol(m[1]);
        // The group takes part in the match only when the line says "not", so its presence alone
        // marks a denial.
        const bool negative = m[2].matched;
        const std::string kind = m[3];
        const long named = m[4].length() > 0 ? std::stol(m[4]) : 0;
        // A line must deny exactly when a wrongly hit value was passed in. The number it speaks of
        // is then that value; otherwise it is the question's own answer.
        EXPECT_EQ(negative, hit != nullptr) << line;
        EXPECT_EQ(double(x), negative ? hit->endValue : question.endValue) << line;
        // Works out afresh whether the claimed property is true of x, so the line's wording is
        // tested against the arithmetic and not against the generator.
        bool holds = false;
        if (kind == "multiple of") {
            holds = x % named == 0;
        } else if (kind == "factor of") {
            holds = named % x == 0;
        } else if (kind == "prime number") {
            // Starting from x > 1 keeps 1 from counting as prime. Trial division can stop at the
            // square root, as a larger divisor would have a smaller partner.
            holds = x > 1;
            for (long p = 2; p * p <= x; ++p)
                holds = holds && x % p != 0;
        } else {
            const int e = kind == "square number" ? 2 : 3;
            // The root is rounded to a whole number and raised again, so a root computed as
            // 2.9999… for 27 still gives 3 and 3³ = 27.
            const long r = std::lround(std::pow(double(x), 1.0 / e));
            holds = std::lround(std::pow(double(r), e)) == x;
        }
        EXPECT_EQ(holds, !negative) << line;
        // A denial other than for primes must also show its reason in products.
        if (negative && kind != "prime number") {
            // A bracket "p = a, q = b" with a < x < b shows x falls between two that would do.
            static const std::regex products(R"(= (\d+))");
            // Collects the numbers after each equals sign in order. "21 is not a multiple of 6: 6
            // × 3 = 18, 6 × 4 = 24" gives 18 and 24, which enclose 21.
            std::vector<long> seen;
            for (std::sregex_iterator it(line.begin(), line.end(), products), end; it != end;
                 ++it) {
                seen.push_back(std::stol((*it)[1]));
            }
            // A number larger than the one it should divide is plainly no factor, so no product is
            // demanded there. For other factor lines the products must enclose the named number
            // instead of x.
            if (!(kind == "factor of" && x > named)) {
                ASSERT_FALSE(seen.empty()) << line;
                EXPECT_GT(seen.back(), kind == "factor of" ? named : x) << line;
                // With a single product shown there is no lower neighbour, and just the upper
                // bound is tested.
                if (seen.size() >= 2) {
                    EXPECT_LT(seen[seen.size() - 2], kind == "factor of" ? named : x) << line;
                }
            }
        }
    }
}

// Over every objective and many seeds: every question's line is non-empty, its sums are right,
// it ends at the value the crystal shows (the multiples topic: it says truly why the value hit
// fails), and the fonts can draw every sign of it.
template <class Logic>
void checkTopic(int32_t topic, int32_t rounds = 25) {
    // Built once for each Logic the template is used with, and kept as a set for quick lookup of
    // each character.
    static const std::vector<char32_t> fontSet = assetc::gameCharacterSet();
    static const std::set<char32_t> drawable(fontSet.begin(), fontSet.end());
    GeneratorProbe<Logic> logic;
    // Adding the topic gives each topic its own sequence, which stays the same from run to run.
    eng::seedUniform(20261222 + uint64_t(topic));
    int lines = 0, sides = 0;
    for (const auto& objective : logic.levels()) {
        // With one objective active at a time, the values on the wall come from the same objective
        // the questions are asked for.
        const Levels active = {objective.get()};
        ValueSet set;
        for (int32_t round = 0; round < rounds; ++round) {
            logic.getPossibleAnswers(active, set, 7);
            for (const auto& value : set) {
                const std::vector<ValueData> questions = logic.questionsFor(*objective, *value);
                // Long candidate lists are sampled evenly.
                const size_t stride = std::max<size_t>(1, questions.size() / 12);
                // At most 23 questions are taken per value: 23 candidates give stride 1 and are
                // all used, while 30 give stride 2 and 15 are used.
                for (size_t qi = 0; qi < questions.size(); qi += stride) {
                    const ValueData& question = questions[qi];
                    // The first value on the wall that doesn't answer the question plays the
                    // wrongly hit one. It stays null when every value is a right answer.
                    const ValueData* miss = nullptr;
                    for (const auto& other : set) {
                        if (!logic.testAnswer(question, *other)) {
                            miss = other.get();
                            break;
                        }
                    }
                    const bool multiples = topic == SubGameIds::MULTIPLES_FACTORS_PRIME_SQUARE_CUBE;
                    // The multiples topic needs both passes: with a miss the line must deny, and
                    // with null it must confirm the right answer.
                    for (const ValueData* hit : {miss, static_cast<const ValueData*>(nullptr)}) {
                        if (!multiples && hit == nullptr && miss != nullptr) {
                            continue;  // the value hit plays no part outside that topic
                        }
                        const std::string line = workedLine(topic, question, hit);
                        // Attaches the objective, question and line to failures raised in this
                        // scope, including those from checkMeaning.
                        SCOPED_TRACE("objective " + std::to_string(objective->id()) + ", " +
                                     question.display + " -> " + line);
                        ++lines;
                        ASSERT_FALSE(line.empty());
                        // The counter is passed by reference and grows over the whole sweep, for
                        // the check at the end.
                        for (const std::string& problem : workedcheck::chainProblems(line, sides)) {
                            ADD_FAILURE() << problem;
                        }
                        if (!multiples) {
                            // The space or slash in front keeps a longer number from passing: a
                            // line ending in 115 does not satisfy a value shown as 15.
                            EXPECT_TRUE(line.ends_with(" " + value->display) ||
                                        line.ends_with("/" + value->display))
                                << "does not end at " << value->display;
                        }
                        // The hit is withheld for the other topics, as checkMeaning reads it for
                        // multiples only.
                        checkMeaning(topic, line, question, multiples ? hit : nullptr);
                        for (char32_t c : codePoints(line)) {
                            EXPECT_TRUE(drawable.count(c))
                                << "no glyph U+" << std::hex << unsigned(c);
                        }
                    }
                }
            }
        }
    }
    // A sweep that produced few or no questions would otherwise pass without testing anything.
    EXPECT_GT(lines, 50);
    // The checker did read the sums (rounding and clock lines are read by checkMeaning alone).
    if (topic != SubGameIds::ROUND_NUMBERS && topic != SubGameIds::TIME_IN_WORDS) {
        // Sides that can't be read are skipped silently, so this floor shows that the checker
        // found real sums and didn't pass the lines unread.
        EXPECT_GT(sides, lines / 2);
    }
    eng::setUniformSource({});
}

TEST(WorkedLine, CheckerCatchesWrongSums) {
    int sides = 0;
    // Covers the checker's separate readings: fractions, Roman numerals, distributed products,
    // prefix words, large numbers and percents. Some errors are close calls: 37.4% for 37.5% is
    // off by 0.001 where 0.0005 is allowed.
    for (const char* bad :
         {"8 + 11 = 18", "3/4 of 20 = 20 \xC3\xB7 4 \xC3\x97 3 = 16", "XIV = X + IV = 10 + 4 = 15",
          "1/3 = 1 \xC3\xB7 3 = 0.34", "7 \xC3\x97 8 = 5 \xC3\x97 8 + 2 \xC3\x97 8 = 40 + 16 = 54",
          "double 36 = 70", "half of 36 = 17", "2 million + 5 thousand = 2,005,001",
          "3/8 = 3 \xC3\xB7 8 \xC3\x97 100% = 37.4%"}) {
        EXPECT_FALSE(workedcheck::chainProblems(bad, sides).empty()) << bad;
    }
    // The last line is a rounded result that must pass: 7 ÷ 3 × 2 is 4.666…, within half a
    // hundredth of 4.67.
    for (const char* good :
         {"8 + 11 = 19", "MCMLXXXIV = M + CM + LXXX + IV = 1000 + 900 + 80 + 4 = 1984",
          "2 million + 345 thousand + 678 = 2,345,678", "5\xC2\xB2 = 25",
          "2/3 of 7 = 7 \xC3\xB7 3 \xC3\x97 2 = 4.67"}) {
        EXPECT_TRUE(workedcheck::chainProblems(good, sides).empty()) << good;
    }
}

// The lines a pupil sees for the examples of every topic, word for word.
TEST(WorkedLine, ExamplesReadAsAPupilReadsThem) {
    // Fills a question by hand, with unnamed fields left at 0. The fields mean different things by
    // topic: "3/4 of 20" puts the numerator first, while "3/4 = ?" as a decimal puts the
    // denominator first. Decimal sums store whole numbers and a scale in v4, so 3 with scale 0.1
    // stands for 0.3.
    auto q = [](const std::string& display, double v1, double v2 = 0, double v3 = 0, double v4 = 0,
                double v5 = 0, double endValue = 0) {
        ValueData r;
        r.display = display;
        r.v1 = v1, r.v2 = v2, r.v3 = v3, r.v4 = v4, r.v5 = v5, r.endValue = endValue;
        return r;
    };
    // The wrongly hit values need just endValue for these lines. They are declared before the
    // table because its rows point to them.
    ValueData hit21;
    hit21.endValue = 21;
    ValueData hit9;
    hit9.endValue = 9;
    const struct {
        int32_t topic;
        ValueData question;
        const ValueData* hit;
        const char* line;
    } cases[] = {
        {SubGameIds::ADDITION, q("8 + 11 = ?", 8, 11, 0, 1, 5, 19), nullptr, "8 + 11 = 19"},
        {SubGameIds::ADDITION, q("47 + 38 = ?", 47, 38, 0, 1, 5, 85), nullptr,
         "47 + 38 = 47 + 30 + 8 = 77 + 8 = 85"},
        {SubGameIds::ADDITION, q("? + 7 = 15", 8, 7, 0, 1, 1, 15), nullptr,
         "? + 7 = 15: count on from 7 to 15, that is 8"},
        {SubGameIds::ADDITION, q("? + 0.7 = 1", 3, 7, 0, 0.1, 1, 10), nullptr,
         "? + 0.7 = 1: 1 \xE2\x88\x92 0.7 = 0.3"},
        {SubGameIds::SUBSTRACTION, q("19 - 7 = ?", 19, 7, 0, 1, 4, 12), nullptr,
         "19 \xE2\x88\x92 7: count on from 7 to 19, that is 12"},
        {SubGameIds::SUBSTRACTION, q("83 - 27 = ?", 83, 27, 0, 1, 4, 56), nullptr,
         "83 \xE2\x88\x92 27 = 83 \xE2\x88\x92 20 \xE2\x88\x92 7 = 63 \xE2\x88\x92 7 = 56"},
        {SubGameIds::SUBSTRACTION, q("? - 7 = 12", 19, 7, 0, 1, 1, 12), nullptr,
         "? \xE2\x88\x92 7 = 12: 12 + 7 = 19"},
        {SubGameIds::ROMAN_NUMERALS, q("XIV", 14), nullptr, "XIV = X + IV = 10 + 4 = 14"},
        {SubGameIds::TIME_IN_WORDS, q("quarter to five", 4, 45), nullptr,
         "quarter to five: 15 minutes before 5:00 is 4:45"},
        {SubGameIds::ROUND_NUMBERS, q("Round 3450 to the nearest 100", 100, 2, 3450, 1, 0, 3500),
         nullptr, "3450: the tens digit is 5, so it rounds up to 3500"},
        {SubGameIds::FRACTIONS, q("3/4 of 20", 3, 4, 20, 0, 0, 15), nullptr,
         "3/4 of 20 = 20 \xC3\xB7 4 \xC3\x97 3 = 5 \xC3\x97 3 = 15"},
        {SubGameIds::FRACTION_TO_DECIMAL, q("3/4 = ?", 4, 3), nullptr, "3/4 = 75/100 = 0.75"},
        {SubGameIds::FRACTION_TO_PERCENT, q("1/3 = ?", 3, 1), nullptr,
         "1/3 = 1 \xC3\xB7 3 \xC3\x97 100% = 33.3%"},
        {SubGameIds::MULTIPLICATION, q("5 x 11 = ?", 0, 55, 1), nullptr,
         "5 \xC3\x97 11 = 10 \xC3\x97 5 + 5 = 50 + 5 = 55"},
        {SubGameIds::MULTIPLICATION, q("9 x 10 = ?", 0, 90, 1), nullptr,
         "9 \xC3\x97 10 = 9 tens = 90"},
        {SubGameIds::MULTIPLICATION, q("7 x 8 = ?", 0, 56, 1), nullptr,
         "7 \xC3\x97 8 = 5 \xC3\x97 8 + 2 \xC3\x97 8 = 40 + 16 = 56"},
        {SubGameIds::MULTIPLICATION, q("double 36 = ?", 0, 72, 1), nullptr,
         "double 36 = double 30 + double 6 = 60 + 12 = 72"},
        {SubGameIds::DIVISION, q("56 \xC3\xB7 7 = ?", 56, 7, 1, 0, 0, 8), nullptr,
         "56 \xC3\xB7 7: 7 \xC3\x97 8 = 56, so 56 \xC3\xB7 7 = 8"},
        {SubGameIds::READ_NUMBERS, q("four thousand and fifty-six", 4056), nullptr,
         "4 thousand + 56 = 4056"},
        {SubGameIds::SIMPLIFY_FRACTIONS, q("shoot 6/8 in its simplest form", 3, 4, 6, 8), nullptr,
         "6/8: 6 \xC3\xB7 2 = 3 and 8 \xC3\xB7 2 = 4, so 3/4"},
        {SubGameIds::MULTIPLES_FACTORS_PRIME_SQUARE_CUBE,
         q("Shoot a multiple of 6", 1, 6, 0, 0, 0, 24), &hit21,
         "21 is not a multiple of 6: 6 \xC3\x97 3 = 18, 6 \xC3\x97 4 = 24"},
        {SubGameIds::MULTIPLES_FACTORS_PRIME_SQUARE_CUBE,
         q("Shoot a prime number", 3, 0, 0, 0, 0, 7), &hit9,
         "9 is not a prime number: 9 = 3 \xC3\x97 3"},
        {SubGameIds::MULTIPLES_FACTORS_PRIME_SQUARE_CUBE,
         q("Shoot a cube number", 5, 0, 0, 0, 0, 27), nullptr,
         "27 is a cube number: 3 \xC3\x97 3 \xC3\x97 3 = 27"},
    };
    for (const auto& c : cases) {
        // The comparison is exact, so a change in spacing, sign or wording fails here even when
        // the arithmetic stays right.
        EXPECT_EQ(workedLine(c.topic, c.question, c.hit), c.line);
    }
    // An unknown topic and a question with no content both give an empty line, which lets a caller
    // tell that there is nothing to show.
    EXPECT_EQ(workedLine(99, q("1 + 1 = ?", 1, 1, 0, 1, 5, 2)), "");
    EXPECT_EQ(workedLine(SubGameIds::ADDITION, ValueData{}), "");
}

TEST(WorkedLine, FractionsOfNumbersEveryObjective) {
    checkTopic<FractionsLogic>(SubGameIds::FRACTIONS);
}
TEST(WorkedLine, AdditionEveryObjective) {
    // Runs 8 rounds for each objective in place of the default 25; the same holds for subtraction.
    checkTopic<AdditionLogic>(SubGameIds::ADDITION, 8);
}
TEST(WorkedLine, SubtractionEveryObjective) {
    checkTopic<SubtractionLogic>(SubGameIds::SUBSTRACTION, 8);
}
TEST(WorkedLine, RomanNumeralsEveryObjective) {
    // Here the checker must read numerals as numbers, since a line such as "XIV = X + IV = 10 + 4
    // = 14" mixes both in one chain.
    checkTopic<RomanNumeralsLogic>(SubGameIds::ROMAN_NUMERALS);
}
TEST(WorkedLine, RoundingEveryObjective) {
    // Rounding lines contain no equals sign, so checkMeaning does the real work for this topic.
    checkTopic<RoundingNumbersLogic>(SubGameIds::ROUND_NUMBERS);
}
TEST(WorkedLine, ReadingNumbersEveryObjective) {
    checkTopic<ReadingNumbers>(SubGameIds::READ_NUMBERS);
}
TEST(WorkedLine, MultiplicationEveryObjective) {
    checkTopic<Multiplication>(SubGameIds::MULTIPLICATION);
}
TEST(WorkedLine, DivisionEveryObjective) {
    checkTopic<Division>(SubGameIds::DIVISION);
}
TEST(WorkedLine, FractionsToDecimalsEveryObjective) {
    checkTopic<FractionsToDecimals>(SubGameIds::FRACTION_TO_DECIMAL);
}
TEST(WorkedLine, FractionsToPercentEveryObjective) {
    // Results such as 33.3% are rounded, so these lines depend on the checker's scaled percent
    // tolerance.
    checkTopic<FractionsToPercent>(SubGameIds::FRACTION_TO_PERCENT);
}
TEST(WorkedLine, TimeInWordsEveryObjective) {
    checkTopic<TimeInWords>(SubGameIds::TIME_IN_WORDS);
}
TEST(WorkedLine, MultiplesFactorsEveryObjective) {
    // The one topic here whose lines are tested both with and without a wrongly hit value.
    checkTopic<MultiplesFactorsLogic>(SubGameIds::MULTIPLES_FACTORS_PRIME_SQUARE_CUBE);
}
TEST(WorkedLine, SimplifyFractionsEveryObjective) {
    // A line such as "6 ÷ 2 = 3 and 8 ÷ 2 = 4" is cut at "and", so its two divisions are checked
    // as separate chains.
    checkTopic<SimplifyFractionsLogic>(SubGameIds::SIMPLIFY_FRACTIONS);
}

}  // namespace
