/*
 * Numbers the topics from 1 to 13 without gaps, so the count below is also the highest id. A new
 * topic means raising that count by hand, and with it the range that Settings.h asserts for
 * WEB_SUB_GAME.
 */
#pragma once

#include <cstdint>

// The ids of the thirteen topics; a topic's missions file is found by its id.
class SubGameIds {
  public:
    static constexpr int32_t FRACTIONS = 1;
    static constexpr int32_t ADDITION = 2;
    static constexpr int32_t SUBSTRACTION = 3;
    static constexpr int32_t ROMAN_NUMERALS = 4;
    static constexpr int32_t ROUND_NUMBERS = 5;
    static constexpr int32_t READ_NUMBERS = 6;
    static constexpr int32_t MULTIPLICATION = 7;
    static constexpr int32_t DIVISION = 8;
    static constexpr int32_t FRACTION_TO_DECIMAL = 9;
    static constexpr int32_t FRACTION_TO_PERCENT = 10;
    static constexpr int32_t TIME_IN_WORDS = 11;
    static constexpr int32_t MULTIPLES_FACTORS_PRIME_SQUARE_CUBE = 12;
    static constexpr int32_t SIMPLIFY_FRACTIONS = 13;

    static constexpr int32_t getGamesCount() { return 13; }
};
