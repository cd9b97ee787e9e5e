#pragma once

#include <cstdint>
#include <string>

// Numbers in the game's texts: the shortest decimal form that reads back as the same double,
// with no exponent, no trailing zeros, no thousands separators and no "-0" (100, 0.3, 45.67).
std::string numberText(double value);

// Appends numberText(value) without building a temporary string (for hot loops).
void appendNumber(std::string& out, double value);

// numberText of aproximate(value, factor): "written rounded".
std::string roundedText(double value, int32_t factor = 100);
void appendRounded(std::string& out, double value, int32_t factor = 100);
