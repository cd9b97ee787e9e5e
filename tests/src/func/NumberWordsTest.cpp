/*
 * Checks the functions that turn numbers and clock times into text, through tables of input and
 * exact expected string. The tables lean on the places where the wording changes: round numbers,
 * zeros inside a number, and the turn from past to to within the hour. Each loop adds the input to
 * the failure message, so a failing row can be found without a debugger.
 */
#include "func/NumberWords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One type serves four tables, so n is 64 bits wide and is cast down where a function is called
// with int32_t.
struct IntText {
    int64_t n;
    std::string text;
};

TEST(NumberWordsTest, ConvertNumberToWords) {
    // Words exist for 1 to 99; the values just outside, 0 and 100, give an empty string.
    const std::vector<IntText> cases = {
        {0, ""},          {1, "one"},          {7, "seven"},   {11, "eleven"},
        {13, "thirteen"}, {19, "nineteen"},    {20, "twenty"}, {45, "forty-five"},
        {70, "seventy"},  {99, "ninety-nine"}, {100, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(convertNumberToWords(static_cast<int32_t>(c.n)), c.text) << c.n;
    }
}

TEST(NumberWordsTest, FormatNumber) {
    // Separators begin at 10000, so 9999 stays plain. Groups after a comma keep their zeros:
    // 1000050 becomes 1,000,050.
    const std::vector<IntText> cases = {{0, "0"},
                                        {4056, "4056"},
                                        {9999, "9999"},
                                        {10000, "10,000"},
                                        {10005, "10,005"},
                                        {45678, "45,678"},
                                        {999999, "999,999"},
                                        {1000000, "1,000,000"},
                                        {1000050, "1,000,050"},
                                        {1002345, "1,002,345"},
                                        {3045678, "3,045,678"},
                                        {9999999, "9,999,999"}};
    for (const auto& c : cases) {
        EXPECT_EQ(formatNumber(c.n), c.text) << c.n;
    }
}

TEST(NumberWordsTest, NumberInWords) {
    // Whole hundreds and thousands end in a space, which is part of the expected text. An and
    // precedes a final part below one hundred: 3050 gives three thousand and fifty, while 4500 has
    // none.
    const std::vector<IntText> cases = {
        {5, "five"},
        {45, "forty-five"},
        {120, "one hundred and twenty"},
        {300, "three hundred "},
        {405, "four hundred and five"},
        {1000, "one thousand "},
        {3050, "three thousand and fifty"},
        {4056, "four thousand and fifty-six"},
        {4500, "four thousand five hundred "},
        {45678, "forty-five thousand six hundred and seventy-eight"},
        {345678, "three hundred and forty-five thousand six hundred and seventy-eight"},
        {2345678,
         "two million, three hundred and forty-five thousand six hundred and seventy-eight"},
        {1050000, "one million and fifty thousand "},
        // Rests the plain word-by-word reading would garble: no run-together "million", and
        // hundreds of thousands always say "thousand".
        {2000005, "two million and five"},
        {300000, "three hundred thousand "},
        {300500, "three hundred thousand five hundred "},
        {300050, "three hundred thousand and fifty"},
        {2100000, "two million and one hundred thousand "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(numberInWords(c.n), c.text) << c.n;
    }
}

TEST(NumberWordsTest, RomanNumeral) {
    // Covers the subtractive pairs: 944 is CM, XL and IV. Zero has no numeral and gives an empty
    // string.
    const std::vector<IntText> cases = {
        {1, "I"},     {4, "IV"},      {9, "IX"},           {12, "XII"},     {40, "XL"},
        {49, "XLIX"}, {90, "XC"},     {100, "C"},          {400, "CD"},     {944, "CMXLIV"},
        {1000, "M"},  {1950, "MCML"}, {1984, "MCMLXXXIV"}, {2014, "MMXIV"}, {0, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(romanNumeral(static_cast<int32_t>(c.n)), c.text) << c.n;
    }
}

TEST(NumberWordsTest, TimeInWords) {
    struct Case {
        int32_t hour;
        int32_t minutes;
        std::string text;
    };
    // Up to 30 the minutes count past the hour; from 31 they count down to the next, so 3:31 gives
    // 60 - 31 = 29 minutes to four. After twelve comes one, as 12:45 shows, and a single minute
    // takes the singular.
    const std::vector<Case> cases = {
        {3, 0, "three o'clock"},
        {12, 0, "twelve o'clock"},
        {3, 1, "one minute past three"},
        {3, 5, "five minutes past three"},
        {3, 10, "ten minutes past three"},
        {3, 15, "quarter past three"},
        {3, 25, "twenty-five minutes past three"},
        {1, 30, "half past one"},
        {3, 31, "twenty-nine minutes to four"},
        {12, 45, "quarter to one"},
        {3, 59, "one minute to four"},
        {11, 50, "ten minutes to twelve"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(timeInWords(c.hour, c.minutes), c.text) << c.hour << ":" << c.minutes;
    }
}

}  // namespace
