#pragma once

#include <cstdint>
#include <string>

// One record for both a crystal's value and a question. What v1..v7 and endValue mean is up to
// each topic; display is the crystal's label or the question text.
struct ValueData {
    std::string display;
    double v1 = 0;
    double v2 = 0;
    double v3 = 0;
    double v4 = 0;
    double v5 = 0;
    double v6 = 0;
    double v7 = 0;
    int32_t levelId = 0;
    double endValue = 0;

    // Empties the record; the text keeps its storage so refilling it does not allocate.
    void reset();
    void setData(const ValueData& other);
    // Compares the numbers only (display and levelId are not part of a value's identity).
    bool equal(const ValueData& other) const;
};
