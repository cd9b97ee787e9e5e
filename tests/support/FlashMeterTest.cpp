// The flash meter on made-up frames: it must catch what the rule forbids and let the rest be.
#include <gtest/gtest.h>

#include "support/FlashMeter.h"

namespace {

struct Blink {
    const char* name;
    int period;           // frames per on/off cycle
    double share;         // part of the screen (its top rows) that blinks
    uint8_t dark, light;  // grey levels of the two states
    double expectedArea;  // the worst area the meter must report
    bool seen;            // whether the change is a transition at all
};

class FlashMeterTest : public ::testing::TestWithParam<Blink> {};

TEST_P(FlashMeterTest, ReportsTheShareOfTheScreenThatFlashesTooOften) {
    const Blink& b = GetParam();
    constexpr int W = 40, H = 20;
    e2e::FlashMeter meter;
    for (int f = 0; f < 180; ++f) {
        const bool on = (f / (b.period / 2)) % 2 == 1;
        eng::PixelImage frame(W, H);
        for (int y = 0; y < H; ++y) {
            const bool blinking = y < int(b.share * H + 0.5);
            const uint8_t v = blinking && on ? b.light : b.dark;
            for (int x = 0; x < W; ++x) {
                frame.setPixel(x, y, {v, v, v, 255});
            }
        }
        meter.add(frame);
    }
    EXPECT_NEAR(meter.worstArea(), b.expectedArea, 1e-9);
    EXPECT_NEAR(meter.largestChange(), b.seen ? b.share : 0.0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FlashMeterTest,
    ::testing::Values(
        // 6 a second, whole screen: far over.
        Blink{"SixHzWholeScreen", 10, 1.0, 0, 255, 1.0, true},
        // 3 a second is the limit itself (6 transitions a second).
        Blink{"ThreeHzWholeScreen", 20, 1.0, 0, 255, 0.0, true},
        // 4 a second: over.
        Blink{"FourHzWholeScreen", 14, 1.0, 0, 255, 1.0, true},
        // The area is reported as it is; the caller compares it with a quarter.
        Blink{"SixHzThirdOfTheScreen", 10, 0.3, 0, 255, 0.3, true},
        Blink{"SixHzTenthOfTheScreen", 10, 0.1, 20, 200, 0.1, true},
        // Between two bright states (the darker above 0.8): no flash.
        Blink{"BrightOnBright", 10, 1.0, 235, 255, 0.0, false},
        // A change of less than a tenth of the luminance: no flash.
        Blink{"SmallChange", 10, 1.0, 60, 80, 0.0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FlashMeterLuminance, FollowsTheSrgbCurve) {
    EXPECT_DOUBLE_EQ(e2e::FlashMeter::luminance(0, 0, 0), 0.0);
    EXPECT_NEAR(e2e::FlashMeter::luminance(255, 255, 255), 1.0, 1e-6);
    EXPECT_NEAR(e2e::FlashMeter::luminance(128, 128, 128), 0.2158, 1e-3);
    EXPECT_NEAR(e2e::FlashMeter::luminance(0, 255, 0), 0.7152, 1e-6);
}

}  // namespace
