#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// What is read aloud for a question or a worked line: the shown text in the words a teacher
// says, with every number, fraction, clock time and sign spelled out ("7 x 8 = ?" is "seven
// times eight", "3/4 of 20" is "three quarters of twenty", "XIV" in the Roman numerals topic is
// "the Roman numeral X I V"). Nothing of the shown signs is left for a voice to guess at.

// The words of a whole number, British style: "three thousand four hundred and fifty";
// negative numbers start with "minus"; 0 is "zero".
std::string spokenWholeNumber(int64_t n);

// A number as it is written in the game: digits, optional comma groups ("9,723,998"), an
// optional decimal part read digit by digit ("two point seven five").
std::string spokenNumber(std::string_view digits);

// A fraction: "one half", "three quarters", "five twelfths", "seven hundredths", and "two over
// thirty-five" for denominators without a short name.
std::string spokenFraction(int64_t numerator, int64_t denominator);

// A clock time: "three o'clock", "four forty-five", "ten oh five".
std::string spokenClock(int32_t hour, int32_t minutes);

// The shown text of a question, an answer or a worked line, for the topic with that id, in words.
std::string spokenText(std::string_view shown, int32_t topicId);
