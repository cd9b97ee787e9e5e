/*
 * Checks how a window size becomes a stage viewport and a texture set, and how Settings derives
 * its platform flags, test flag and web address. The fit runs first and its viewport height,
 * divided by the stage height of 320, is handed to setScaleFactor, which picks the set. Settings
 * holds its values in static members, so each setter call overwrites what an earlier one left.
 */
#include "general/Settings.h"

#include <gtest/gtest.h>

#include "engine/display/ColorRect.h"

namespace {

class SettingsTest : public ::testing::Test {
  protected:
};

struct WindowCase {
    double width, height;
    double factor;
    const char* resId;
    double texturesScale;
};

}  // namespace

// The factor is the larger of width / 425 and height / 320, so the stage covers the window. For
// 1024 x 768 these are 2.4094 and 2.4, and the width decides; the height runs over by about 3
// units, half above and half below.
TEST_F(SettingsTest, TheFitChoosesTheSetOfTheWorkedWindows) {
    const WindowCase cases[] = {
        {480, 320, 1.1294, "ld", 1},     {960, 640, 2.2588, "sd", 2.38},
        {1024, 768, 2.4094, "sd", 2.38}, {1280, 800, 3.0118, "sd", 2.38},
        {1334, 750, 3.1388, "hd", 4.76}, {1920, 1080, 4.5176, "hd", 4.76},
        {425, 320, 1, "ld", 1},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.width)) + "x" + std::to_string(int(c.height)));
        StageFit fit = fitStage(c.width, c.height);
        EXPECT_NEAR(fit.factor, c.factor, 1e-4);
        // The viewport covers the window and is centred on it.
        EXPECT_GE(fit.viewport.width, c.width - 1e-3);
        EXPECT_GE(fit.viewport.height, c.height - 1e-3);
        EXPECT_NEAR(fit.viewport.x * 2 + fit.viewport.width, c.width, 1e-3);
        EXPECT_NEAR(fit.viewport.y * 2 + fit.viewport.height, c.height, 1e-3);
        Settings::setScaleFactor(fit.viewport.height / 320);
        EXPECT_EQ(Settings::resId, c.resId);
        EXPECT_DOUBLE_EQ(Settings::texturesScaleFactor, c.texturesScale);
    }
    StageFit exact = fitStage(425, 320);
    EXPECT_EQ(exact.viewport, (eng::Rect{0, 0, 425, 320}));
}

TEST_F(SettingsTest, TheLimitsAreStrictComparisons) {
    struct Case {
        double factor;
        const char* resId;
    };
    // The borders are 1.3125 and 3.125, which a double holds exactly, so a factor equal to a
    // border reliably gets the larger set and one just below it the smaller.
    const Case cases[] = {{420.0 / 320 - 1e-9, "ld"},
                          {420.0 / 320, "sd"},
                          {1000.0 / 320 - 1e-9, "sd"},
                          {1000.0 / 320, "hd"}};
    for (const Case& c : cases) {
        Settings::setScaleFactor(c.factor);
        EXPECT_EQ(Settings::resId, c.resId) << c.factor;
        EXPECT_DOUBLE_EQ(Settings::scaleFactor, c.factor);
    }
}

TEST_F(SettingsTest, ALockedSetKeepsItsTexturesWhileTheFactorFollowsTheWindow) {
    Settings::setScaleFactor(1.1294);
    Settings::lockResolutionSet();
    // Without the lock 4.5 would choose "hd", as it lies above 3.125.
    Settings::setScaleFactor(4.5);
    EXPECT_EQ(Settings::resId, "ld");
    EXPECT_DOUBLE_EQ(Settings::texturesScaleFactor, 1);
    EXPECT_DOUBLE_EQ(Settings::scaleFactor, 4.5);
}

TEST_F(SettingsTest, TheTestParameterIsOnForAnyNonEmptyText) {
    const std::pair<std::optional<std::string>, bool> cases[] = {
        {std::nullopt, false}, {"", false}, {"0", true}, {"false", true}, {"1", true}};
    for (const auto& [value, expected] : cases) {
        Settings::setTestParameter(value);
        EXPECT_EQ(Settings::isTest, expected) << value.value_or("(absent)");
    }
}

TEST_F(SettingsTest, TheDesktopCountsAsAndroid) {
    // On a desktop build both functions return false, and Android is the platform left over.
    Settings::setPlatform(isIOS(), isBrowser());
    EXPECT_FALSE(Settings::isIOs);
    EXPECT_FALSE(Settings::isWeb);
    EXPECT_TRUE(Settings::isAndroid);
    EXPECT_FALSE(Settings::isDev);
    Settings::setPlatform(true, false);
    EXPECT_FALSE(Settings::isAndroid);
}

TEST_F(SettingsTest, MoreGamesNeedsAPlainHostName) {
    Settings::setMakerHost("");
    EXPECT_EQ(Settings::getMoreGamesURL(), "");
    Settings::setMakerHost("games.example.org");
    Settings::setPlatform(false, false);
    EXPECT_EQ(Settings::getMoreGamesURL(), "https://games.example.org/resources/gplay");
    Settings::setPlatform(true, false);
    EXPECT_EQ(Settings::getMoreGamesURL(), "https://games.example.org/resources/ipad");
    Settings::setPlatform(false, true);
    EXPECT_EQ(Settings::getMoreGamesURL(), "https://games.example.org/");
    // The host is placed straight into an address, so characters that would change its structure,
    // such as a slash, a space or an at sign, give an empty result, as does a leading dot.
    for (const char* bad : {"evil.org/x?", "a b", "x@y", ".lead"}) {
        Settings::setMakerHost(bad);
        EXPECT_EQ(Settings::getMoreGamesURL(), "") << bad;
    }
}

TEST_F(SettingsTest, NoBorderCoversTheAreaAndCutsEquallyOnTwoSides) {
    eng::ColorRect wide(200, 100, {});
    // The earlier scale of 3 must not count: the result is set from the unscaled size. The ratios
    // are 0.5 and 1, the larger wins, and the 200 wide picture overhangs by 50 on each side.
    wide.setScale(3);
    noBorderNumber(wide, 100, 100);
    EXPECT_FLOAT_EQ(wide.scaleX(), 1);
    EXPECT_FLOAT_EQ(wide.scaleY(), 1);
    EXPECT_FLOAT_EQ(wide.x(), -50);
    EXPECT_FLOAT_EQ(wide.y(), 0);

    eng::ColorRect small(40, 30, {});
    noBorderNumber(small, 1920, 1080);
    // The ratios are 48 and 36, so the height becomes 30 * 48 = 1440 and y is -180.
    EXPECT_FLOAT_EQ(small.scaleX(), 48);
    EXPECT_FLOAT_EQ(small.scaleY(), 48);
    EXPECT_FLOAT_EQ(small.x(), 0);
    EXPECT_FLOAT_EQ(small.y(), (1080 - 1440) / 2.0f);
}
