/*
 * Edits UTF-8 strings by code point index: the index becomes a byte offset by skipping
 * continuation bytes, and the change is made on a copy of the text. Counting and offsets do not
 * validate the bytes; the one-line filter does, and drops what is malformed.
 */
#include "engine/controls/Utf8Edit.h"

#include <cstdint>

namespace eng {

namespace {

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Length of the well-formed sequence starting at `i`, or 0 when it is malformed.
size_t sequenceLength(std::string_view s, size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The high bits of the first byte give the length: 0xC3 >> 5 is 6, so two bytes. A
    // continuation byte in this place matches no case and gives 0.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size())
        return 0;
    for (size_t k = 1; k < n; ++k)
        if (!isContinuation(static_cast<unsigned char>(s[i + k])))
            return 0;
    return n;
}

}  // namespace

size_t utf8Length(std::string_view text) {
    size_t n = 0;
    for (unsigned char c : text)
        if (!isContinuation(c))
            ++n;
    return n;
}

size_t utf8Offset(std::string_view text, size_t index) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (isContinuation(static_cast<unsigned char>(text[i])))
            continue;
        if (seen == index)
            return i;
        ++seen;
    }
    return text.size();
}

std::string utf8Insert(std::string_view text, size_t index, std::string_view insert) {
    std::string out(text);
    out.insert(utf8Offset(text, index), insert);
    return out;
}

std::string utf8Erase(std::string_view text, size_t index, size_t count) {
    size_t from = utf8Offset(text, index);
    // In "aéb" (bytes 61 C3 A9 62) index 1 and count 1 give offsets 1 and 3, so both bytes of é
    // go. Past the end both offsets are the text's size and nothing is erased.
    size_t to = utf8Offset(text, index + count);
    std::string out(text);
    out.erase(from, to - from);
    return out;
}

std::string utf8OneLine(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        size_t n = sequenceLength(text, i);
        if (n == 0) {
            // Skipping one byte keeps a good character that follows a broken start: C3 41 still
            // yields "A".
            ++i;  // malformed byte
            continue;
        }
        unsigned char c = static_cast<unsigned char>(text[i]);
        bool control = n == 1 && (c < 0x20 || c == 0x7F);
        if (!control)
            out.append(text.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace eng
