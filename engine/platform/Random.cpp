/*
 * Supplies random doubles from two separate sources, so drawing effects never shifts the sequence
 * that uniform gives for a seed. Each can be replaced by a custom function, which draw prefers
 * while it is set; its values are returned unchecked.
 */
#include "engine/platform/Random.h"

#include <random>

namespace eng {

namespace {

struct DefaultSource {
    std::mt19937_64 engine{std::random_device{}()};
    std::function<double()> custom;
};

DefaultSource& source() {
    static DefaultSource s;
    return s;
}

DefaultSource& effects() {
    static DefaultSource s;
    return s;
}

double draw(DefaultSource& s) {
    if (s.custom) {
        return s.custom();
    }
    // 53 random bits give every double in [0, 1) on a 2^-53 grid, never 1.
    return double(s.engine() >> 11) * 0x1.0p-53;
}

}  // namespace

double uniform() {
    return draw(source());
}

void setUniformSource(std::function<double()> fn) {
    source().custom = std::move(fn);
}

// Has no visible effect while a custom function is set, as the engine is then not consulted.
void seedUniform(uint64_t seed) {
    source().engine.seed(seed);
}

double effectUniform() {
    return draw(effects());
}

void setEffectSource(std::function<double()> fn) {
    effects().custom = std::move(fn);
}

void seedEffects(uint64_t seed) {
    effects().engine.seed(seed);
}

}  // namespace eng
