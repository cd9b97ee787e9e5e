#pragma once

#include <cstdint>
#include <functional>

namespace eng {

// The one uniform random source of the program: every random draw goes through it, so a test
// can seed it or script it. Values lie in [0, 1).
double uniform();

// Replaces the source; an empty function restores the default generator.
void setUniformSource(std::function<double()> source);

// Reseeds the default generator (used when no source has been set).
void seedUniform(uint64_t seed);

}  // namespace eng
