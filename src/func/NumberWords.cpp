/*
 * Turns numbers and clock times into English words, grouped digits or Roman numerals.
 * convertNumberToWords() covers 1 to 99 and is the base of the larger forms: numberInWords()
 * splits a number into parts of that size, and timeInWords() uses it for hours and minutes.
 */
#include "func/NumberWords.h"

#include <array>
#include <cstdio>

namespace {

// The index is the number itself; entry 0 is empty because zero has no word here.
constexpr std::array<const char*, 20> kUnits = {
    "",         "one",     "two",     "three",     "four",     "five",    "six",
    "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",  "thirteen",
    "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};

// Indexed by the tens digit; the first two stay empty, as numbers below 20 come from kUnits.
constexpr std::array<const char*, 10> kTens = {"",      "",      "twenty",  "thirty", "forty",
                                               "fifty", "sixty", "seventy", "eighty", "ninety"};

// Keeps the leading zeros of an inner group, so 5 becomes "005"; expects 0 to 999.
std::string threeDigits(int64_t n) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%03d", static_cast<int>(n));
    return buffer;
}

}  // namespace

std::string convertNumberToWords(int32_t n) {
    if (n <= 0 || n > 99) {
        return "";
    }
    if (n < 20) {
        return kUnits[n];
    }
    // 42 gives "forty-two", 40 just "forty".
    std::string text = kTens[n / 10];
    if (n % 10 != 0) {
        text += "-";
        text += kUnits[n % 10];
    }
    return text;
}

std::string formatNumber(int64_t n) {
    // Four digits stay ungrouped: 9999 gives "9999" and 10000 gives "10,000". Negative numbers
    // also leave here, without commas.
    if (n < 10000) {
        return std::to_string(n);
    }
    if (n < 1000000) {
        return std::to_string(n / 1000) + "," + threeDigits(n % 1000);
    }
    return std::to_string(n / 1000000) + "," + threeDigits(n / 1000 % 1000) + "," +
           threeDigits(n % 1000);
}

// Peels off millions, hundreds of thousands, thousands and hundreds in turn, with rest holding
// what is still to be said. 1234567 gives "one million, two hundred and thirty-four thousand five
// hundred and sixty-seven". Zero gives an empty text, and the millions have to stay below 100, the
// limit of convertNumberToWords().
std::string numberInWords(int64_t n) {
    int64_t rest = n;
    std::string text;
    const auto words = [](int64_t part) {
        return convertNumberToWords(static_cast<int32_t>(part));
    };
    if (rest >= 1000000) {
        text += words(rest / 1000000) + " million";
        rest %= 1000000;
        // Any rest up to 100 needs the " and " too, or its words would run into "million".
        if (rest > 100000) {
            text += ", ";
        } else if (rest > 0) {
            text += " and ";
        }
    }
    if (rest >= 100000) {
        text += words(rest / 100000) + " hundred ";
        rest %= 100000;
        // The thousands block below is skipped for such a rest: 300005 becomes "three hundred
        // thousand and five".
        if (rest < 1000) {
            // Without thousands of its own, the hundreds of thousands still need their word.
            text += "thousand ";
            if (rest > 0 && rest < 100) {
                text += "and ";
            }
        } else if (rest > 100) {
            text += "and ";
        }
    }
    if (rest >= 1000) {
        text += words(rest / 1000) + " thousand ";
        rest %= 1000;
        // From 100 on, the hundreds block places its own "and": 12045 gives "twelve thousand and
        // forty-five", 12345 "twelve thousand three hundred and forty-five".
        if (rest > 0 && rest < 100) {
            text += "and ";
        }
    }
    if (rest >= 100) {
        text += words(rest / 100) + " hundred ";
        rest %= 100;
        if (rest > 0) {
            text += "and ";
        }
    }
    if (rest >= 1) {
        text += words(rest);
    }
    return text;
}

std::string romanNumeral(int32_t n) {
    struct Symbol {
        int32_t value;
        const char* text;
    };
    // Must stay in descending order with the subtractive pairs included, because the loop takes
    // the largest value that fits: 1994 gives M, CM, XC, IV. Zero and negative numbers give an
    // empty text.
    static constexpr std::array<Symbol, 13> kSymbols = {{{1000, "M"},
                                                         {900, "CM"},
                                                         {500, "D"},
                                                         {400, "CD"},
                                                         {100, "C"},
                                                         {90, "XC"},
                                                         {50, "L"},
                                                         {40, "XL"},
                                                         {10, "X"},
                                                         {9, "IX"},
                                                         {5, "V"},
                                                         {4, "IV"},
                                                         {1, "I"}}};
    std::string text;
    int32_t rest = n;
    for (const Symbol& symbol : kSymbols) {
        while (rest >= symbol.value) {
            text += symbol.text;
            rest -= symbol.value;
        }
    }
    return text;
}

// Expects an hour from 1 to 12 and minutes from 0 to 59. Up to the half hour the time is told past
// the hour, after it as the minutes left to the next.
std::string timeInWords(int32_t hour, int32_t minutes) {
    const std::string hourWords = convertNumberToWords(hour);
    if (minutes == 0) {
        return hourWords + " o'clock";
    }
    if (minutes <= 30) {
        if (minutes == 15) {
            return "quarter past " + hourWords;
        }
        if (minutes == 30) {
            return "half past " + hourWords;
        }
        if (minutes == 1) {
            return "one minute past " + hourWords;
        }
        return convertNumberToWords(minutes) + " minutes past " + hourWords;
    }
    // Twelve wraps round to one: 12 and 40 gives "twenty minutes to one".
    const std::string nextHour = convertNumberToWords(hour >= 12 ? 1 : hour + 1);
    const int32_t count = 60 - minutes;
    if (minutes == 45) {
        return "quarter to " + nextHour;
    }
    if (count == 1) {
        return "one minute to " + nextHour;
    }
    return convertNumberToWords(count) + " minutes to " + nextHour;
}
