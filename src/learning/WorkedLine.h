#pragma once

#include <cstdint>
#include <string>

#include "subgameslogic/ValueData.h"

namespace learning {

// Signs a pupil reads in a worked line (the bitmap fonts carry them).
inline constexpr const char* MINUS = "\xE2\x88\x92";  // U+2212
inline constexpr const char* TIMES = "\xC3\x97";      // U+00D7
inline constexpr const char* DIVIDE = "\xC3\xB7";     // U+00F7

// One short line that works a missed question out, in words a nine-year-old reads:
// "19 − 7: count on from 7 to 19, that is 12", "XIV = X + IV = 10 + 4 = 14",
// "3/4 of 20 = 20 ÷ 4 × 3 = 15", "3450: the tens digit is 5, so it rounds up to 3500". It ends at
// the right answer. For the multiples topic, whose questions have many answers, it says why the
// value hit fails ("21 is not a multiple of 6: 6 × 3 = 18, 6 × 4 = 24"), or, with no value hit (a
// rock), shows one answer that holds. topicId is the question's topic (SubGameIds); hit is the
// value hit, or null. An unknown topic or an empty question gives the empty text.
std::string workedLine(int32_t topicId, const ValueData& question, const ValueData* hit = nullptr);

}  // namespace learning
