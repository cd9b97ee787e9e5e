#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "subgameslogic/ValueData.h"

namespace learning {

// Signs a pupil reads in a worked line (the bitmap fonts carry them).
inline constexpr const char* MINUS = "\xE2\x88\x92";  // U+2212
inline constexpr const char* TIMES = "\xC3\x97";      // U+00D7
inline constexpr const char* DIVIDE = "\xC3\xB7";     // U+00F7
inline constexpr const char* ABOUT = "\xE2\x89\x88";  // U+2248, before a rounded value

// A line is read in the few seconds the plate shows: nine lines in ten have at most
// SHORT_LINE words and signs, none more than LONGEST_LINE.
inline constexpr size_t SHORT_LINE = 10;
inline constexpr size_t LONGEST_LINE = 14;

// How much of the working a line shows: all of its method, or only the key step (for a fact
// the pupil has answered right several times).
enum class Working { Full, KeyStep };

struct WorkedFor {
    // The times table being practised (2 to 12) when the objective is one, else 0: a product
    // is worked from that table's own facts (× 9 from × 10, × 4 by doubling twice).
    int32_t table = 0;
    Working working = Working::Full;
};

// One short line that works a missed question out in the method taught in primary school for
// its objective, ending at the right answer: "7 + 9 = 7 + 3 + 6 = 16" (bridging ten),
// "8 + 9 = double 8 + 1 = 17" (near doubles), "count back 3 from 9: 8, 7, 6",
// "432 + 100 − 10 = 522", "8 × 10 − 8 = 80 − 8 = 72" in the 9 times table, "XL = 50 − 10 = 40",
// "12 ÷ 10 = 1.2, 1.2 × 9 = 10.8" for 9/10 of 12, "1 ÷ 3 ≈ 0.333". A rounded value follows "≈",
// never "=". For the multiples topic, whose questions have many answers, it says why the value
// hit fails ("21 is not a multiple of 6: 6 × 3 = 18, 6 × 4 = 24"), or, with no value hit (a
// rock), shows one answer that holds. topicId is the question's topic (SubGameIds); hit is the
// value hit, or null. An unknown topic, an empty question or numbers no question of the game
// has (a damaged record) give the empty text.
std::string workedLine(int32_t topicId, const ValueData& question, const ValueData* hit = nullptr,
                       WorkedFor how = {});

// The words and signs of a line, as a pupil reads them: "7 + 9 = 16" has five.
size_t wordsAndSigns(const std::string& line);

}  // namespace learning
