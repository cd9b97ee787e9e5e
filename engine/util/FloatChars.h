#pragma once

#include <string_view>

namespace eng {

// Floating-point text without std::to_chars / std::from_chars for floating types, which the
// web build's C++ library lacks. Both build the same text as the desktop's library.

// The shortest fixed-notation text that reads back as the same double, exactly as
// std::to_chars(first, last, value, std::chars_format::fixed) writes it. Needs room for the
// longest text (DOUBLE_FIXED_MAX characters); returns the end of the text.
constexpr int DOUBLE_FIXED_MAX = 400;
char* toCharsFixed(char* first, double value);
// The same, never through the library's to_chars (what the web build uses; tests compare it).
char* toCharsFixedPortable(char* first, double value);

// The whole text as a number, accepting what std::from_chars accepts in its general format
// (an optional '-', no '+', no blanks, no hex); false on anything else or when out of range.
bool parseFloatText(std::string_view text, float& out);
bool parseFloatText(std::string_view text, double& out);

}  // namespace eng
