// The game's feedback through the real screens, at the small and the large picture set: a
// right hit's points where the crystals broke, the mission-end stars one by one, why a mission
// was lost; and the settings switch that turns all three off (stored in userSettings). The
// screens go to build/.../screens/feedback_<set>_<name>.png.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "controller/GameController.h"
#include "engine/display/Stage.h"
#include "engine/platform/Random.h"
#include "engine/platform/RecordStoreTestSupport.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "game/Game.h"
#include "game/PointsPop.h"
#include "general/Translator.h"
#include "model/GameModel.h"
#include "model/UserSettingsModel.h"
#include "support/GameSession.h"
#include "support/Pupil.h"
#include "views/dialogs/GameEnd.h"
#include "views/dialogs/SettingsDlg.h"
#include "views/ui/SelectLevel.h"
#include "views/ui/SelectMission.h"
#include "views/ui/UiButtons.h"
#include "views/ui/components/MissionButton.h"

namespace {

// Plays a seeded session through taps and throws, once per window size, and compares the feedback
// on screen with the model's state. SetUp ends on the mission list, so a test goes on with
// startMission; switchFeedbackOff comes before that, as it looks for the settings button on the
// screen then on top. Throws drive the mission, and frames are stepped until the GameEnd dialog is
// on top before its stars or labels are read. The session, the pupil and the save folder belong to
// the fixture, while the rules and the settings are reached through static accessors.
struct WindowCase {
    const char* name;
    eng::WindowSize window;
};

class FeedbackTest : public ::testing::TestWithParam<WindowCase> {
  protected:
    void SetUp() override {
        // A skip inside SetUp also keeps the test body from running, so nothing below needs to
        // cope with missing pictures.
        if (!std::filesystem::exists(std::string(SHARDMINE_ASSETS_DIR) + "/images/game_ld.png")) {
            GTEST_SKIP() << "the data folder has not been built";
        }
        // Seeded before start(), so that numbers drawn during start-up already come from the fixed
        // sequence.
        eng::seedUniform(17);
        ASSERT_TRUE(game.start());
        ASSERT_TRUE(game.started());
        // The same caption is tapped twice: once before the name is typed and once after it, to
        // confirm it.
        ASSERT_TRUE(pupil.tap("Add Player")) << pupil.lastError;
        pupil.type("Ann");
        ASSERT_TRUE(pupil.tap("Add Player")) << pupil.lastError;
        ASSERT_TRUE(pupil.tap("Multiplication")) << pupil.lastError;
        auto* levels = pupil.top<SelectLevel>();
        ASSERT_NE(levels, nullptr);
        // The second year button is tapped next, so index 1 has to exist.
        ASSERT_GE(levels->yearButtons().size(), 2u);
        ASSERT_TRUE(pupil.tap(*levels->yearButtons()[1])) << pupil.lastError;
        ASSERT_TRUE(pupil.tap(levels->playButton())) << pupil.lastError;
        ASSERT_TRUE(pupil.tap("easy")) << pupil.lastError;
        ASSERT_TRUE(pupil.tap("Play")) << pupil.lastError;
    }

    // A failed ASSERT leaves only this helper and not the test that called it, which is why tests
    // that need the Game check its pointer again.
    void startMission() {
        auto* missions = pupil.top<SelectMission>();
        ASSERT_NE(missions, nullptr);
        ASSERT_TRUE(pupil.tap(missions->tiles()[0]->button())) << pupil.lastError;
        ASSERT_TRUE(pupil.waitForMissionStart());
    }

    // The window's name is part of the file name, so the two runs do not overwrite each other:
    // "points" becomes feedback_ld_points.png and feedback_hd_points.png.
    void picture(const std::string& name) {
        std::filesystem::create_directories(std::string(SHARDMINE_BINARY_DIR) + "/screens");
        game.host().captureFrame(std::string(SHARDMINE_BINARY_DIR) + "/screens/feedback_" +
                                 GetParam().name + "_" + name + ".png");
    }

    // Turns the feedback switch off in the settings dialog, as a pupil would.
    void switchFeedbackOff() {
        auto* buttons = pupil.top<UiButtons>();
        ASSERT_NE(buttons, nullptr);
        ASSERT_TRUE(pupil.tap(buttons->settingsButton())) << pupil.lastError;
        ASSERT_TRUE(SettingsDlg::instance().isOpen());
        // The tap toggles the switch, so it has to be on beforehand; starting from off, the same
        // tap would turn the feedback on.
        EXPECT_TRUE(SettingsDlg::instance().feedbackSwitch().isSelected());
        ASSERT_TRUE(pupil.tap(SettingsDlg::instance().feedbackSwitch())) << pupil.lastError;
        game.step(5);
        picture("settings");
        ASSERT_TRUE(pupil.tap(SettingsDlg::instance().closeButton())) << pupil.lastError;
        EXPECT_FALSE(UserSettingsModel::model().isOn(UserSettingsModel::FEEDBACK_EFFECTS));
        // The model in memory and the stored record are checked separately, since the model alone
        // would look right even if nothing had been saved. The record is tested for presence
        // before it is dereferenced.
        auto stored = game.record(UserSettingsModel::RECORD);
        ASSERT_TRUE(stored);
        EXPECT_EQ((*stored)[UserSettingsModel::FEEDBACK_EFFECTS], false);
    }

    // One right throw, stepped until its points have counted; the points gained.
    double hitRight() {
        // The gain is a difference, so points from earlier throws do not matter. A throw that
        // never scores ends the wait after 600 frames and gives 0, which the callers reject by
        // asking for more than 0. EXPECT is used because ASSERT cannot stand in a function that
        // returns a value.
        const double before = GameModel::model().score();
        EXPECT_TRUE(pupil.throwRight()) << pupil.lastError;
        game.host().stepUntil([&] { return GameModel::model().score() > before; }, 600);
        return GameModel::model().score() - before;
    }

    // The order of these members matters: the session's initialiser reads the folder's path and
    // the pupil's takes the session. Destruction runs the other way round, so the session is gone
    // before its folder.
    testsupport::TempFolder saves;
    e2e::GameSession game{{.saveFolder = saves.path() / "saves", .window = GetParam().window}};
    e2e::Pupil pupil{game};
};

TEST_P(FeedbackTest, ARightHitShowsItsPointsBrieflyWhereTheCrystalsBroke) {
    startMission();
    Game* play = pupil.game();
    ASSERT_NE(play, nullptr);
    // Held by reference, so each later visible() call reads the live state after the frames
    // stepped in between.
    const PointsPop& pop = play->pointsPop();
    EXPECT_FALSE(pop.visible());
    const double gained = hitRight();
    ASSERT_GT(gained, 0);
    ASSERT_TRUE(pop.visible());
    // The label shows the gain rounded to a whole number: a gain of 12.6 would read "+13".
    EXPECT_EQ(pop.label().text(), "+" + std::to_string(std::llround(gained)));
    picture("points");
    // Inside the play area, over the wall's upper part where crystals hang.
    eng::Stage& stage = game.host().stage();
    // Both rectangles are asked for relative to the stage, so they can be compared directly; one
    // unit of slack at the sides allows for rounding.
    const eng::Rect at = pop.getBounds(&stage);
    const eng::Rect area = play->getBounds(&stage);
    EXPECT_GE(at.x, area.x - 1);
    EXPECT_LE(at.right(), area.right() + 1);
    EXPECT_GE(at.y, 0);
    // It rises and fades, and is gone within a second.
    const float startY = at.y;
    // Halfway through its life the label must be higher, which means a smaller y because y grows
    // downwards. A further full FRAMES then takes it well past its end.
    game.step(PointsPop::FRAMES / 2);
    EXPECT_LT(pop.getBounds(&stage).y, startY);
    game.step(PointsPop::FRAMES);
    EXPECT_FALSE(pop.visible());
}

TEST_P(FeedbackTest, TheMissionEndStarsArriveOneByOne) {
    startMission();
    ASSERT_TRUE(pupil.playToWin()) << pupil.lastError;
    ASSERT_TRUE(game.host().stepUntil([&] { return pupil.top<GameEnd>() != nullptr; }, 900));
    GameEnd* end = pupil.top<GameEnd>();
    const Stars& stars = end->stars();
    const int n = stars.stars();
    ASSERT_GE(n, 1);
    // Earned at once, drawn one after the other.
    for (int k = 0; k < n; ++k) {
        EXPECT_TRUE(stars.full(k));
    }
    // If the first star were already in place here, the loop below could not tell when it arrived.
    EXPECT_FALSE(stars.arrived(0));
    // -1 marks a star that has not arrived. Since n is at least 1, back() in the loop condition is
    // valid, and the loop stops once the last star is in or after 240 frames.
    std::vector<int> arrivedAt(size_t(n), -1);
    for (int frame = 0; frame < 240 && arrivedAt.back() < 0; ++frame) {
        game.step(1);
        for (int k = 0; k < n; ++k) {
            if (arrivedAt[size_t(k)] < 0 && stars.arrived(k)) {
                arrivedAt[size_t(k)] = frame;
            }
        }
        if (frame == 30) {
            picture("stars_arriving");
        }
    }
    for (int k = 0; k < n; ++k) {
        ASSERT_GE(arrivedAt[size_t(k)], 0) << k;
        if (k > 0) {
            // Arrivals at frames 10, 25 and 40 would pass with gaps of exactly 15; stars that
            // appear together have a gap of 0 and fail.
            EXPECT_GE(arrivedAt[size_t(k)] - arrivedAt[size_t(k - 1)], 15) << k;
        }
    }
    picture("stars");
}

TEST_P(FeedbackTest, ALostMissionSaysWhyUnderMissionFailed) {
    startMission();
    ASSERT_TRUE(pupil.playToLose()) << pupil.lastError;
    ASSERT_TRUE(game.host().stepUntil([&] { return pupil.top<GameEnd>() != nullptr; }, 900));
    GameEnd* end = pupil.top<GameEnd>();
    GameModel& rules = GameModel::model();
    ASSERT_EQ(rules.status(), GameModel::LOST);
    ASSERT_NE(rules.lossReason(), GameModel::LossReason::None);
    EXPECT_EQ(end->message().text(), "Mission Failed");
    EXPECT_TRUE(end->reasonLabel().visible());
    // The expected words come from the model's own reason, so this holds whichever way the pupil
    // happened to lose.
    EXPECT_EQ(end->reasonLabel().text(), GameEnd::reasonText(int(rules.lossReason())));
    // Under the heading, above the buttons.
    eng::Stage& stage = game.host().stage();
    EXPECT_GT(end->reasonLabel().getBounds(&stage).y, end->message().getBounds(&stage).bottom());
    EXPECT_LT(end->reasonLabel().getBounds(&stage).bottom(),
              end->retryButton().getBounds(&stage).y);
    game.step(20);
    picture("lost");

    // Each reason in its words, through the translator.
    struct Case {
        GameModel::LossReason reason;
        const char* text;
    };
    // A single lost mission yields only one reason, so each is set in the model by hand and show()
    // is called again to refresh the label. The expected text goes through the translator too, so
    // the check does not depend on the language in use.
    for (const Case& c :
         {Case{GameModel::LossReason::TimeUp, "Time ran out"},
          Case{GameModel::LossReason::NoThrowsLeft, "No throws left"},
          Case{GameModel::LossReason::WrongInARow, "Too many wrong answers in a row"}}) {
        rules.setLossReason(c.reason);
        end->show();
        EXPECT_EQ(end->reasonLabel().text(), Translator::instance().translate(c.text));
        EXPECT_TRUE(end->reasonLabel().visible());
    }
}

TEST_P(FeedbackTest, TheSwitchTurnsEveryFeedbackOffAndTheChoiceIsStored) {
    // Switched off before the mission starts, so that the hit, the loss and the win below all
    // happen with the choice already made.
    switchFeedbackOff();
    startMission();
    Game* play = pupil.game();
    ASSERT_NE(play, nullptr);
    EXPECT_GT(hitRight(), 0);  // the points count as before
    EXPECT_FALSE(play->pointsPop().visible());

    ASSERT_TRUE(pupil.playToLose()) << pupil.lastError;
    ASSERT_TRUE(game.host().stepUntil([&] { return pupil.top<GameEnd>() != nullptr; }, 900));
    GameEnd* end = pupil.top<GameEnd>();
    EXPECT_EQ(end->message().text(), "Mission Failed");
    EXPECT_FALSE(end->reasonLabel().visible());

    // Retry starts the next mission straight from the dialog, so the win is played in the same
    // session with the switch still off.
    ASSERT_TRUE(pupil.tap(end->retryButton())) << pupil.lastError;
    ASSERT_TRUE(pupil.waitForMissionStart());
    ASSERT_TRUE(pupil.playToWin()) << pupil.lastError;
    ASSERT_TRUE(game.host().stepUntil([&] { return pupil.top<GameEnd>() != nullptr; }, 900));
    const Stars& stars = pupil.top<GameEnd>()->stars();
    ASSERT_GE(stars.stars(), 1);
    // No frame is stepped between the dialog's appearance and this loop, so a star that came in
    // later would be caught here.
    for (int k = 0; k < stars.stars(); ++k) {
        EXPECT_TRUE(stars.arrived(k)) << k;  // all at once, as before
    }
}

// The last argument names each run after its window, so the names must be unique and fit for a
// test name: the runs end in /ld and /hd instead of /0 and /1.
INSTANTIATE_TEST_SUITE_P(Windows, FeedbackTest,
                         ::testing::Values(WindowCase{"ld", {480, 320}},
                                           WindowCase{"hd", {1334, 750}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
