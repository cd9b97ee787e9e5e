#include "util/NumberText.h"

#include <charconv>

#include "util/NumberHelpers.h"

void appendNumber(std::string& out, double value) {
    if (value == 0.0) {
        out += '0';  // also for -0
        return;
    }
    // Fixed notation of the largest and the smallest doubles stays well under this size.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    out.append(buffer, result.ptr);
}

std::string numberText(double value) {
    std::string out;
    appendNumber(out, value);
    return out;
}

void appendRounded(std::string& out, double value, int32_t factor) {
    appendNumber(out, aproximate(value, factor));
}

std::string roundedText(double value, int32_t factor) {
    return numberText(aproximate(value, factor));
}
