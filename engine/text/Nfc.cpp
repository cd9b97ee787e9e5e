/*
 * Composes Unicode text and finds the letter under an accented code point. Both conversions hand
 * ASCII back early, then use the browser's string functions in the web build and utf8proc
 * elsewhere. Composed text arrives in a malloc buffer, which toNfc copies and then frees.
 */
#include "engine/text/Nfc.h"

#include <cstdlib>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <utf8proc.h>
#endif

namespace eng {

namespace {

#ifdef __EMSCRIPTEN__
// The browser's own normaliser: the web build has no utf8proc.
// clang-format off
EM_JS(char*, shardmineToNfc, (const char* text, int length), {
    var s = UTF8ToString(text, length).normalize('NFC');
    var size = lengthBytesUTF8(s) + 1;
    var out = _malloc(size);
    stringToUTF8(s, out, size);
    return out;
});

// codePointAt joins a surrogate pair, so a base above U+FFFF comes back whole.
EM_JS(int, shardmineBaseLetterOf, (int codePoint), {
    return String.fromCodePoint(codePoint).normalize('NFD').codePointAt(0);
});
// clang-format on
#endif

}  // namespace

bool isAscii(std::string_view text) {
    for (char c : text) {
        // Where char is signed, byte 0xC3 is -61 and would pass as ASCII without the cast.
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

std::string toNfc(std::string_view utf8) {
    if (isAscii(utf8)) {
        return std::string(utf8);  // ASCII is its own normal form
    }
#ifdef __EMSCRIPTEN__
    // UTF8ToString stops at a NUL: such text is left as it is.
    if (utf8.find('\0') != std::string_view::npos) {
        return std::string(utf8);
    }
    char* out = shardmineToNfc(utf8.data(), static_cast<int>(utf8.size()));
    std::string result = out != nullptr ? std::string(out) : std::string(utf8);
    std::free(out);
    return result;
#else
    utf8proc_uint8_t* out = nullptr;
    // The explicit length lets a NUL inside the text be converted like other characters.
    utf8proc_ssize_t length =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(utf8.data()),
                     static_cast<utf8proc_ssize_t>(utf8.size()), &out,
                     static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
    if (length < 0) {
        return std::string(utf8);  // not valid UTF-8
    }
    std::string result(reinterpret_cast<const char*>(out), static_cast<size_t>(length));
    std::free(out);
    return result;
#endif
}

char32_t baseLetterOf(char32_t codePoint) {
    if (codePoint < 0x80 || codePoint > 0x10FFFF) {
        return codePoint;
    }
#ifdef __EMSCRIPTEN__
    return static_cast<char32_t>(shardmineBaseLetterOf(static_cast<int>(codePoint)));
#else
    utf8proc_int32_t decomposed[8];
    int last = 0;
    utf8proc_ssize_t n = utf8proc_decompose_char(static_cast<utf8proc_int32_t>(codePoint),
                                                 decomposed, 8, UTF8PROC_DECOMPOSE, &last);
    // A count above 8 means the array was too small, a negative one an error.
    if (n < 1 || n > 8) {
        return codePoint;
    }
    // Canonical order puts the base first: U+00EB gives U+0065, U+0308.
    return static_cast<char32_t>(decomposed[0]);
#endif
}

}  // namespace eng
