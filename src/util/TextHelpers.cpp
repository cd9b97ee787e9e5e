/*
 * Builds clock texts and replaces substrings, each function working on its own copies with no
 * shared state.
 */
#include "util/TextHelpers.h"

#include <algorithm>

namespace {

std::string twoDigits(int32_t n) {
    return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

}  // namespace

std::string minutesSeconds(int32_t seconds, bool showZeroMinutes, bool pad) {
    seconds = std::max(seconds, 0);
    if (seconds < 60) {
        const std::string secondsText = pad ? twoDigits(seconds) : std::to_string(seconds);
        if (!showZeroMinutes) {
            return secondsText;
        }
        return (pad ? "00:" : "0:") + secondsText;
    }
    // Minutes are not split into hours: 3725 seconds give 62 and 5, so the text is "62:05".
    const int32_t minutes = seconds / 60;
    const int32_t rest = seconds % 60;
    const std::string minutesText = pad ? twoDigits(minutes) : std::to_string(minutes);
    return minutesText + ":" + twoDigits(rest);
}

std::string replaceAll(std::string text, const std::string& search,
                       const std::string& replacement) {
    if (search.empty()) {
        return text;
    }
    const bool selfFeeding = replacement.find(search) != std::string::npos;
    std::size_t from = 0;
    std::size_t pos;
    // Removing "ab" from "aabb" cuts at 1 and leaves "ab"; the search backs up to 0, finds the
    // newly formed match and cuts again.
    while ((pos = text.find(search, from)) != std::string::npos) {
        text.replace(pos, search.size(), replacement);
        if (selfFeeding) {
            // Stepping past the inserted text keeps it from matching again: "a" to "aa" turns "ba"
            // into "baa" and stops.
            from = pos + replacement.size();
        } else {
            // Everything before pos is free of the search text, so a new occurrence must end
            // inside the replacement: searching from here equals searching from the start.
            from = pos >= search.size() - 1 ? pos - (search.size() - 1) : 0;
        }
    }
    return text;
}
