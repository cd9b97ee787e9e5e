/*
 * Drives a real GameController on a headless stage through one mission's life, frame by frame, and
 * checks what it shows at each status of the shared GameModel. Turning the controller active puts
 * the rules into PREPARE behind the loading banner, about three seconds later they go to START,
 * and pausing, completing or quitting stops the game loop. The tests act both on the controller
 * and directly on the rules, since either side can lead the other. Time moves only when the host
 * is stepped, so the frame counts are part of what is tested.
 */
#include "controller/GameController.h"

#include <gtest/gtest.h>

#include "game/Game.h"
#include "general/RunMembers.h"
#include "general/Settings.h"
#include "model/AppModel.h"
#include "model/PracticeModel.h"
#include "src/game/PlayTestSupport.h"
#include "views/game/GameBG.h"
#include "views/game/LoadingBanner.h"
#include "views/game/Thermometer.h"

namespace {

class GameControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The pattern is one row of eight ones, and the mission's limits are equal, so the
        // expected numbers do not depend on which of the three applies.
        world.loadMissions(R"({"1": [1, 1, 1, 1, 1, 1, 1, 1]})",
                           R"([{"pattern": "1", "bubbles": [5, 5, 5], "numberCount": 1,
                                "stars": [1, 2, 3]}])");
        rules.setMissionId(0);
        // The stage takes ownership here and the fixture keeps a plain pointer; init() is called
        // only once the controller has its place on the stage.
        controller = world.host.stage().addChild(
            std::make_unique<GameController>(currentRun("GameControllerTest")));
        controller->init();
    }

    // Declared first, so the world is built before the rules reference is bound and is destroyed
    // after the other members.
    playtest::PlayWorld world;
    GameModel& rules = GameModel::model();
    GameController* controller = nullptr;
};

}  // namespace

TEST_F(GameControllerTest, ABannerCoversThePreparationAndTheMissionStartsThreeSecondsLater) {
    EXPECT_FALSE(controller->visible());
    controller->setActive(true);
    EXPECT_EQ(rules.status(), GameModel::PREPARE);
    EXPECT_TRUE(controller->visible());
    EXPECT_TRUE(controller->loadingBanner().showing());
    // The banner has to be the topmost child, or the parts of the screen prepared behind it would
    // show through.
    EXPECT_EQ(controller->getChildIndex(&controller->loadingBanner()),
              controller->numChildren() - 1);
    EXPECT_FALSE(controller->game().visible());
    EXPECT_FALSE(controller->thermometer().showing());
    EXPECT_TRUE(controller->display().showing());
    EXPECT_EQ(controller->display().questionLabel().text(), "");

    world.host.step(4);  // 67 ms: not yet prepared
    EXPECT_EQ(rules.timer(), 0);
    world.host.step(1);
    // Preparation has now run: 5 is the mission's "bubbles" limit, and the eight crystals are the
    // eight ones of its pattern.
    EXPECT_EQ(rules.timer(), 5);
    EXPECT_EQ(controller->game().crystals().items().size(), 8u);

    rules.setStatus(GameModel::PAUSE);  // ignored while preparing
    EXPECT_EQ(rules.status(), GameModel::PREPARE);
    world.host.step(174);  // 2983 ms
    EXPECT_EQ(rules.status(), GameModel::PREPARE);
    // This reaches frame 181, 3017 ms at 60 frames a second, so the two checks hold the start
    // between 2983 and 3017 ms.
    world.host.step(2);
    EXPECT_EQ(rules.status(), GameModel::START);
    EXPECT_FALSE(controller->loadingBanner().showing());
    EXPECT_TRUE(controller->game().visible());
    EXPECT_TRUE(controller->thermometer().showing());
    EXPECT_TRUE(controller->game().running());
    // START alone does not mean that a question is up, so the label is compared only once the game
    // takes touches, within 60 frames.
    ASSERT_TRUE(world.host.stepUntil([&] { return controller->game().takesTouches(); }, 60));
    EXPECT_EQ(controller->display().questionLabel().text(), rules.question().display);
}

TEST_F(GameControllerTest, PauseStopsTheLoopAndTheEndHidesTheScreenForARetry) {
    controller->setActive(true);
    // 190 frames are about 3.2 seconds, just past the banner's three, so the mission has started.
    world.host.step(190);
    ASSERT_EQ(rules.status(), GameModel::START);
    rules.setStatus(GameModel::PAUSE);
    EXPECT_FALSE(controller->game().running());
    rules.setStatus(GameModel::CONTINUE);
    EXPECT_TRUE(controller->game().running());

    // Completion comes from the rules, and the controller turns itself inactive in answer. That is
    // why the setActive(true) below counts as a change and begins a retry.
    rules.setStatus(GameModel::COMPLETE);
    EXPECT_FALSE(controller->visible());
    EXPECT_FALSE(controller->active());
    EXPECT_FALSE(controller->game().running());
    controller->setActive(true);  // retry
    EXPECT_EQ(rules.status(), GameModel::PREPARE);
    EXPECT_TRUE(controller->loadingBanner().showing());

    world.host.step(190);
    // Switched off from outside during a mission, the controller reports QUIT to the rules, unlike
    // the completed mission above.
    controller->setActive(false);
    EXPECT_EQ(rules.status(), GameModel::QUIT);
    EXPECT_FALSE(controller->visible());
    EXPECT_FALSE(controller->game().running());
    controller->setActive(false);  // the same value does nothing
    EXPECT_EQ(rules.status(), GameModel::QUIT);
}

TEST_F(GameControllerTest, TheBannerShowsAMessageAndOpensTheMoreGamesPage) {
    Settings::setMakerHost("games.example.org");
    controller->setActive(true);
    const std::string shown = controller->loadingBanner().message()->text();
    // Which of the two messages comes up is not fixed, so either one passes.
    EXPECT_TRUE(shown == "Try our other maths games!" || shown == "More puzzles\nat our site");
    eng::Button* button = controller->loadingBanner().moreGamesButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->label(), "More Games");
    EXPECT_TRUE(button->visible());
    button->trigger();
    ASSERT_EQ(world.host.openedUrls().size(), 1u);
    EXPECT_EQ(world.host.openedUrls()[0], Settings::getMoreGamesURL());
    world.host.step(190);  // the banner and the mission go on
    EXPECT_EQ(rules.status(), GameModel::START);
}

TEST_F(GameControllerTest, TheBannerSaysTheMissionsGoalAndMarksAPracticeMission) {
    // Replaces the fixture's single mission by two, one limited by throws and one by time. The
    // goal text uses the first number of the three: 9 throws, and 120 seconds given as 2 minutes.
    world.loadMissions(R"({"1": [1, 1, 1, 1, 1, 1, 1, 1]})",
                       R"([{"pattern": "1", "bubbles": [9, 7, 5], "numberCount": 1,
                            "stars": [1, 2, 3]},
                           {"pattern": "1", "seconds": [120, 90, 45], "numberCount": 1,
                            "stars": [1, 2, 3]}])");
    rules.setMissionId(0);
    controller->setActive(true);
    EXPECT_EQ(controller->loadingBanner().goal()->text(), "Clear the wall, 9 throws");
    EXPECT_TRUE(controller->loadingBanner().goal()->visible());
    world.host.step(190);
    controller->setActive(false);
    rules.setMissionId(1);
    // goalText() follows the mission now set in the rules, so it can be read while the banner is
    // not showing.
    EXPECT_EQ(LoadingBanner::goalText(), "Clear the wall, 2 minutes");

    learning::Fact fact;
    fact.topic = rules.subGame()->id();
    fact.objective = 1;
    fact.question = "1 + 1 = ?";
    fact.asked = 2;
    fact.right = 1;
    // The plan is built from a pointer to the local fact, which stays alive until stop() at the
    // end of the test. Only the practice prefix may differ from the goal text above.
    ASSERT_TRUE(PracticeModel::model().start(
        *rules.subGame(), std::make_unique<learning::PracticePlan>(
                              fact.topic, std::vector<const learning::Fact*>{&fact})));
    controller->setActive(true);
    EXPECT_EQ(controller->loadingBanner().goal()->text(), "Practice: Clear the wall, 2 minutes");
    world.host.step(190);
    controller->setActive(false);
    PracticeModel::model().stop();
}

TEST_F(GameControllerTest, WithoutAMakersHostTheBannerOffersNoMoreGamesButton) {
    // One controller goes through three runs with the host changed between them, so the button's
    // visibility must be worked out anew at each activation.
    for (const char* host : {"", "games.example.org", ""}) {
        Settings::setMakerHost(host);
        controller->setActive(true);
        eng::Button* button = controller->loadingBanner().moreGamesButton();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->visible(), std::string(host) != "") << "host \"" << host << "\"";
        world.host.step(190);
        EXPECT_EQ(rules.status(), GameModel::START);  // the mission starts all the same
        controller->setActive(false);
    }
}

// The test never hands the topic to the rules itself: choosing the player's saved game has to
// bring it there.
TEST_F(GameControllerTest, ChoosingASavedGameMakesItsTopicTheRulesTopic) {
    AppModel& app = AppModel::model();
    app.reset();
    app.init();
    PlayerModel& players = PlayerModel::model();
    ASSERT_TRUE(players.newUserData("Other") || players.loadUserData("Other"));
    players.setSubgame(players.addSubGame(5));
    ASSERT_NE(app.getSubgameById(5), nullptr);
    EXPECT_EQ(rules.subGame(), app.getSubgameById(5));
    // The rules let go of the app's topic before the app is reset, so they hold no pointer to it
    // across the reset.
    rules.setSubGame(nullptr);
    app.reset();
}
