#pragma once

#include <cstdint>
#include <string>

// A clock text: under a minute "0:5" / "00:05" / "5" / "05" depending on the flags, from a
// minute "m:ss" (minutes padded to two digits when pad is on). Negative seconds read as 0.
std::string minutesSeconds(int32_t seconds, bool showZeroMinutes = true, bool pad = false);

// Replaces every occurrence of search, also occurrences formed by a replacement. An empty search
// text changes nothing; a replacement that contains the search text is applied in a single
// left-to-right pass, since repeating it would never end.
std::string replaceAll(std::string text, const std::string& search, const std::string& replacement);
