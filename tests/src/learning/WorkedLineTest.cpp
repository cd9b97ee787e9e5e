/*
 * Holds the worked lines, the short workings that lead a pupil to an answer, to rules of
 * arithmetic, meaning, length and teaching method. Samples of a topic go through lineOf to get a
 * full line and a key step; lineProblems collects complaints about either as text, while
 * checkMeaning asserts directly on the full line. Because the topic tests lean on lineProblems, it
 * is itself tried on hand-written good and bad lines. Further tests pin the exact wording of
 * chosen examples, the share of short lines, and the change from full line to key step for a
 * well-known fact.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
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
#include "src/learning/WorkedLineSamples.h"

namespace {

using learning::workedLine;

// Decodes UTF-8 (the lines are our own, so well formed).
std::vector<char32_t> codePoints(const std::string& text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // The mask strips the length bits from the lead byte: 0x1F stays for two bytes, 0x0F for
        // three, 0x07 for four. For "×", bytes C3 97, the lead gives 3 and the next byte adds six
        // bits: 3 * 64 + 0x17 = 215, which is U+00D7.
        char32_t code = length == 1 ? c : c & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + size_t(k)]) & 0x3F);
        }
        out.push_back(code);
        i += size_t(length);
    }
    return out;
}

// Rounds n to a multiple of unit, halves upwards, and returns the result in thousandths so that
// decimals compare as whole numbers. 3450 with unit 100 gives 34.5 + 0.5 = 35, so 3500, returned
// as 3500000. The 1e-9 lifts a half that the division leaves a hair too low, as 0.15 / 0.1 does.
long roundHalfUp(double n, double unit) {
    return std::lround(std::floor(n / unit + 0.5 + 1e-9) * unit * 1000);
}

// What each topic's line must say beyond its sums, read from the line alone.
void checkMeaning(int32_t topic, const std::string& line, const ValueData& question,
                  const ValueData* hit) {
    // The ASSERT macros below return from this function alone, so after a failed one the remaining
    // checks of this line are skipped and the caller goes on. The match object points into the
    // line and is overwritten by the next search, so groups must be read before searching again.
    std::smatch m;
    // Counting on or back: the steps follow one another and end at the answer.
    static const std::regex counting(R"(count (on|back) (\d+) from (\d+): ([\d, ]+)$)");
    if (std::regex_search(line, m, counting)) {
        // For "count back 3 from 9: 8, 7, 6" the sign is -1, and the numbers said must be 9 - 1, 9
        // - 2 and 9 - 3. The starting number itself is not said.
        const int sign = m[1] == "on" ? 1 : -1;
        const long steps = std::stol(m[2]), from = std::stol(m[3]);
        std::vector<long> said;
        for (const std::string& n : workedcheck::numbersOf(m[4])) {
            said.push_back(std::stol(n));
        }
        // The lengths must agree before the loop, which indexes the numbers said by step.
        ASSERT_EQ(long(said.size()), steps) << line;
        for (long i = 0; i < steps; ++i) {
            EXPECT_EQ(said[size_t(i)], from + sign * (i + 1)) << line;
        }
    }
    // Counting up: "from 27 to 100: 3 + 70 = 73" goes to the next ten (or hundred) first.
    static const std::regex countUp(
        R"(^from ([\d.]+) to ([\d.]+): ([\d.]+) \+ ([\d.]+) = ([\d.]+)$)");
    if (std::regex_search(line, m, countUp)) {
        const double from = std::stod(m[1]), to = std::stod(m[2]);
        // The total must be the gap and the two jumps must land on the target: 100 - 27 = 73 and
        // 27 + 3 + 70 = 100. The tolerance is there for decimal lines such as "from 0.47 to 1:
        // 0.03 + 0.5 = 0.53", whose sums are inexact in binary.
        EXPECT_NEAR(to - from, std::stod(m[5]), 1e-9) << line;
        EXPECT_NEAR(from + std::stod(m[3]) + std::stod(m[4]), to, 1e-9) << line;
    }
    if (topic == SubGameIds::SIMPLIFY_FRACTIONS) {
        static const std::regex divides(R"(^divide (\d+) and (\d+) by (\d+): (\d+)/(\d+)$)");
        ASSERT_TRUE(std::regex_match(line, m, divides)) << line;
        const long k = std::stol(m[3]);
        // Dividing by 1 would satisfy both products below and yet simplify nothing. In "divide 6
        // and 8 by 2: 3/4" the divisor is 2, with 6 = 2 × 3 and 8 = 2 × 4.
        ASSERT_GT(k, 1) << line;
        EXPECT_EQ(std::stol(m[1]), k * std::stol(m[4])) << line;
        EXPECT_EQ(std::stol(m[2]), k * std::stol(m[5])) << line;
    }
    if (topic == SubGameIds::TIME_IN_WORDS) {
        static const std::regex moved(R"((\d+) minutes? (after|before) (\d+):00 is (\d+):(\d\d)$)");
        static const std::regex onTheHour(R"(^o'clock means 0 minutes: (\d+):00$)");
        // This pattern is searched without a start anchor because a lead-in such as "quarter to: "
        // may stand before it. A line that doesn't match must be the wording for a full hour.
        if (std::regex_search(line, m, moved)) {
            int minutes =
                std::stoi(m[3]) * 60 + (m[2] == "after" ? std::stoi(m[1]) : -std::stoi(m[1]));
            // Wraps onto a twelve-hour clock that starts at 1:00. Adding 11 hours equals taking
            // one away but keeps the operand of % from going negative. 15 minutes before 5:00 is
            // 285, (285 + 660) % 720 = 225, plus 60 is 285 again, or 4:45. 15 minutes before 1:00
            // is 45, which becomes 765, or 12:45.
            minutes = (minutes + 11 * 60) % (12 * 60) + 60;  // 1:00 .. 12:59
            EXPECT_EQ(minutes / 60, std::stoi(m[4])) << line;
            EXPECT_EQ(minutes % 60, std::stoi(m[5])) << line;
        } else {
            EXPECT_TRUE(std::regex_search(line, onTheHour)) << line;
        }
    }
    if (topic == SubGameIds::ROUND_NUMBERS) {
        static const std::regex rounds(R"(^([\d.]+): (\w+) digit (\d), so (up|down) to ([\d.]+)$)");
        ASSERT_TRUE(std::regex_match(line, m, rounds)) << line;
        // The digit named is the one that decides, one place below the unit rounded to: the tens
        // digit decides for the nearest 100, the tenths digit for the nearest whole.
        static const std::map<std::string, double> places = {
            {"thousands", 1000}, {"hundreds", 100},    {"tens", 10},          {"ones", 1},
            {"tenths", 0.1},     {"hundredths", 0.01}, {"thousandths", 0.001}};
        ASSERT_TRUE(places.count(m[2])) << line;
        const double place = places.at(m[2]);
        const double n = std::stod(m[1]);
        // Moves the deciding digit to the ones place and cuts off the rest: 3450 / 10 = 345, and
        // 345 % 10 = 5. The 1e-6 mends quotients that fall just short of a whole number, as 0.3 /
        // 0.1 does; without it the digit would come out one too low.
        const long digit = std::lround(std::floor(n / place + 1e-6)) % 10;
        EXPECT_EQ(digit, std::stol(m[3])) << line;
        EXPECT_EQ(m[4] == "up", digit >= 5) << line;
        // Both sides are in thousandths, so "3450: tens digit 5, so up to 3500" compares 3500000
        // with 3500000.
        EXPECT_EQ(roundHalfUp(n, place * 10), std::lround(std::stod(m[5]) * 1000)) << line;
        // The unit the question names is the one rounded to.
        const std::string unit = question.display.substr(question.display.rfind(' ') + 1);
        EXPECT_NEAR(unit == "whole" ? 1 : std::stod(unit), place * 10, 1e-9) << line;
    }
    if (topic == SubGameIds::MULTIPLES_FACTORS_PRIME_SQUARE_CUBE) {
        // "24 is a multiple of 6: 6 × 4 = 24" for an answer that holds; "6 × 3 = 18, 6 × 4 = 24,
        // so not a multiple" for the value hit, which must truly fail, between the two shown.
        static const std::regex holds(
            R"(^(\d+) is a (multiple of|factor of|prime number|square number|cube number) ?(\d*))");
        static const std::regex fails(R"(, so not a (multiple|factor|prime|square|cube)$)");
        // The ending decides how the line is read. A line that denies needs the value hit, which
        // it is about; a line that affirms must come with no hit, and its number must be the
        // question's own answer.
        const bool negative = std::regex_search(line, m, fails);
        std::string kind = negative ? m[1].str() : "";
        long x = 0;
        long named = long(question.v2);
        if (negative) {
            ASSERT_NE(hit, nullptr) << line;
            x = long(hit->endValue);
        } else {
            ASSERT_TRUE(std::regex_search(line, m, holds)) << line;
            EXPECT_EQ(hit, nullptr) << line;
            x = std::stol(m[1]);
            EXPECT_EQ(double(x), question.endValue) << line;
            // Keeps the first word, so "multiple of" becomes "multiple" and both kinds of line
            // share the tests below.
            kind = m[2].str().substr(0, m[2].str().find(' '));
            if (m[3].length() > 0) {
                named = std::stol(m[3]);
            }
        }
        // Works the property out afresh from the numbers, so that the wording of the line is
        // compared with a result it had no part in.
        bool property = false;
        if (kind == "multiple") {
            property = x % named == 0;
        } else if (kind == "factor") {
            property = named % x == 0;
        } else if (kind == "prime") {
            // Starting from x > 1 rules out 0 and 1, for which the loop has no divisor to try.
            // Trial division may stop at the square root, since a larger divisor would pair with a
            // smaller one.
            property = x > 1;
            for (long p = 2; p * p <= x; ++p)
                property = property && x % p != 0;
        } else {
            const int e = kind == "square" ? 2 : 3;
            // The root is rounded before it is raised again because pow is inexact: the cube root
            // of 64 can come out just under 4, and cutting it off would give 3 and deny that 64 is
            // a cube.
            const long r = std::lround(std::pow(double(x), 1.0 / e));
            property = std::lround(std::pow(double(r), e)) == x;
        }
        EXPECT_EQ(property, !negative) << line;
        static const std::regex leftOver(
            R"(^(\d+) = (\d+) \xC3\x97 (\d+) \+ (\d+), so not a factor$)");
        static const std::regex less(R"(^(\d+) is less than (\d+), so not a multiple$)");
        // The shape of a denial depends on sizes. A number below the one named that isn't its
        // factor leaves a remainder, as in 10 = 4 × 2 + 2. A number below the one named that isn't
        // its multiple needs no products at all. Denials of a prime, and of a factor larger than
        // the number named, are held here just to the property above.
        if (negative && kind == "factor" && x < named) {
            // "10 = 4 × 2 + 2": the number named, the value hit, and a remainder below it.
            ASSERT_TRUE(std::regex_match(line, m, leftOver)) << line;
            EXPECT_EQ(std::stol(m[1]), named) << line;
            EXPECT_EQ(std::stol(m[2]), x) << line;
            EXPECT_GT(std::stol(m[4]), 0) << line;
            EXPECT_LT(std::stol(m[4]), x) << line;
        } else if (negative && kind == "multiple" && x < named) {
            ASSERT_TRUE(std::regex_match(line, m, less)) << line;
            EXPECT_EQ(std::stol(m[1]), x) << line;
            EXPECT_EQ(std::stol(m[2]), named) << line;
        } else if (negative && kind != "prime" && !(kind == "factor" && x > named)) {
            static const std::regex products(R"(= (\d+))");
            std::vector<long> seen;
            for (std::sregex_iterator it(line.begin(), line.end(), products), end; it != end;
                 ++it) {
                seen.push_back(std::stol((*it)[1]));
            }
            // The products shown must enclose the value hit. For 21 and "6 × 3 = 18, 6 × 4 = 24"
            // the last product, 24, lies above it and the one before, 18, below. With a single
            // product the upper side alone is tested, hence the size check.
            ASSERT_FALSE(seen.empty()) << line;
            EXPECT_GT(seen.back(), kind == "factor" ? named : x) << line;
            if (seen.size() >= 2) {
                EXPECT_LT(seen[seen.size() - 2], kind == "factor" ? named : x) << line;
            }
        }
    }
}

using learning::Working;
using workedsamples::Sample;

// Times and minus signs in the lines are UTF-8 characters of more than one byte, so they are
// searched for as strings. The questions use a plain "x" and "-" for the same operations, which is
// why tests on a question's display look for those instead.
const std::string MINUS = workedcheck::MINUS;
const std::string TIMES = workedcheck::TIMES;
const std::string DIVIDE = workedcheck::DIVIDE;
const std::string ABOUT = workedcheck::ABOUT;

// The exact value a crystal's rounded text stands for, where the topic rounds it; none where
// the text is exact.
std::optional<double> exactAnswer(const Sample& s) {
    const ValueData& q = s.question;
    // The fields change meaning with the topic. "1/8 of 3" holds numerator 1, denominator 8 and
    // amount 3, giving 0.375. The two conversion topics keep the denominator first, so 1/3 is v1 =
    // 3 and v2 = 1. A zero denominator gives no value, and the rounding rule is then skipped.
    switch (s.topic) {
        case SubGameIds::FRACTIONS:
            return q.v2 != 0 ? std::optional<double>(q.v3 * q.v1 / q.v2) : std::nullopt;
        case SubGameIds::FRACTION_TO_DECIMAL:
            return q.v1 != 0 ? std::optional<double>(q.v2 / q.v1) : std::nullopt;
        case SubGameIds::FRACTION_TO_PERCENT:
            return q.v1 != 0 ? std::optional<double>(q.v2 / q.v1 * 100) : std::nullopt;
        default:
            return std::nullopt;
    }
}

// The method a primary teacher expects for the objective, read from the line; the problems
// found.
std::vector<std::string> methodProblems(const Sample& s, const std::string& line) {
    std::vector<std::string> problems;
    // Records the complaint and carries on, so one line can report several problems.
    auto fail = [&](const std::string& why) { problems.push_back(why + ": " + line); };
    const ValueData& q = s.question;
    std::smatch m;
    static const std::regex oldCountOn(R"(count on from \d+ to \d+)");
    if (std::regex_search(line, oldCountOn)) {
        fail("counts on between the two numbers");
    }
    static const std::regex repeated(R"((\d+(\.\d+)?) \+ \1 \+ \1)");
    // "8 + 8 + 8 + 8" is caught through the back-reference. A question that itself shows the
    // repeated sum is exempt, since its line may have to quote it.
    if (std::regex_search(line, repeated) && !std::regex_search(s.question.display, repeated)) {
        fail("adds the same number three times or more");
    }
    if (line.find(TIMES + " 100%") != std::string::npos) {
        fail("writes \"× 100%\"");
    }
    if (line.find(" + 1 " + TIMES + " ") != std::string::npos) {
        fail("adds one lot as \"+ 1 ×\"");
    }
    // A rounded answer follows "≈".
    if (const auto exact = exactAnswer(s)) {
        const double shown = std::strtod(s.answer.c_str(), nullptr);
        // The crystal's text is compared with the exact value: 0.38 against 0.375 is rounded, so
        // the line must end in "≈ 0.38", while 10.8 for 9/10 of 12 is exact and may follow "=".
        // strtod stops at a percent sign, so "83.3%" reads as 83.3. The tolerance grows with the
        // value, which keeps binary noise from counting as rounding.
        const bool rounded = std::fabs(shown - *exact) > 1e-9 * std::max(1.0, std::fabs(*exact));
        const bool about = line.ends_with(ABOUT + " " + s.answer);
        if (rounded && !about) {
            fail("a rounded " + s.answer + " without \"≈\"");
        }
    }
    // v4 is the scale of the stored numbers: "2.7 + 2.6" is kept as 27 and 26 with 0.1. A stored 0
    // counts as 1, and the rules that ask for f == 1 thus apply to whole numbers.
    const double f = q.v4 == 0 ? 1 : q.v4;
    // Catches "9 - 3 = ?" but leaves "62 - 8 = ?" free, because 62 is above 20 and 8 above 3. In
    // the sums written out in the tests below, v5 is 4 for a subtraction asking for its result and
    // 5 for such an addition.
    if (s.topic == SubGameIds::SUBSTRACTION && f == 1 && q.v5 == 4 && q.v1 <= 20 && q.v2 <= 3) {
        if (line.rfind("count back", 0) != 0) {
            fail("takes a small number away without counting back");
        }
    }
    // Numbers that are equal or one apart are left out, so 8 + 9 may be worked as "double 8 + 1".
    // 7 + 9 differs by two and crosses ten, so it must show 7 + 3 + 6, whose first two parts make
    // ten, or a step starting "10 + ".
    if (s.topic == SubGameIds::ADDITION && f == 1 && q.v5 == 5 && q.v1 < 10 && q.v2 < 10 &&
        q.v1 + q.v2 > 10 && std::fabs(q.v1 - q.v2) > 1) {
        // Bridging ten: a + b + c with a + b = 10, or 10 + c.
        static const std::regex three(R"((\d+) \+ (\d+) \+ (\d+))");
        const bool bridges =
            std::regex_search(line, m, three) && std::stol(m[1]) + std::stol(m[2]) == 10;
        if (!bridges && line.find("10 + ") == std::string::npos) {
            fail("crosses ten without bridging it");
        }
    }
    // The table rules need a question written as a product, so "double 36" doesn't come under
    // them.
    if (s.topic == SubGameIds::MULTIPLICATION && s.table != 0 &&
        q.display.find(" x ") != std::string::npos) {
        const std::vector<std::string> factors = workedcheck::numbersOf(q.display);
        const bool other10 = factors.size() >= 2 && (factors[0] == "10" || factors[1] == "10");
        const std::string t = std::to_string(s.table);
        auto count = [&](const std::string& word) {
            size_t n = 0;
            for (size_t at = line.find(word); at != std::string::npos;
                 at = line.find(word, at + 1)) {
                ++n;
            }
            return n;
        };
        // Once a factor is 10, the product is a plain count of tens and the route through another
        // table isn't asked for.
        if (!other10) {
            if (s.table == 9 && line.find(TIMES + " 10 " + MINUS) == std::string::npos) {
                fail("the 9 times table not from the 10 times table");
            }
            // Two doublings are needed because 4 × 7 is double 7 = 14 and then double 14 = 28. The
            // word is counted, so a single doubling fails.
            if (s.table == 4 && count("double") < 2) {
                fail("the 4 times table not by doubling twice");
            }
            if (s.table == 8 && line.find(TIMES + " 4") == std::string::npos) {
                fail("the 8 times table not from the 4 times table");
            }
            if (s.table == 5 && line.find(TIMES + " 10") == std::string::npos) {
                fail("the 5 times table not from the 10 times table");
            }
            if (s.table == 2 && line.find("double") == std::string::npos) {
                fail("the 2 times table not as doubles");
            }
        }
    }
    if (s.topic == SubGameIds::MULTIPLICATION && q.display.rfind("double ", 0) == 0) {
        // The pattern needs a decimal point, so "double 4.6 = 4.6 + 4.6" is refused while whole
        // numbers are untouched by this rule.
        static const std::regex sameDecimal(R"((\d+\.\d+) \+ \1)");
        if (std::regex_search(line, sameDecimal)) {
            fail("doubles a decimal by adding it to itself");
        }
    }
    if (s.topic == SubGameIds::ROMAN_NUMERALS) {
        static const std::regex pair("IV|IX|XL|XC|CD|CM");
        // XL holds a pair whose smaller letter comes first, so its line must contain a minus, as
        // in 50 − 10.
        if (std::regex_search(q.display, pair) && line.find(MINUS) == std::string::npos) {
            fail("a subtractive pair not explained as a take-away");
        }
    }
    // With a numerator of 1 there is one step and nothing to separate, so the rule starts at 2.
    if (s.topic == SubGameIds::FRACTIONS && q.v1 > 1) {
        // The hard step shown: one part (÷ the denominator) or n parts (× the numerator) on
        // its own before the rest.
        const std::string d = workedcheck::numbersOf(q.display).size() > 1
                                  ? workedcheck::numbersOf(q.display)[1]
                                  : "";
        // The " = " right after the denominator is what proves that the step stands alone: "12 ÷
        // 10 = 1.2, 1.2 × 9 = 10.8" passes, "12 ÷ 10 × 9 = 10.8" does not. The other route is
        // recognised by a times sign together with a comma between two sums.
        const bool onePart = line.find(DIVIDE + " " + d + " = ") != std::string::npos;
        const bool lotsFirst =
            line.find(TIMES + " ") != std::string::npos && line.find(", ") != std::string::npos;
        if (!onePart && !lotsFirst) {
            fail("a fraction of an amount without its one-part step");
        }
    }
    if ((s.topic == SubGameIds::FRACTION_TO_DECIMAL ||
         s.topic == SubGameIds::FRACTION_TO_PERCENT) &&
        q.v1 >= 1 && 100 % long(q.v1) == 0) {
        if (line.find("/10 ") == std::string::npos && line.find("/100 ") == std::string::npos &&
            line.find("tenths") == std::string::npos &&
            line.find("hundredths") == std::string::npos) {
            fail("tenths or hundredths not used");
        }
    }
    return problems;
}

// Everything a line must be: right sums with honest signs, a step beyond its question and
// answer, no tautology, ending at the answer, short, drawable, in the taught method.
std::vector<std::string> lineProblems(const Sample& s, const std::string& line, Working working) {
    // Both sets are static, so the font's characters are gathered once and not for each of the
    // many lines checked.
    static const std::vector<char32_t> fontSet = assetc::gameCharacterSet();
    static const std::set<char32_t> drawable(fontSet.begin(), fontSet.end());
    std::vector<std::string> problems;
    // An empty line is reported by itself, as the checks below would merely add noise about text
    // that isn't there.
    if (line.empty()) {
        return {"no line for " + s.question.display};
    }
    int sides = 0;
    for (const std::string& p : workedcheck::chainProblems(line, sides)) {
        problems.push_back(p);
    }
    const bool multiples = s.topic == SubGameIds::MULTIPLES_FACTORS_PRIME_SQUARE_CUBE;
    // The space or slash before the answer matters: without it a line ending in 116 would pass for
    // the answer 16. Lines of the multiples topic may end in words such as "so not a multiple", so
    // they are exempt.
    if (!multiples && !line.ends_with(" " + s.answer) && !line.ends_with("/" + s.answer)) {
        problems.push_back("does not end at " + s.answer + ": " + line);
    }
    for (const std::string& p : workedcheck::stepProblems(line, s.question.display, s.answer)) {
        problems.push_back(p);
    }
    if (workedcheck::wordsAndSigns(line) > learning::LONGEST_LINE) {
        problems.push_back("more than " + std::to_string(learning::LONGEST_LINE) +
                           " words and signs: " + line);
    }
    for (char32_t c : codePoints(line)) {
        if (!drawable.count(c)) {
            problems.push_back("no glyph for a sign of: " + line);
            // One complaint per line is enough, however many signs lack a glyph.
            break;
        }
    }
    // A key step drops the earlier part of the working, so the method can't be read from it:
    // "double 14 = 28" alone would fail the rule of two doublings.
    if (working == Working::Full) {
        for (const std::string& p : methodProblems(s, line)) {
            problems.push_back(p);
        }
    }
    return problems;
}

// Passes the hit as a pointer into the sample, or null when there is none, so the sample must
// outlive the call.
std::string lineOf(const Sample& s, Working working) {
    return workedLine(s.topic, s.question, s.hit ? &*s.hit : nullptr, {s.table, working});
}

// Over every objective and many seeds, both the full line and its key step.
void checkTopic(int32_t topic, int32_t rounds = 12) {
    const std::vector<Sample> samples = workedsamples::samplesOfTopic(topic, rounds);
    size_t shortLines = 0;
    for (const Sample& s : samples) {
        for (Working working : {Working::Full, Working::KeyStep}) {
            const std::string line = lineOf(s, working);
            // Attaches the objective, question and line to failures raised inside this pass,
            // including those from checkMeaning, which doesn't know the objective.
            SCOPED_TRACE("objective " + std::to_string(s.objective) + ", " + s.question.display +
                         " -> " + line);
            for (const std::string& problem : lineProblems(s, line, working)) {
                ADD_FAILURE() << problem;
            }
            if (working == Working::Full) {
                // Samples of other topics may carry a hit too, but just the multiples topic reads
                // it. There a null hit tells checkMeaning to expect a line that affirms.
                checkMeaning(topic, line, s.question,
                             topic == SubGameIds::MULTIPLES_FACTORS_PRIME_SQUARE_CUBE && s.hit
                                 ? &*s.hit
                                 : nullptr);
                shortLines += workedcheck::wordsAndSigns(line) <= learning::SHORT_LINE ? 1 : 0;
            } else {
                // A key step may equal the full line, as it does for "XL = 50 − 10 = 40", but must
                // not be longer.
                EXPECT_LE(workedcheck::wordsAndSigns(line),
                          workedcheck::wordsAndSigns(lineOf(s, Working::Full)));
            }
        }
    }
    // Guards against a topic that yields few or no samples and would pass with next to nothing
    // checked. The share of short lines is recorded for the report and decides nothing here.
    EXPECT_GT(samples.size(), 50u);
    ::testing::Test::RecordProperty("short_share",
                                    std::to_string(double(shortLines) / double(samples.size())));
}

// The checker itself: lines that must pass, and lines that must fail, each for its reason.
TEST(WorkedLine, TheCheckerPassesGoodLinesAndFailsBadOnes) {
    // Builds a sample by hand in the field order the logics use. For a multiplication v2 times v3
    // is the product: "double 4.6" has 92 and 0.1, which make 9.2.
    auto q = [](int32_t topic, const std::string& display, double v1, double v2 = 0, double v3 = 0,
                double v4 = 0, double v5 = 0, double endValue = 0, int32_t table = 0,
                const std::string& answer = "") {
        Sample s;
        s.topic = topic;
        s.table = table;
        s.question.display = display;
        s.question.v1 = v1, s.question.v2 = v2, s.question.v3 = v3, s.question.v4 = v4;
        s.question.v5 = v5, s.question.endValue = endValue;
        s.answer = answer;
        return s;
    };
    using S = SubGameIds;
    // The bad lines mostly differ from a sound one in a single respect. "7 + 9 = 7 + 9 + 0 = 16"
    // has a true sum, but its first two parts make 16 and not 10, so the bridging rule refuses it.
    // "1/8 of 3 = 3 ÷ 8 = 0.38" fails for its "=", since the exact value is 0.375.
    const struct {
        Sample sample;
        const char* line;
        bool good;
    } cases[] = {
        // Good: the methods of the brief.
        {q(S::ADDITION, "7 + 9 = ?", 7, 9, 0, 1, 5, 16, 0, "16"), "7 + 9 = 7 + 3 + 6 = 16", true},
        {q(S::ADDITION, "8 + 9 = ?", 8, 9, 0, 1, 5, 17, 0, "17"), "8 + 9 = double 8 + 1 = 17",
         true},
        {q(S::ADDITION, "432 + 90 = ?", 432, 90, 0, 1, 5, 522, 0, "522"),
         "432 + 100 \xE2\x88\x92 10 = 522", true},
        {q(S::SUBSTRACTION, "9 - 3 = ?", 9, 3, 0, 1, 4, 6, 0, "6"), "count back 3 from 9: 8, 7, 6",
         true},
        {q(S::MULTIPLICATION, "8 x 9 = ?", 0, 72, 1, 0, 0, 0, 9, "72"),
         "8 \xC3\x97 10 \xE2\x88\x92 8 = 80 \xE2\x88\x92 8 = 72", true},
        {q(S::MULTIPLICATION, "7 x 4 = ?", 0, 28, 1, 0, 0, 0, 4, "28"),
         "double 7 = 14, double 14 = 28", true},
        {q(S::ROMAN_NUMERALS, "XL", 40, 0, 0, 0, 0, 0, 0, "40"), "XL = 50 \xE2\x88\x92 10 = 40",
         true},
        {q(S::FRACTIONS, "9/10 of 12", 9, 10, 12, 0, 0, 10.8, 0, "10.8"),
         "12 \xC3\xB7 10 = 1.2, 1.2 \xC3\x97 9 = 10.8", true},
        {q(S::FRACTION_TO_DECIMAL, "1/3 = ?", 3, 1, 0, 0, 0, 0, 0, "0.333"),
         "1/3 = 1 \xC3\xB7 3 \xE2\x89\x88 0.333", true},
        {q(S::FRACTION_TO_PERCENT, "3/4 = ?", 4, 3, 0, 0, 0, 0, 0, "75%"), "3/4 = 75/100 = 75%",
         true},
        {q(S::READ_NUMBERS, "four hundred ", 400, 0, 0, 0, 0, 0, 0, "400"),
         "four hundred  = 4 hundreds = 400", true},
        // Bad: restating, tautologies, "=" for a rounded value, the methods the brief queries,
        // too long, a wrong sum.
        {q(S::ADDITION, "7 + 9 = ?", 7, 9, 0, 1, 5, 16, 0, "16"), "7 + 9 = 16", false},
        {q(S::READ_NUMBERS, "four hundred ", 400, 0, 0, 0, 0, 0, 0, "400"), "400 = 400", false},
        {q(S::FRACTION_TO_DECIMAL, "1/3 = ?", 3, 1, 0, 0, 0, 0, 0, "0.333"),
         "1/3 = 1 \xC3\xB7 3 = 0.333", false},
        {q(S::FRACTIONS, "1/8 of 3", 1, 8, 3, 0, 0, 0.38, 0, "0.38"),
         "1/8 of 3 = 3 \xC3\xB7 8 = 0.38", false},
        {q(S::FRACTION_TO_PERCENT, "5/6 = ?", 6, 5, 0, 0, 0, 0, 0, "83.3%"),
         "5/6 = 5 \xC3\xB7 6 \xC3\x97 100% \xE2\x89\x88 83.3%", false},
        {q(S::SUBSTRACTION, "6 - 1 = ?", 6, 1, 0, 1, 4, 5, 0, "5"),
         "6 \xE2\x88\x92 1: count on from 1 to 6, that is 5", false},
        {q(S::MULTIPLICATION, "8 x 9 = ?", 0, 72, 1, 0, 0, 0, 9, "72"),
         "8 \xC3\x97 9 = 5 \xC3\x97 9 + 3 \xC3\x97 9 = 45 + 27 = 72", false},
        {q(S::MULTIPLICATION, "4 x 8 = ?", 0, 32, 1, 0, 0, 0, 4, "32"),
         "4 \xC3\x97 8 = 8 + 8 + 8 + 8 = 32", false},
        {q(S::MULTIPLICATION, "double 4.6 = ?", 0, 92, 0.1, 0, 0, 0, 0, "9.2"),
         "double 4.6 = 4.6 + 4.6 = 9.2", false},
        {q(S::MULTIPLICATION, "9 x 9 = ?", 0, 81, 1, 0, 0, 0, 9, "81"),
         "9 \xC3\x97 9 = 8 \xC3\x97 9 + 1 \xC3\x97 9 = 72 + 9 = 81", false},
        {q(S::ROMAN_NUMERALS, "XL", 40, 0, 0, 0, 0, 0, 0, "40"), "XL = X + L = 40", false},
        {q(S::FRACTIONS, "9/10 of 12", 9, 10, 12, 0, 0, 10.8, 0, "10.8"),
         "9/10 of 12 = 12 \xC3\xB7 10 \xC3\x97 9 = 10.8", false},
        {q(S::MULTIPLES_FACTORS_PRIME_SQUARE_CUBE, "Shoot a cube number", 5, 0, 0, 0, 0, 64, 0,
           "64"),
         "72 is not a cube number: 4 \xC3\x97 4 \xC3\x97 4 = 64, 5 \xC3\x97 5 \xC3\x97 5 = 125",
         false},
        {q(S::ADDITION, "7 + 9 = ?", 7, 9, 0, 1, 5, 16, 0, "16"), "7 + 9 = 7 + 3 + 6 = 17", false},
        {q(S::ADDITION, "7 + 9 = ?", 7, 9, 0, 1, 5, 16, 0, "16"), "7 + 9 = 7 + 9 + 0 = 16", false},
    };
    for (const auto& c : cases) {
        const auto problems = lineProblems(c.sample, c.line, Working::Full);
        // A bad line counts as caught with one problem or more, and a good line must have none.
        // The first problem is printed to show which rule turned a good line down.
        EXPECT_EQ(problems.empty(), c.good)
            << c.line << (problems.empty() ? "" : " -> " + problems.front());
    }
}

// The lines a pupil sees for the examples of every topic, word for word.
TEST(WorkedLine, ExamplesReadAsAPupilReadsThem) {
    auto q = [](const std::string& display, double v1, double v2 = 0, double v3 = 0, double v4 = 0,
                double v5 = 0, double endValue = 0) {
        ValueData r;
        r.display = display;
        r.v1 = v1, r.v2 = v2, r.v3 = v3, r.v4 = v4, r.v5 = v5, r.endValue = endValue;
        return r;
    };
    // The table below keeps pointers to these values, so they must be declared before it and live
    // as long. 21 lies between 6 × 3 and 6 × 4, 9 is 3 × 3, and 4 serves twice: it is below 6, and
    // it leaves 2 over when dividing 10.
    ValueData hit21;
    hit21.endValue = 21;
    ValueData hit9;
    hit9.endValue = 9;
    ValueData hit4;
    hit4.endValue = 4;
    // Each row gives the full line and its key step, the same text where nothing can be dropped.
    // Decimal questions store scaled whole numbers: "? + 0.7 = 1" is 3, 7 and 10 with a scale of
    // 0.1. These strings are compared exactly, so a change of wording in the lines must be made
    // here too.
    const struct {
        int32_t topic;
        ValueData question;
        const ValueData* hit;
        int32_t table;
        const char* full;
        const char* key;
    } cases[] = {
        {SubGameIds::ADDITION, q("7 + 9 = ?", 7, 9, 0, 1, 5, 16), nullptr, 0,
         "7 + 3 + 6 = 10 + 6 = 16", "10 + 6 = 16"},
        {SubGameIds::ADDITION, q("8 + 9 = ?", 8, 9, 0, 1, 5, 17), nullptr, 0,
         "8 + 9 = double 8 + 1 = 17", "double 8 + 1 = 17"},
        {SubGameIds::ADDITION, q("432 + 90 = ?", 432, 90, 0, 1, 5, 522), nullptr, 0,
         "432 + 100 \xE2\x88\x92 10 = 522", "432 + 100 \xE2\x88\x92 10 = 522"},
        {SubGameIds::ADDITION, q("47 + 38 = ?", 47, 38, 0, 1, 5, 85), nullptr, 0,
         "47 + 30 = 77, 77 + 8 = 85", "77 + 8 = 85"},
        {SubGameIds::ADDITION, q("? + 27 = 100", 73, 27, 0, 1, 1, 100), nullptr, 0,
         "from 27 to 100: 3 + 70 = 73", "3 + 70 = 73"},
        {SubGameIds::ADDITION, q("? + 0.7 = 1", 3, 7, 0, 0.1, 1, 10), nullptr, 0,
         "7 + 3 = 10, so 0.3", "7 + 3 = 10, so 0.3"},
        {SubGameIds::ADDITION, q("2.7 + 2.6 = ?", 27, 26, 0, 0.1, 5, 53), nullptr, 0,
         "2.7 + 2.6 = 4.7 + 0.6 = 5.3", "4.7 + 0.6 = 5.3"},
        {SubGameIds::SUBSTRACTION, q("9 - 3 = ?", 9, 3, 0, 1, 4, 6), nullptr, 0,
         "count back 3 from 9: 8, 7, 6", "count back 3 from 9: 8, 7, 6"},
        {SubGameIds::SUBSTRACTION, q("62 - 8 = ?", 62, 8, 0, 1, 4, 54), nullptr, 0,
         "62 \xE2\x88\x92 2 = 60, 60 \xE2\x88\x92 6 = 54", "60 \xE2\x88\x92 6 = 54"},
        {SubGameIds::SUBSTRACTION, q("100 - 35 = ?", 100, 35, 0, 1, 4, 65), nullptr, 0,
         "from 35 to 100: 5 + 60 = 65", "5 + 60 = 65"},
        {SubGameIds::ROMAN_NUMERALS, q("XIV", 14), nullptr, 0, "XIV = 10 + 5 \xE2\x88\x92 1 = 14",
         "10 + 5 \xE2\x88\x92 1 = 14"},
        {SubGameIds::ROMAN_NUMERALS, q("XL", 40), nullptr, 0, "XL = 50 \xE2\x88\x92 10 = 40",
         "XL = 50 \xE2\x88\x92 10 = 40"},
        {SubGameIds::TIME_IN_WORDS, q("quarter to five", 4, 45), nullptr, 0,
         "quarter to: 15 minutes before 5:00 is 4:45", "15 minutes before 5:00 is 4:45"},
        {SubGameIds::ROUND_NUMBERS, q("Round 3450 to the nearest 100", 100, 2, 3450, 1, 0, 3500),
         nullptr, 0, "3450: tens digit 5, so up to 3500", "tens digit 5, so 3500"},
        {SubGameIds::FRACTIONS, q("3/4 of 20", 3, 4, 20, 0, 0, 15), nullptr, 0,
         "20 \xC3\xB7 4 = 5, 5 \xC3\x97 3 = 15", "20 \xC3\xB7 4 = 5, 5 \xC3\x97 3 = 15"},
        {SubGameIds::FRACTIONS, q("1/8 of 3", 1, 8, 3, 0, 0, 0.38), nullptr, 0,
         "1/8 of 3 = 3 \xC3\xB7 8 = 0.375 \xE2\x89\x88 0.38",
         "3 \xC3\xB7 8 = 0.375 \xE2\x89\x88 0.38"},
        {SubGameIds::FRACTION_TO_DECIMAL, q("3/4 = ?", 4, 3), nullptr, 0, "3/4 = 75/100 = 0.75",
         "75/100 = 0.75"},
        {SubGameIds::FRACTION_TO_DECIMAL, q("1/3 = ?", 3, 1), nullptr, 0,
         "1/3 = 1 \xC3\xB7 3 \xE2\x89\x88 0.333", "1 \xC3\xB7 3 \xE2\x89\x88 0.333"},
        {SubGameIds::FRACTION_TO_PERCENT, q("1/3 = ?", 3, 1), nullptr, 0,
         "1/3 of 100 \xE2\x89\x88 33.3, so 1/3 \xE2\x89\x88 33.3%",
         "1/3 of 100 \xE2\x89\x88 33.3, so 33.3%"},
        {SubGameIds::MULTIPLICATION, q("8 x 9 = ?", 0, 72, 1), nullptr, 9,
         "8 \xC3\x97 10 \xE2\x88\x92 8 = 80 \xE2\x88\x92 8 = 72", "80 \xE2\x88\x92 8 = 72"},
        {SubGameIds::MULTIPLICATION, q("7 x 4 = ?", 0, 28, 1), nullptr, 4,
         "double 7 = 14, double 14 = 28", "double 14 = 28"},
        {SubGameIds::MULTIPLICATION, q("9 x 10 = ?", 0, 90, 1), nullptr, 10,
         "9 \xC3\x97 10 = 9 tens = 90", "9 tens = 90"},
        {SubGameIds::MULTIPLICATION, q("double 36 = ?", 0, 72, 1), nullptr, 0,
         "double 36 = 60 + 12 = 72", "60 + 12 = 72"},
        {SubGameIds::DIVISION, q("56 \xC3\xB7 7 = ?", 56, 7, 1, 0, 0, 8), nullptr, 0,
         "56 \xC3\xB7 7: 8 \xC3\x97 7 = 56, so 8", "8 \xC3\x97 7 = 56, so 8"},
        {SubGameIds::READ_NUMBERS, q("four thousand and fifty-six", 4056), nullptr, 0,
         "4 thousand + 56 = 4056", "4 thousand + 56 = 4056"},
        {SubGameIds::SIMPLIFY_FRACTIONS, q("shoot 6/8 in its simplest form", 3, 4, 6, 8), nullptr,
         0, "divide 6 and 8 by 2: 3/4", "divide both by 2: 3/4"},
        {SubGameIds::MULTIPLES_FACTORS_PRIME_SQUARE_CUBE,
         q("Shoot a multiple of 6", 1, 6, 0, 0, 0, 24), &hit21, 0,
         "6 \xC3\x97 3 = 18, 6 \xC3\x97 4 = 24, so not a multiple",
         "6 \xC3\x97 3 = 18, 6 \xC3\x97 4 = 24, so not a multiple"},
        {SubGameIds::MULTIPLES_FACTORS_PRIME_SQUARE_CUBE,
         q("Shoot a prime number", 3, 0, 0, 0, 0, 7), &hit9, 0, "9 = 3 \xC3\x97 3, so not a prime",
         "9 = 3 \xC3\x97 3, so not a prime"},
        {SubGameIds::MULTIPLES_FACTORS_PRIME_SQUARE_CUBE,
         q("Shoot a multiple of 6", 1, 6, 0, 0, 0, 24), &hit4, 0,
         "4 is less than 6, so not a multiple", "4 is less than 6, so not a multiple"},
        {SubGameIds::MULTIPLES_FACTORS_PRIME_SQUARE_CUBE,
         q("Shoot a factor of 10", 2, 10, 0, 0, 0, 5), &hit4, 0,
         "10 = 4 \xC3\x97 2 + 2, so not a factor", "10 = 4 \xC3\x97 2 + 2, so not a factor"},
        {SubGameIds::FRACTION_TO_PERCENT, q("1/100 = ?", 100, 1), nullptr, 0,
         "1/100 = 1 hundredth = 1%", "1 hundredth = 1%"},
        {SubGameIds::SUBSTRACTION, q("8.3 - 7.8 = ?", 83, 78, 0, 0.1, 4, 0.5), nullptr, 0,
         "8.3 \xE2\x88\x92 7.8 = 1.3 \xE2\x88\x92 0.8 = 0.5", "1.3 \xE2\x88\x92 0.8 = 0.5"},
        {SubGameIds::SUBSTRACTION, q("1 - 0.47 = ?", 100, 47, 0, 0.01, 4, 0.53), nullptr, 0,
         "from 0.47 to 1: 0.03 + 0.5 = 0.53", "0.03 + 0.5 = 0.53"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(workedLine(c.topic, c.question, c.hit, {c.table, Working::Full}), c.full);
        EXPECT_EQ(workedLine(c.topic, c.question, c.hit, {c.table, Working::KeyStep}), c.key);
    }
    // Topic 99 and a question with no data must both give an empty line, which lineProblems
    // reports as a missing one.
    EXPECT_EQ(workedLine(99, q("1 + 1 = ?", 1, 1, 0, 1, 5, 2)), "");
    EXPECT_EQ(workedLine(SubGameIds::ADDITION, ValueData{}), "");
}

// Nine lines in ten have at most ten words and signs, over every topic and objective.
TEST(WorkedLine, NineLinesInTenAreShort) {
    size_t lines = 0, shortLines = 0;
    for (int32_t topic = 1; topic <= SubGameIds::getGamesCount(); ++topic) {
        // Topics that samplesOfTopic doesn't list add no samples. All lines are pooled into one
        // share, so a topic with longer lines can be balanced by the others.
        for (const Sample& s : workedsamples::samplesOfTopic(topic, 6)) {
            const std::string line = lineOf(s, Working::Full);
            ++lines;
            shortLines += workedcheck::wordsAndSigns(line) <= learning::SHORT_LINE ? 1 : 0;
        }
    }
    // Asserted before the share is taken, so that the ratio rests on a large number of lines and
    // the division below never meets zero.
    ASSERT_GT(lines, 1000u);
    EXPECT_GE(double(shortLines), 0.9 * double(lines)) << shortLines << " of " << lines;
    RecordProperty("short_share", std::to_string(double(shortLines) / double(lines)));
}

// A fact answered right several times and seldom missed gets the key step; one often missed
// keeps the full line.
TEST(WorkedLine, ALineFadesToItsKeyStepForAFactThePupilKnows) {
    learning::Fact fact;
    fact.topic = SubGameIds::ADDITION;
    fact.question = "7 + 9 = ?";
    // The first five numbers are v1 to v5 of the same question in the tests above, and the last,
    // 16, is its answer.
    fact.numbers = {7, 9, 0, 1, 5, 1, 0, 16};
    fact.asked = 2;
    fact.right = 1;
    EXPECT_EQ(learning::workedLineOf(fact), "7 + 3 + 6 = 10 + 6 = 16");
    fact.asked = 4;
    fact.right = 3;
    EXPECT_TRUE(learning::knowsWell(fact));
    EXPECT_EQ(learning::workedLineOf(fact), "10 + 6 = 16");
    fact.asked = 9;
    // There are more right answers than in the step before, 5 against 3, yet the full line
    // returns: the misses have grown from 1 to 4, and the share answered right has dropped from 3
    // in 4 to 5 in 9.
    fact.right = 5;  // four misses
    EXPECT_FALSE(learning::knowsWell(fact));
    EXPECT_EQ(learning::workedLineOf(fact), "7 + 3 + 6 = 10 + 6 = 16");
}

// Beyond the common checks, a rounded answer needs "≈" here, and a numerator above 1 needs its
// one-part step.
TEST(WorkedLine, FractionsOfNumbersEveryObjective) {
    checkTopic(SubGameIds::FRACTIONS);
}
// Runs 5 rounds per objective in place of the default 12, which must still yield more than 50
// samples. The same holds for subtraction.
TEST(WorkedLine, AdditionEveryObjective) {
    checkTopic(SubGameIds::ADDITION, 5);
}
TEST(WorkedLine, SubtractionEveryObjective) {
    checkTopic(SubGameIds::SUBSTRACTION, 5);
}
TEST(WorkedLine, RomanNumeralsEveryObjective) {
    checkTopic(SubGameIds::ROMAN_NUMERALS);
}
// checkMeaning recomputes the deciding digit, the direction and the rounded number for each full
// line.
TEST(WorkedLine, RoundingEveryObjective) {
    checkTopic(SubGameIds::ROUND_NUMBERS);
}
// Reading numbers has no rule of its own in checkMeaning or methodProblems, so its lines answer to
// the general ones; the same goes for division.
TEST(WorkedLine, ReadingNumbersEveryObjective) {
    checkTopic(SubGameIds::READ_NUMBERS);
}
// The objective's times table travels in the sample, both to workedLine and to the table rules of
// methodProblems.
TEST(WorkedLine, MultiplicationEveryObjective) {
    checkTopic(SubGameIds::MULTIPLICATION);
}
TEST(WorkedLine, DivisionEveryObjective) {
    checkTopic(SubGameIds::DIVISION);
}
// The exact quotient is recomputed from the question, so a shortened decimal such as 0.333 is
// recognised as rounded.
TEST(WorkedLine, FractionsToDecimalsEveryObjective) {
    checkTopic(SubGameIds::FRACTION_TO_DECIMAL);
}
TEST(WorkedLine, FractionsToPercentEveryObjective) {
    checkTopic(SubGameIds::FRACTION_TO_PERCENT);
}
TEST(WorkedLine, TimeInWordsEveryObjective) {
    checkTopic(SubGameIds::TIME_IN_WORDS);
}
// Samples that found a failing value come in pairs here, so both the affirming and the denying
// wording are checked.
TEST(WorkedLine, MultiplesFactorsEveryObjective) {
    checkTopic(SubGameIds::MULTIPLES_FACTORS_PRIME_SQUARE_CUBE);
}
TEST(WorkedLine, SimplifyFractionsEveryObjective) {
    checkTopic(SubGameIds::SIMPLIFY_FRACTIONS);
}

}  // namespace
