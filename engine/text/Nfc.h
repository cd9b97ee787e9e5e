#pragma once

#include <string>
#include <string_view>

namespace eng {

// The text in Unicode normal form C: a letter followed by combining marks becomes the
// precomposed letter where one exists ("e" + U+0308 is "ë"), so text typed either way compares,
// stores and draws the same. Text that is not valid UTF-8 comes back unchanged.
std::string toNfc(std::string_view utf8);
// Whether the text is plain ASCII, which is its own normal form.
bool isAscii(std::string_view text);

// The first code point of a code point's canonical decomposition: the base letter of a
// precomposed one ("ë" gives "e"), the code point itself when it has none. Text drawn with a font
// that lacks a precomposed letter shows at least its base letter.
char32_t baseLetterOf(char32_t codePoint);

}  // namespace eng
