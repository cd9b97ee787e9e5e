#pragma once

#include <cstdint>
#include <functional>

namespace eng {

// The program draws from two uniform random streams, each seedable and scriptable by tests;
// values lie in [0, 1).
//
// The state stream: every draw the game's state depends on (values, walls, questions), so a
// seeded game is the same game every time.
double uniform();

// Replaces the source; an empty function restores the default generator.
void setUniformSource(std::function<double()> source);

// Reseeds the default generator (used when no source has been set).
void seedUniform(uint64_t seed);

// The effects stream: draws that only change what is seen (a dropping item's drift, the
// banner's message). Its own generator, so an effect that draws more or fewer numbers never
// shifts the state stream.
double effectUniform();
void setEffectSource(std::function<double()> source);
void seedEffects(uint64_t seed);

}  // namespace eng
