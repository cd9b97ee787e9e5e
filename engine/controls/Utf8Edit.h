#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

// Editing of UTF-8 text by code point positions (a caret between characters), so that a
// backspace never leaves half of a non-Latin character behind.
size_t utf8Length(std::string_view text);
// Byte offset of code point `index` (the text's size when index is at or past the end).
size_t utf8Offset(std::string_view text, size_t index);
std::string utf8Insert(std::string_view text, size_t index, std::string_view insert);
std::string utf8Erase(std::string_view text, size_t index, size_t count = 1);
// The text with control characters (line breaks, tabs, ...) and malformed bytes removed, for
// a one-line field.
std::string utf8OneLine(std::string_view text);

}  // namespace eng
