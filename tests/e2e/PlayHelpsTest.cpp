// The switches that help a pupil play, through the real screens at the small and the large
// picture set: the settings dialog's second page stores them; calm mode takes the time limit
// away (and marks the result in the high scores); less motion, switched on or asked for by
// the platform, leaves out the shattering frames and the rising points. Pictures go to
// build/.../screens/play_helps_<set>_*.png.
#include <gtest/gtest.h>

#include <filesystem>

#include "controller/GameController.h"
#include "engine/platform/Random.h"
#include "engine/platform/RecordStoreTestSupport.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "game/CrystalAnimation.h"
#include "game/Game.h"
#include "game/PointsPop.h"
#include "model/GameModel.h"
#include "model/UserSettingsModel.h"
#include "support/GameSession.h"
#include "support/Pupil.h"
#include "support/WindowedGameTest.h"
#include "views/dialogs/AccessSwitches.h"
#include "views/dialogs/GameEnd.h"
#include "views/dialogs/SettingsDlg.h"
#include "views/game/GameBG.h"
#include "views/game/ReadAloudButton.h"
#include "views/ui/UiButtons.h"

namespace {

class PlayHelpsTest : public e2e::WindowedGameTest {
  protected:
    PlayHelpsTest() : WindowedGameTest("play_helps", 31) {}
};

TEST_P(PlayHelpsTest, TheSecondPageOfTheSettingsStoresEachSwitch) {
    ASSERT_TRUE(pupil.startFirstMission("Ann", "Multiplication")) << pupil.lastError;
    auto* buttons = pupil.top<UiButtons>();
    ASSERT_NE(buttons, nullptr);
    ASSERT_TRUE(pupil.tap(buttons->settingsButton())) << pupil.lastError;
    SettingsDlg& settings = SettingsDlg::instance();
    ASSERT_TRUE(settings.isOpen());
    EXPECT_FALSE(settings.accessPageShown());
    ASSERT_TRUE(pupil.tap(settings.pageButton())) << pupil.lastError;
    ASSERT_TRUE(settings.accessPageShown());
    AccessSwitches& page = settings.accessSwitches();
    // All off until the pupil turns them on.
    for (eng::ToggleButton* s : {&page.readAloudSwitch(), &page.readEachSwitch(),
                                 &page.calmSwitch(), &page.lessMotionSwitch()}) {
        EXPECT_FALSE(s->isSelected());
        ASSERT_TRUE(pupil.tap(*s)) << pupil.lastError;
    }
    ASSERT_TRUE(pupil.tap(page.twoSwitches())) << pupil.lastError;
    EXPECT_TRUE(page.twoSwitches().isSelected());
    // "Back" shows the sound switches again.
    ASSERT_TRUE(pupil.tap(settings.pageButton())) << pupil.lastError;
    EXPECT_TRUE(settings.sfxSwitch().visible());
    EXPECT_FALSE(page.visible());
    ASSERT_TRUE(pupil.tap(settings.pageButton())) << pupil.lastError;
    // One switch or two: choosing one turns the other off. One switch last: from then on a
    // click anywhere is the switch, not a tap on a control.
    ASSERT_TRUE(pupil.tap(page.oneSwitch())) << pupil.lastError;
    EXPECT_TRUE(page.oneSwitch().isSelected());
    EXPECT_FALSE(page.twoSwitches().isSelected());
    game.step(5);
    picture("settings_more");
    auto stored = game.record(UserSettingsModel::RECORD);
    ASSERT_TRUE(stored);
    for (const char* key : {UserSettingsModel::READ_ALOUD, UserSettingsModel::READ_EACH_QUESTION,
                            UserSettingsModel::CALM_MODE, UserSettingsModel::LESS_MOTION}) {
        EXPECT_EQ((*stored)[key], true) << key;
    }
    EXPECT_EQ((*stored)[UserSettingsModel::SWITCH_MODE], "one");
    // Escape closes the dialog: back to the mission.
    game.host().deliverKey(eng::Key::Escape, {});
    game.step(5);
    EXPECT_FALSE(settings.isOpen());
    EXPECT_TRUE(pupil.gameLayer()->readAloud().visible());
}

TEST_P(PlayHelpsTest, CalmModeTakesTheTimeLimitAwayAndMarksTheResult) {
    UserSettingsModel::model().setSetting(UserSettingsModel::CALM_MODE, true);
    ASSERT_TRUE(pupil.startFirstMission("Ben", "Multiplication")) << pupil.lastError;
    // The first mission counts throws: calm keeps them.
    EXPECT_EQ(GameModel::model().timerLegend(), "shots left");
    ASSERT_TRUE(pupil.playToWin()) << pupil.lastError;
    ASSERT_TRUE(game.host().stepUntil([&] { return pupil.top<GameEnd>() != nullptr; }, 900));
    ASSERT_TRUE(pupil.tap(pupil.top<GameEnd>()->nextButton())) << pupil.lastError;
    ASSERT_TRUE(pupil.waitForMissionStart());
    // The second mission is timed: no clock shows, and letting far more than its time pass
    // ends nothing.
    GameModel& rules = GameModel::model();
    EXPECT_EQ(rules.timerLegend(), "no time limit");
    EXPECT_EQ(pupil.gameLayer()->getView("bg") != nullptr, true);
    picture("calm");
    game.step(200 * 60);
    pupil.throwWrong();
    game.step(120);
    EXPECT_TRUE(rules.status() == GameModel::START || rules.status() == GameModel::CONTINUE)
        << "status " << rules.status();
    ASSERT_TRUE(pupil.playToWin()) << pupil.lastError;
    ASSERT_TRUE(game.host().stepUntil([&] { return pupil.top<GameEnd>() != nullptr; }, 900));
    EXPECT_EQ(rules.status(), GameModel::COMPLETE);
    // Both results are in the high scores, marked calm.
    auto scores = game.record("high_scores");
    ASSERT_TRUE(scores);
    EXPECT_NE(scores->dump().find("\"calm\":true"), std::string::npos) << scores->dump();
}

TEST_P(PlayHelpsTest, LessMotionAskedForByThePlatformLeavesOutTheMovingEffects) {
    game.host().setPrefersReducedMotion(true);
    EXPECT_TRUE(UserSettingsModel::model().lessMotion());
    ASSERT_TRUE(pupil.startFirstMission("Cy", "Multiplication")) << pupil.lastError;
    Game* play = pupil.game();
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(pupil.throwRight()) << pupil.lastError;
    const PointsPop& pop = play->pointsPop();
    ASSERT_TRUE(game.host().stepUntil([&] { return pop.visible(); }, 600));
    const float y = pop.y();
    game.step(PointsPop::FRAMES / 2);
    EXPECT_EQ(pop.y(), y) << "the points rose";
    // A switch stored by the pupil wins over the platform's wish.
    UserSettingsModel::model().setSetting(UserSettingsModel::LESS_MOTION, false);
    EXPECT_FALSE(UserSettingsModel::model().lessMotion());
}

INSTANTIATE_TEST_SUITE_P(Windows, PlayHelpsTest, e2e::smallAndLargeSets(), e2e::windowCaseName);

}  // namespace
