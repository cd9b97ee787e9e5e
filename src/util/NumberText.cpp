/*
 * Turns doubles into plain decimal text: every function here ends in appendNumber, and the rounded
 * forms first pass the value through aproximate.
 */
#include "util/NumberText.h"

#include "engine/util/FloatChars.h"
#include "util/NumberHelpers.h"

void appendNumber(std::string& out, double value) {
    if (value == 0.0) {
        out += '0';  // also for -0
        return;
    }
    char buffer[eng::DOUBLE_FIXED_MAX];
    // The returned length bounds the append, so the buffer needs no terminator.
    out.append(buffer, eng::toCharsFixed(buffer, value));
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
