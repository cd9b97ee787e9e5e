#include "engine/util/FloatChars.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace eng {

namespace {

// Whether text is a decimal number as from_chars reads one, or inf, infinity or nan.
bool isNumberText(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && s[i] == '-') {
        ++i;
    }
    std::string rest;
    for (size_t k = i; k < s.size(); ++k) {
        rest += char(std::tolower(static_cast<unsigned char>(s[k])));
    }
    if (rest == "inf" || rest == "infinity" || rest == "nan") {
        return true;
    }
    size_t digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        ++i, ++digits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            ++i, ++digits;
        }
    }
    if (digits == 0) {
        return false;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            ++i;
        }
        size_t exponent = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            ++i, ++exponent;
        }
        if (exponent == 0) {
            return false;
        }
    }
    return i == s.size();
}

template <typename T>
bool parseWith(std::string_view text, T& out, T (*convert)(const char*, char**)) {
    if (!isNumberText(text)) {
        return false;
    }
    std::string copy(text);
    errno = 0;
    char* end = nullptr;
    T value = convert(copy.c_str(), &end);
    // Out of range: too large, or so small that it reads as zero (a tiny nonzero is kept).
    if (end != copy.c_str() + copy.size() ||
        (errno == ERANGE && (std::isinf(value) || value == 0))) {
        return false;
    }
    out = value;
    return true;
}

char* copyText(char* out, const char* text) {
    size_t n = std::strlen(text);
    std::memcpy(out, text, n);
    return out + n;
}

}  // namespace

char* toCharsFixedPortable(char* first, double value) {
    if (std::isnan(value)) {
        return copyText(first, std::signbit(value) ? "-nan" : "nan");
    }
    if (std::isinf(value)) {
        return copyText(first, value < 0 ? "-inf" : "inf");
    }
    char* out = first;
    if (std::signbit(value)) {
        *out++ = '-';
        value = -value;
    }
    if (value == 0) {
        *out++ = '0';
        return out;
    }
    if (value >= 9007199254740992.0) {
        // From 2^53 on every double is an integer, and the library writes its exact digits
        // rather than the shortest ones padded with zeros.
        char exact[DOUBLE_FIXED_MAX];
        std::snprintf(exact, sizeof exact, "%.0f", value);
        return copyText(out, exact);
    }
    // The fewest significant digits that read back as the value: the correctly rounded
    // p-digit form is the nearest of all p-digit numbers, so the first p that round-trips is
    // the shortest.
    char buffer[40];
    for (int p = 1; p <= 17; ++p) {
        std::snprintf(buffer, sizeof buffer, "%.*e", p - 1, value);
        if (std::strtod(buffer, nullptr) == value) {
            break;
        }
    }
    std::string digits;
    const char* c = buffer;
    for (; *c && *c != 'e'; ++c) {
        if (*c != '.') {
            digits += *c;
        }
    }
    int exponent = *c == 'e' ? std::atoi(c + 1) : 0;
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    const int n = int(digits.size());
    if (exponent >= n - 1) {
        out = copyText(out, digits.c_str());
        for (int k = 0; k < exponent - (n - 1); ++k) {
            *out++ = '0';
        }
    } else if (exponent >= 0) {
        out = copyText(out, digits.substr(0, size_t(exponent) + 1).c_str());
        *out++ = '.';
        out = copyText(out, digits.substr(size_t(exponent) + 1).c_str());
    } else {
        *out++ = '0';
        *out++ = '.';
        for (int k = 0; k < -exponent - 1; ++k) {
            *out++ = '0';
        }
        out = copyText(out, digits.c_str());
    }
    return out;
}

char* toCharsFixed(char* first, double value) {
#if defined(__cpp_lib_to_chars)
    return std::to_chars(first, first + DOUBLE_FIXED_MAX, value, std::chars_format::fixed).ptr;
#else
    return toCharsFixedPortable(first, value);
#endif
}

bool parseFloatText(std::string_view text, float& out) {
    return parseWith<float>(text, out, std::strtof);
}

bool parseFloatText(std::string_view text, double& out) {
    return parseWith<double>(text, out, std::strtod);
}

}  // namespace eng
