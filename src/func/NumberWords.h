#pragma once

#include <cstdint>
#include <string>

// Texts that spell or lay out whole numbers for the reading, Roman numeral and time topics.

// English words for 1 to 99 ("forty-five"); 0 gives the empty text.
std::string convertNumberToWords(int32_t n);

// Digits with comma groups from 10,000 on (4056, 45,678, 3,045,678); for 0 to 9,999,999.
std::string formatNumber(int64_t n);

// A whole number up to 9,999,999 in words, the way the reading topic asks it: "four thousand and
// fifty-six". A text ending in " hundred " or " thousand " keeps its trailing blank.
std::string numberInWords(int64_t n);

// The standard Roman numeral of n (1984 gives MCMLXXXIV); the empty text for n below 1.
std::string romanNumeral(int32_t n);

// A clock time in words: "quarter to one" for 12:45, "three o'clock" for 3:00.
// hour is 1 to 12, minutes 0 to 59.
std::string timeInWords(int32_t hour, int32_t minutes);
