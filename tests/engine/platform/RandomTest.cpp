#include "engine/platform/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<double> stateDraws(int count, int effectDrawsBetween) {
    std::vector<double> out;
    for (int i = 0; i < count; ++i) {
        for (int e = 0; e < effectDrawsBetween; ++e) {
            eng::effectUniform();
        }
        out.push_back(eng::uniform());
    }
    return out;
}

}  // namespace

// However many effects draw in between, a seeded state stream gives the same numbers; each
// stream repeats itself from its own seed and scripts replace either one alone.
TEST(RandomStreams, EffectsNeverShiftTheSeededStateStream) {
    eng::seedUniform(42);
    const std::vector<double> alone = stateDraws(50, 0);
    for (int between : {1, 3}) {
        eng::seedUniform(42);
        eng::seedEffects(between);
        EXPECT_EQ(stateDraws(50, between), alone) << between;
    }
    eng::seedEffects(7);
    const double first = eng::effectUniform();
    eng::seedEffects(7);
    EXPECT_EQ(eng::effectUniform(), first);
    for (double v : alone) {
        EXPECT_GE(v, 0.0);
        EXPECT_LT(v, 1.0);
    }

    eng::setEffectSource([] { return 0.25; });
    eng::seedUniform(42);
    EXPECT_EQ(eng::effectUniform(), 0.25);
    EXPECT_EQ(eng::uniform(), alone[0]);
    eng::setUniformSource([] { return 0.75; });
    EXPECT_EQ(eng::uniform(), 0.75);
    EXPECT_EQ(eng::effectUniform(), 0.25);
    eng::setUniformSource({});
    eng::setEffectSource({});
}
