#pragma once

#include "engine/platform/Random.h"

namespace fuzzrepeat {

// Called first for every input: the game's random streams start alike each time, so an input
// takes the same paths whenever it runs and a run from a fixed libFuzzer seed is the same run.
inline void startInput() {
    eng::seedUniform(1);
    eng::seedEffects(1);
}

}  // namespace fuzzrepeat
