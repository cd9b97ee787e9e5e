/*
 * Checks the English that spokenText makes from the game's question text, first against fixed
 * sentences and edge values, then against questions drawn from the topic generators. For generated
 * text no expected sentence exists, so expectSpeakable reads the numbers out of both the shown and
 * the spoken form with NumberReader and compares them in order. It also uses leftoverSign to look
 * for digits and symbols that were not turned into words. checkTopic feeds it crystal values and
 * questions, one topic at a time, and puts worked lines through leftoverSign alone.
 */
#include "func/SpokenText.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "engine/platform/Random.h"
#include "general/SubGameIds.h"
#include "learning/WorkedLine.h"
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

// Each row pairs a topic and a shown text with the exact sentence expected. The rows fix how a
// question mark is treated: a closing "= ?" is dropped, as in "62 - 8 = ?", while an opening "?"
// becomes "what number".
TEST(SpokenText, ReadsAsATeacherSaysIt) {
    const struct {
        int32_t topic;
        const char* shown;
        const char* spoken;
    } cases[] = {
        {SubGameIds::MULTIPLICATION, "7 x 8 = ?", "seven times eight"},
        {SubGameIds::FRACTIONS, "3/4 of 20", "three quarters of twenty"},
        {SubGameIds::ROMAN_NUMERALS, "XIV", "the Roman numeral X I V"},
        {SubGameIds::ROMAN_NUMERALS, "XL = 50 \u2212 10 = 40",
         "the Roman numeral X L equals fifty minus ten equals forty"},
        {SubGameIds::ROUND_NUMBERS, "Round 3450 to the nearest 100",
         "Round three thousand four hundred and fifty to the nearest hundred"},
        {SubGameIds::ROUND_NUMBERS, "Round 4.56 to the nearest 0.1",
         "Round four point five six to the nearest tenth"},
        {SubGameIds::TIME_IN_WORDS, "quarter to five", "quarter to five"},
        {SubGameIds::TIME_IN_WORDS, "4:45", "four forty-five"},
        {SubGameIds::TIME_IN_WORDS, "12:06", "twelve oh six"},
        {SubGameIds::TIME_IN_WORDS, "3:00", "three o'clock"},
        {SubGameIds::READ_NUMBERS, "9,723,998",
         "nine million seven hundred and twenty-three thousand nine hundred and ninety-eight"},
        {SubGameIds::READ_NUMBERS, "3,045,006", "three million forty-five thousand and six"},
        {SubGameIds::ADDITION, "? + 27 = 253",
         "what number plus twenty-seven equals two hundred and fifty-three"},
        {SubGameIds::SUBSTRACTION, "62 - 8 = ?", "sixty-two minus eight"},
        {SubGameIds::DIVISION, "56 \u00F7 7 = ?", "fifty-six divided by seven"},
        {SubGameIds::FRACTION_TO_PERCENT, "1/3 \u2248 33.3%",
         "one third is about thirty-three point three percent"},
        {SubGameIds::FRACTION_TO_DECIMAL, "5/12 = ?", "five twelfths"},
        {SubGameIds::SIMPLIFY_FRACTIONS, "shoot 2/16 in its simplest form",
         "shoot two sixteenths in its simplest form"},
        {SubGameIds::MULTIPLICATION, "12\u00B2 = ?", "twelve squared"},
        {SubGameIds::MULTIPLES_FACTORS_PRIME_SQUARE_CUBE,
         "72 is not a cube number: 4 \u00D7 4 \u00D7 4 = 64",
         "seventy-two is not a cube number, four times four times four equals sixty-four"},
        {SubGameIds::ADDITION, "1/2 of 1", "one half of one"},
        {SubGameIds::ADDITION, "3/2", "three halves"},
    };
    for (const auto& c : cases) {
        // The shown text is added to the failure message because the rows share this one
        // assertion.
        EXPECT_EQ(spokenText(c.shown, c.topic), c.spoken) << c.shown;
    }
}

TEST(SpokenText, NumbersAtTheEdges) {
    EXPECT_EQ(spokenWholeNumber(0), "zero");
    EXPECT_EQ(spokenWholeNumber(100), "one hundred");
    EXPECT_EQ(spokenWholeNumber(1050), "one thousand and fifty");
    EXPECT_EQ(spokenWholeNumber(-7), "minus seven");
    EXPECT_EQ(spokenWholeNumber(1000000), "one million");
    // INT64_MAX is 9,223,372,036,854,775,807, and the first 20 characters of its reading end
    // exactly after the "two" of two hundred. The prefix is enough to show that the largest scale
    // word is reached.
    EXPECT_EQ(spokenWholeNumber(INT64_MAX).substr(0, 20), "nine quintillion two");
    // INT64_MIN has no positive counterpart in 64 bits, so it cannot simply be negated and read.
    // The test asks only that some text comes back.
    EXPECT_FALSE(spokenWholeNumber(INT64_MIN).empty());
    EXPECT_EQ(spokenFraction(1, 100), "one hundredth");
    // A denominator of 21 is read with "over", whereas 20 in the next line has a plural ordinal,
    // "twentieths". The line after shows 200 taking "over" as well.
    EXPECT_EQ(spokenFraction(2, 21), "two over twenty-one");
    EXPECT_EQ(spokenFraction(7, 20), "seven twentieths");
    EXPECT_EQ(spokenFraction(82, 200), "eighty-two over two hundred");
    EXPECT_EQ(spokenFraction(3, 0), "three over zero");
    // A number longer than any the game asks is read digit by digit, never wrapped round.
    EXPECT_EQ(spokenNumber("92233720368547758070"),
              "nine two two three three seven two zero three six eight five four seven seven "
              "five eight zero seven zero");
    // Hostile or odd text never leaves a sign behind.
    for (const char* odd : {"=", "???", "1/", "/2", "12:", ":30", "1,2", "9,99", "x", "-",
                            "\u2212\u2212", "1..2", "%%", "0/0", "99:99"}) {
        // Only the characters tested below are forbidden. An empty result passes, since the inner
        // loop then has nothing to look at.
        const std::string spoken = spokenText(odd, SubGameIds::ADDITION);
        for (char c : spoken) {
            // The cast matters because std::isdigit is undefined for a negative char, which a byte
            // of a non-ASCII character can be.
            EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(c)) || c == '/' || c == ':' ||
                         c == '=' || c == '%' || c == '?')
                << odd << " -> " << spoken;
        }
    }
}

// Reads the numbers a text names, from digits or from words, so that the shown and the spoken
// forms can be compared without trusting the code under test. A fraction is one number.
class NumberReader {
  public:
    // All the parsing happens here, so numbers() is complete as soon as the object exists.
    explicit NumberReader(const std::string& text) { read(text); }
    const std::vector<double>& numbers() const { return _numbers; }

  private:
    // Splits the text into lower-case words first and interprets them afterwards, so that take
    // sees whole words only.
    void read(const std::string& text) {
        std::vector<std::string> words;
        std::string word;
        // The index runs one past the end, where a space stands in for the missing character.
        // Without it a word that ends the text would never be stored.
        for (size_t i = 0; i <= text.size(); ++i) {
            const char c = i < text.size() ? text[i] : ' ';
            // The apostrophe keeps "o'clock" whole, and a slash or colon keeps "3/4" and "4:45"
            // whole for digits to split. A comma counts only before a digit, so "9,723,998" is one
            // word while "number, four" is two.
            const bool part = std::isalnum(static_cast<unsigned char>(c)) || c == '\'' ||
                              c == '.' || c == '/' || c == ':' ||
                              (c == ',' && i + 1 < text.size() &&
                               std::isdigit(static_cast<unsigned char>(text[i + 1])));
            if (part) {
                word += c;
            } else {
                if (!word.empty()) {
                    // A full stop that ends a sentence is not part of the number before it, but
                    // the one inside "4.56" stays.
                    while (!word.empty() && word.back() == '.') {
                        word.pop_back();
                    }
                    words.push_back(lower(word));
                }
                word.clear();
            }
        }
        for (const std::string& w : words) {
            take(w);
        }
        // A number in words is stored only when something ends it, so one that closes the text
        // needs this last call.
        flush();
    }

    static std::string lower(std::string s) {
        for (char& c : s) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return s;
    }

    // Adds one word to the number being built, or ends that number. Words that belong to no number
    // end it, which is how "fifty minus ten" gives 50 and 10 rather than 60.
    void take(const std::string& w) {
        if (!w.empty() && std::isdigit(static_cast<unsigned char>(w[0]))) {
            // A number still open in words must be stored first, or the two would come out in the
            // wrong order.
            flush();
            digits(w);
            return;
        }
        // "forty-five" is two words to the reader.
        if (const size_t dash = w.find('-'); dash != std::string::npos) {
            take(w.substr(0, dash));
            take(w.substr(dash + 1));
            return;
        }
        static const std::map<std::string, int> small = {
            {"zero", 0},     {"one", 1},      {"two", 2},        {"three", 3},     {"four", 4},
            {"five", 5},     {"six", 6},      {"seven", 7},      {"eight", 8},     {"nine", 9},
            {"ten", 10},     {"eleven", 11},  {"twelve", 12},    {"thirteen", 13}, {"fourteen", 14},
            {"fifteen", 15}, {"sixteen", 16}, {"seventeen", 17}, {"eighteen", 18}, {"nineteen", 19},
            {"twenty", 20},  {"thirty", 30},  {"forty", 40},     {"fifty", 50},    {"sixty", 60},
            {"seventy", 70}, {"eighty", 80},  {"ninety", 90}};
        static const std::map<std::string, double> ordinals = {
            {"half", 2},       {"halves", 2},       {"quarter", 4},     {"quarters", 4},
            {"third", 3},      {"fifth", 5},        {"sixth", 6},       {"seventh", 7},
            {"eighth", 8},     {"ninth", 9},        {"tenth", 10},      {"eleventh", 11},
            {"twelfth", 12},   {"thirteenth", 13},  {"fourteenth", 14}, {"fifteenth", 15},
            {"sixteenth", 16}, {"seventeenth", 17}, {"eighteenth", 18}, {"nineteenth", 19},
            {"twentieth", 20}, {"hundredth", 100}};
        // After "point" each word is one decimal digit. "four point five six" adds 5 x 0.1 and
        // then 6 x 0.01 to the 4. Any word other than zero to nine leaves this state and is
        // handled by the rules below.
        if (_point) {
            if (auto it = small.find(w); it != small.end() && it->second < 10) {
                _scale /= 10;
                _fraction += it->second * _scale;
                return;
            }
            _point = false;
        }
        if (auto it = small.find(w); it != small.end()) {
            // "four forty-five" (a clock) is two numbers: a new one starts after a tens word.
            // Only a units word may follow a tens word within one number.
            const auto last = static_cast<int64_t>(_group) % 100;
            // With "forty-five", last is 40 and 5 is below ten, so they join as 45. With "four
            // forty-five", last is 4, so the 4 is stored and 40 starts afresh. After "hundred",
            // last is 0 and anything may follow.
            if (_open && last != 0 && !(last >= 20 && last % 10 == 0 && it->second < 10)) {
                flush();
            }
            _group += it->second;
            _open = true;
            return;
        }
        if (w == "hundred") {
            // Only the current group is multiplied, which leaves thousands already in _total
            // alone. With no number open the word stands for 100, as in "to the nearest hundred".
            _group = (_open ? _group : 1) * 100;
            _open = true;
            return;
        }
        if (w == "thousand" || w == "million") {
            // The group moves into the total and starts again from zero. "three million forty-five
            // thousand and six" builds 3,000,000, then 3,045,000, and the final 6 stays in the
            // group.
            _total += (_open ? _group : 1) * (w == "thousand" ? 1000.0 : 1e6);
            _group = 0;
            _open = true;
            return;
        }
        if (w == "and" && _open) {
            return;
        }
        if (w == "point" && _open) {
            _point = true;
            _scale = 1;
            return;
        }
        std::string stem = w;
        // Turns "sixteenths" into "sixteenth". Plurals listed in the table are kept, because
        // "halves" without its s would no longer be found.
        if (stem.size() > 3 && stem.back() == 's' && !ordinals.count(stem)) {
            stem.pop_back();
        }
        if (auto it = ordinals.find(stem); it != ordinals.end()) {
            // The open number is the numerator, so "three quarters" gives 0.75. Without one it is
            // 1, so "quarter to five" gives 0.25 and 5, and "the nearest tenth" gives the same 0.1
            // as the digits do.
            const double top = _open ? _total + _group + _fraction : 1;
            _open = false;
            _total = _group = _fraction = 0;
            _numbers.push_back(top / it->second);
            return;
        }
        if (w == "over" && _open) {
            // The numerator must be stored before _over is set, since flush would otherwise divide
            // the previous number by it. For "eighty-two over two hundred" 82 is stored, and the
            // next flush turns it into 0.41.
            flush();
            _over = true;
            return;
        }
        if (w == "o'clock") {
            return;  // "3:00" is read as "three o'clock": the hour alone
        }
        if (w == "oh" && _open) {
            // In "twelve oh six" this ends the hour, so that 12 and 6 stay two numbers, just as
            // "12:06" gives them.
            flush();
            return;
        }
        flush();
    }

    // Stores the value of a word that starts with a digit, after removing its thousands commas. A
    // fraction becomes one quotient, a clock time up to two numbers. Both sides of a slash or
    // colon must start with a number, because std::stod throws when it finds none.
    void digits(const std::string& w) {
        std::string plain;
        for (char c : w) {
            if (c != ',') {
                plain += c;
            }
        }
        if (const size_t slash = plain.find('/'); slash != std::string::npos) {
            _numbers.push_back(std::stod(plain.substr(0, slash)) /
                               std::stod(plain.substr(slash + 1)));
            return;
        }
        if (const size_t colon = plain.find(':'); colon != std::string::npos) {
            _numbers.push_back(std::stod(plain.substr(0, colon)));
            const double minutes = std::stod(plain.substr(colon + 1));
            // Zero minutes are left out to match the spoken form: "3:00" gives only 3, while
            // "4:45" gives 4 and 45.
            if (minutes != 0) {
                _numbers.push_back(minutes);
            }
            return;
        }
        _numbers.push_back(std::stod(plain));
    }

    // Ends the open number and stores it, or divides the last stored one by it after "over". With
    // no number open it stores nothing, so callers need not check first.
    void flush() {
        if (_open) {
            const double value = _total + _group + _fraction;
            if (_over && !_numbers.empty()) {
                _numbers.back() /= value;
                _over = false;
            } else {
                _numbers.push_back(value);
            }
        }
        _open = _point = false;
        _total = _group = _fraction = 0;
    }

    std::vector<double> _numbers;
    // Tells a number in progress from none. The sums cannot show this, because "zero" leaves them
    // all at 0.
    bool _open = false;
    bool _point = false;
    bool _over = false;
    // The value of an open number is the sum of _total (finished thousands and millions), _group
    // (the part still being built) and _fraction (the decimals).
    double _total = 0;
    double _group = 0;
    double _fraction = 0;
    double _scale = 1;
};

// No digit and no sign a voice would have to guess at ("forty-five" keeps its hyphen; the
// letters of a Roman numeral are read one by one).
std::string leftoverSign(const std::string& text) {
    // Numeral letters are removed before the scan because a lone X would be reported as a
    // multiplication sign. The second alternative takes single letters elsewhere in the text, and
    // its lookahead keeps it from biting the first letter off an ordinary word.
    static const std::regex roman("Roman numeral( [IVXLCDM])+|( [IVXLCDM](?= |$))+");
    const std::string spoken = std::regex_replace(text, roman, "");
    for (size_t i = 0; i < spoken.size(); ++i) {
        const auto c = static_cast<unsigned char>(spoken[i]);
        // Bytes from 0x80 up belong to non-ASCII characters such as the minus, times and "about"
        // signs. Three bytes are returned, enough to hold any of these whole in UTF-8.
        if (std::isdigit(c) || std::string_view("+=?%/:<>*").find(char(c)) != std::string::npos ||
            c >= 0x80) {
            return spoken.substr(i, 3);
        }
        const bool letterBefore = i > 0 && std::isalpha(static_cast<unsigned char>(spoken[i - 1]));
        const bool letterAfter =
            i + 1 < spoken.size() && std::isalpha(static_cast<unsigned char>(spoken[i + 1]));
        if (c == '-' && !(letterBefore && letterAfter)) {
            return "-";
        }
        if ((c == 'x' || c == 'X') && !letterBefore && !letterAfter) {
            return "x";
        }
    }
    // An empty string means that no sign was found, which is what the callers compare with.
    return {};
}

void expectSpeakable(int32_t topic, const std::string& shown) {
    const std::string spoken = spokenText(shown, topic);
    SCOPED_TRACE(shown + " -> " + spoken);
    // A failed ASSERT returns from this function only, so checkTopic goes on with its next text.
    ASSERT_FALSE(spoken.empty());
    EXPECT_EQ(leftoverSign(spoken), "");
    const std::vector<double> wanted = NumberReader(shown).numbers();
    const std::vector<double> heard = NumberReader(spoken).numbers();
    // The loop indexes both lists by the same i, so unequal lengths must stop here.
    ASSERT_EQ(wanted.size(), heard.size());
    for (size_t i = 0; i < wanted.size(); ++i) {
        // The tolerance is relative above 1 and absolute below it: 1e-9 for 0.75, about 3.5e-6 for
        // 3450. It absorbs rounding, since decimals are summed digit by digit in one form and
        // parsed whole in the other.
        EXPECT_NEAR(wanted[i], heard[i], 1e-9 * std::max(1.0, std::fabs(wanted[i])));
    }
}

// Every objective of every topic, many seeds: each question, each crystal's value and each
// worked line is speakable and names the same numbers in words.
template <class Logic>
void checkTopic(int32_t topic) {
    GeneratorProbe<Logic> logic;
    // The seed depends on the topic alone, so a topic's run does not hinge on which topics were
    // checked before it.
    eng::seedUniform(20270104 + uint64_t(topic));
    int checked = 0;
    for (const auto& objective : logic.levels()) {
        // One objective is active at a time, so each gets its own rounds. The pointer is borrowed
        // from the list that levels() returns.
        const Levels active = {objective.get()};
        ValueSet set;
        for (int round = 0; round < 6; ++round) {
            logic.getPossibleAnswers(active, set, 7);
            for (const auto& value : set) {
                expectSpeakable(topic, value->display);
                const std::vector<ValueData> questions = logic.questionsFor(*objective, *value);
                // Samples the questions evenly: ten give a stride of 2 and five checks. With fewer
                // than four the division yields 0, which would never advance the loop, hence the
                // minimum of 1.
                const size_t stride = std::max<size_t>(1, questions.size() / 4);
                for (size_t qi = 0; qi < questions.size(); qi += stride) {
                    expectSpeakable(topic, questions[qi].display);
                    // A worked line is checked for leftover signs only; its numbers are not
                    // compared.
                    EXPECT_EQ(
                        leftoverSign(spokenText(learning::workedLine(topic, questions[qi]), topic)),
                        "")
                        << learning::workedLine(topic, questions[qi]);
                    ++checked;
                }
            }
        }
    }
    // Guards against a pass that proves nothing, when a generator yields few or no questions.
    EXPECT_GT(checked, 20);
    eng::setUniformSource({});
}

// The logic class and the topic id on each line must belong together, because the id decides how
// the generated text is read. Nothing here lists topics by itself, so a new one needs its own
// line.
TEST(SpokenText, EveryObjectiveOfEveryTopic) {
    checkTopic<FractionsLogic>(SubGameIds::FRACTIONS);
    checkTopic<AdditionLogic>(SubGameIds::ADDITION);
    checkTopic<SubtractionLogic>(SubGameIds::SUBSTRACTION);
    checkTopic<RomanNumeralsLogic>(SubGameIds::ROMAN_NUMERALS);
    checkTopic<RoundingNumbersLogic>(SubGameIds::ROUND_NUMBERS);
    checkTopic<ReadingNumbers>(SubGameIds::READ_NUMBERS);
    checkTopic<Multiplication>(SubGameIds::MULTIPLICATION);
    checkTopic<Division>(SubGameIds::DIVISION);
    checkTopic<FractionsToDecimals>(SubGameIds::FRACTION_TO_DECIMAL);
    checkTopic<FractionsToPercent>(SubGameIds::FRACTION_TO_PERCENT);
    checkTopic<TimeInWords>(SubGameIds::TIME_IN_WORDS);
    checkTopic<MultiplesFactorsLogic>(SubGameIds::MULTIPLES_FACTORS_PRIME_SQUARE_CUBE);
    checkTopic<SimplifyFractionsLogic>(SubGameIds::SIMPLIFY_FRACTIONS);
}

}  // namespace
