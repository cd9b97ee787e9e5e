// Play with one switch through the real screens: Space is the only input. On the menus the
// focus moves by itself and the switch presses the button it is on; in a mission the aim
// sweeps across the wall, pausing on each crystal it can reach, and the switch throws. Two
// switches: Tab moves the aim from crystal to crystal, Space throws.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "Main.h"
#include "controller/KeyboardController.h"
#include "controller/SwitchScan.h"
#include "engine/controls/Button.h"
#include "engine/controls/KeyboardNavigator.h"
#include "engine/platform/Random.h"
#include "engine/platform/RecordStoreTestSupport.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "game/Crystals.h"
#include "game/Game.h"
#include "game/KeyboardAim.h"
#include "model/GameModel.h"
#include "model/UserSettingsModel.h"
#include "src/game/AnswerAim.h"
#include "support/GameSession.h"
#include "support/Pupil.h"

namespace {

// The switch: Space, or a click anywhere (many switch boxes send a click).
enum class Switch { Space, Click };
const char* nameOf(Switch s) {
    return s == Switch::Space ? "Space" : "Click";
}
void PrintTo(Switch s, std::ostream* out) {
    *out << nameOf(s);
}

class SwitchPlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::string(SHARDMINE_ASSETS_DIR) + "/images/game_ld.png")) {
            GTEST_SKIP() << "the data folder has not been built";
        }
        eng::seedUniform(41);
        ASSERT_TRUE(game.start());
        // A player made as usual first: a name cannot be typed with one switch (a class
        // list's name buttons can be pressed).
        ASSERT_TRUE(pupil.startFirstMission("Ann", "Multiplication")) << pupil.lastError;
        UserSettingsModel::model().setSetting(UserSettingsModel::SWITCH_MODE, SwitchScan::ONE);
        UserSettingsModel::model().setSetting(UserSettingsModel::SCAN_SECONDS, 0.5);
        ASSERT_TRUE(game.restart());
    }

    // The label of the control the focus is on, or "".
    std::string focusedLabel() {
        eng::DisplayObject* focused = game.main().keyboard().navigator().focused();
        auto* button = dynamic_cast<eng::Button*>(focused);
        return button != nullptr ? button->label() : "";
    }

    // A click lands on a corner of the window, then on the middle: never on the button the
    // focus is on, so only the switch can have pressed it.
    void pressSwitch() {
        if (switchIs == Switch::Space) {
            game.host().deliverKey(eng::Key::Space, {});
            return;
        }
        const eng::WindowSize window = game.host().windowSize();
        const eng::Point at = (clicks++ % 2 == 0)
                                  ? eng::Point{4, float(window.height) - 4}
                                  : eng::Point{float(window.width) / 2, float(window.height) / 2};
        game.host().deliverTouch(0, eng::TouchPhase::Hover, at);
        game.host().deliverTouch(0, eng::TouchPhase::Began, at);
        game.host().deliverTouch(0, eng::TouchPhase::Ended, at);
    }

    // Waits (as a switch user does) until the moving focus reaches a button of that label,
    // then presses the switch. False when it never came round.
    bool pressWhenOn(const std::string& label, int maxFrames = 60 * 60) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (focusedLabel() == label) {
                pressSwitch();
                game.step(30);
                return true;
            }
            game.step(1);
        }
        return false;
    }

    Switch switchIs = Switch::Space;
    int clicks = 0;
    testsupport::TempFolder saves;
    e2e::GameSession game{{.saveFolder = saves.path() / "saves"}};
    e2e::Pupil pupil{game};
};

class OneSwitchTest : public SwitchPlayTest, public ::testing::WithParamInterface<Switch> {
  protected:
    void SetUp() override {
        switchIs = GetParam();
        SwitchPlayTest::SetUp();
    }
};

// The aim rests on a crystal that answers the question (as the pupil sees it stop there).
bool restsOnAnAnswer(Game& play, double previousAim) {
    const double now = KeyboardAim::angleOf(play.aimPoint());
    if (!play.takesAim() || std::fabs(now - previousAim) > 1e-9) {
        return false;
    }
    const Crystals& field = play.crystals();
    for (size_t i = 0; i < field.shootableCrystals().size(); ++i) {
        const double degrees = field.shootableAngles()[i] * 180 / std::numbers::pi + 90;
        if (std::fabs(degrees - now) < 3.5 &&
            playtest::answersQuestion(*field.shootableCrystals()[i])) {
            return true;
        }
    }
    return false;
}

TEST_P(OneSwitchTest, APupilPlaysAMissionFromTheEntryScreenWithTheSwitchAlone) {
    for (const char* label :
         {"Load Player", "Ann", "Multiplication (Levels: 1)", "Load Game", "Mission 1"}) {
        ASSERT_TRUE(pressWhenOn(label)) << "the focus never came to " << label;
    }
    ASSERT_TRUE(pupil.waitForMissionStart());
    Game* play = pupil.game();
    ASSERT_NE(play, nullptr);
    int throws = 0;
    double previousAim = 1000;
    int waited = 0;
    while (!e2e::Pupil::missionEnded() && throws < 100) {
        game.step(1);
        if (restsOnAnAnswer(*play, previousAim)) {
            pressSwitch();
            ++throws;
            waited = 0;
        }
        previousAim = KeyboardAim::angleOf(play->aimPoint());
        ASSERT_LT(++waited, 60 * 60) << "the sweep never rested on an answer";
    }
    ASSERT_TRUE(game.host().stepUntil(e2e::Pupil::missionEnded, 900));
    EXPECT_EQ(GameModel::model().status(), GameModel::COMPLETE) << throws << " throws";
}

TEST_F(SwitchPlayTest, TwoSwitchesTabMovesTheAimFromCrystalToCrystal) {
    UserSettingsModel::model().setSetting(UserSettingsModel::SWITCH_MODE, SwitchScan::TWO);
    game.host().deliverKey(eng::Key::Tab, {});
    for (const char* label :
         {"Load Player", "Ann", "Multiplication (Levels: 1)", "Load Game", "Mission 1"}) {
        // Nothing moves by itself: Tab until the focus is on the button, then Space.
        for (int tabs = 0; tabs < 12 && focusedLabel() != label; ++tabs) {
            game.host().deliverKey(eng::Key::Tab, {});
            game.step(2);
        }
        ASSERT_EQ(focusedLabel(), label);
        game.host().deliverKey(eng::Key::Space, {});
        game.step(30);
    }
    ASSERT_TRUE(pupil.waitForMissionStart());
    Game* play = pupil.game();
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(game.host().stepUntil([&] { return play->takesAim(); }, 600));
    std::vector<double> aims;
    for (size_t i = 0; i < play->crystals().shootableCrystals().size() + 1; ++i) {
        game.host().deliverKey(eng::Key::Tab, {});
        aims.push_back(KeyboardAim::angleOf(play->aimPoint()));
    }
    ASSERT_GE(aims.size(), 3u);
    // Left to right, then round to the first again.
    size_t round = 1;
    while (round < aims.size() && aims[round] > aims[round - 1]) {
        ++round;
    }
    ASSERT_GT(round, 1u);
    ASSERT_LT(round, aims.size()) << "never came round to the first crystal";
    EXPECT_NEAR(aims[round], aims[0], 1e-9);
    game.step(120);
    EXPECT_NEAR(KeyboardAim::angleOf(play->aimPoint()), aims.back(), 1e-9) << "it moved by itself";
}

INSTANTIATE_TEST_SUITE_P(Switches, OneSwitchTest, ::testing::Values(Switch::Space, Switch::Click),
                         [](const auto& info) { return std::string(nameOf(info.param)); });

}  // namespace
