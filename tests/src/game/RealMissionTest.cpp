/*
 * Plays whole missions through the game screen on the real artwork and checks how they end. The
 * fixture builds the world, puts background, theme and controller on the stage in that order, and
 * gives a scripted pupil the running game. Each test starts a mission with play(), then alternates
 * between waiting for a question and throwing, with the host stepped frame by frame, and at last
 * reads the outcome from the models. Screenshots are saved on the way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "controller/GameController.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "game/Game.h"
#include "general/RunMembers.h"
#include "model/GameModel.h"
#include "model/HighScoresModel.h"
#include "model/MissionsModel.h"
#include "model/PlayerModel.h"
#include "src/game/AnswerAim.h"
#include "src/game/PlayPupil.h"
#include "src/game/PlayTestSupport.h"
#include "views/theme/Korvane.h"
#include "views/theme/ThemeAssets.h"

namespace {

// A real mission of the shipped missions file on the real data folder's artwork.
class RealMissionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Skipping here also skips the test body, but TearDown() still runs, with game still null.
        if (!playtest::RealPlayWorld::dataBuilt()) {
            GTEST_SKIP() << "the data folder has not been built";
        }
        world = std::make_unique<playtest::RealPlayWorld>(77);
        host = world->host.get();
        ASSERT_TRUE(world->setUp());
        ASSERT_TRUE(world->loadShippedMissions());

        // Added before the controller so that the game is drawn over the picture: later children
        // lie above earlier ones.
        world->addBackground();
        Korvane::install(ThemeAssets::fromCatalogue(), host->stage());
        // The stage owns the controller and the controller holds the game; the fixture keeps plain
        // pointers to both, valid only as long as the world.
        controller =
            host->stage().addChild(std::make_unique<GameController>(currentRun("RealMissionTest")));
        controller->init();
        game = &controller->game();
        pupil = std::make_unique<playtest::PlayPupil>(*host, *game);
        std::filesystem::create_directories(shots());
    }
    // The game is stopped before its world goes, as RealPlayWorld requires. The pupil goes before
    // the world too, since it refers to the host and the game.
    void TearDown() override {
        if (game != nullptr) {
            game->stopGame();
        }
        pupil.reset();
        world.reset();
    }
    static std::string shots() { return std::string(SHARDMINE_BINARY_DIR) + "/screens"; }
    // Through the game screen: the banner, 3 seconds, then the mission runs.
    void play(int32_t mission, const std::string& bannerShot = "") {
        // The mission is chosen before the screen is activated, because activation is what
        // prepares it.
        GameModel::model().setMissionId(mission);
        controller->setActive(true);
        ASSERT_EQ(GameModel::model().status(), GameModel::PREPARE);
        host->step(10);
        if (!bannerShot.empty()) {
            EXPECT_TRUE(host->captureFrame(shots() + "/" + bannerShot));
        }
        ASSERT_TRUE(
            host->stepUntil([] { return GameModel::model().status() == GameModel::START; }, 200));
    }

    std::unique_ptr<playtest::RealPlayWorld> world;
    eng::HeadlessHost* host = nullptr;
    GameController* controller = nullptr;
    Game* game = nullptr;
    std::unique_ptr<playtest::PlayPupil> pupil;
};

}  // namespace

TEST_F(RealMissionTest, APupilWinsTheTimedMission) {
    play(1, "game_banner.png");  // "seconds" [70, 50, 30]
    GameModel& rules = GameModel::model();
    int throws = 0;
    bool shotQuestion = false, shotShatter = false;
    // Ends when the mission is over or no question comes in time; the cap of 60 throws stops a
    // pupil who never clears the wall.
    while (pupil->waitForQuestion() && throws < 60) {
        if (!shotQuestion) {
            EXPECT_TRUE(host->captureFrame(shots() + "/game_question.png"));
            shotQuestion = true;
        }
        eng::Point aim;
        if (pupil->findAim(aim)) {
            pupil->throwAt(aim);
        } else {
            pupil->throwUp();
        }
        ++throws;
        const double before = rules.score();
        // Waits up to 120 frames for the throw to score. The picture is tried only while
        // shattering pieces are on show and no good one has been taken.
        if (host->stepUntil([&] { return rules.score() > before || playtest::PlayPupil::ended(); },
                            120) &&
            !shotShatter && !game->crystals().animHold().children().empty()) {
            host->step(3);
            const auto& cells = game->crystals().items();
            const bool falling = std::any_of(cells.begin(), cells.end(), [](Item* item) {
                return item != nullptr && item->isDropping();
            });
            // A shatter without falling crystals is captured only if no file exists yet, and
            // shotShatter stays false, so a later one with falling crystals replaces it.
            if (falling || !std::filesystem::exists(shots() + "/game_shatter.png")) {
                EXPECT_TRUE(host->captureFrame(shots() + "/game_shatter.png"));
            }
            shotShatter = falling;
        }
    }
    host->stepUntil([&] { return playtest::PlayPupil::ended(); }, 600);
    ASSERT_EQ(rules.status(), GameModel::COMPLETE) << "after " << throws << " throws";
    // Winning means the wall has no values left, with time still on the clock.
    EXPECT_TRUE(game->crystals().availableValues().empty());
    EXPECT_GT(rules.timer(), 0);
    EXPECT_GT(PlayerModel::model().getMissionScore(1), 0);
    EXPECT_EQ(HighScoresModel::model().getSubGameScores(1, 1, 1).size(), 1u);
    EXPECT_FALSE(controller->visible());
    EXPECT_FALSE(controller->active());
}

TEST_F(RealMissionTest, APupilWhoAlwaysMissesLosesTheThrowLimitedMission) {
    play(0);  // a throw-limited mission
    GameModel& rules = GameModel::model();
    bool shotMiss = false;
    int throws = 0;
    int limit = -1;
    while (pupil->waitForQuestion() && throws < 40) {
        // In this mission timer() counts throws, so its value at the first question, before any
        // throw, is the allowance.
        if (limit < 0) {
            limit = rules.timer();  // the throws the mission allows
        }
        // A wrong crystal if there is one in sight, else straight up.
        if (Item* wrong = playtest::findWrongTarget(*game)) {
            pupil->throwAt(game->crystals().fieldPosition(*wrong));
        } else {
            pupil->throwUp();
        }
        ++throws;
        // The answer balloon is awaited only until the first picture of it is taken; later rounds
        // go straight on to the next question.
        if (!shotMiss && host->stepUntil([&] { return game->answerBaloon().showing(); }, 120)) {
            host->step(2);
            EXPECT_TRUE(host->captureFrame(shots() + "/game_miss.png"));
            shotMiss = true;
        }
    }
    host->stepUntil([&] { return playtest::PlayPupil::ended(); }, 600);
    EXPECT_EQ(rules.status(), GameModel::LOST);
    EXPECT_EQ(rules.timer(), 0);
    EXPECT_GT(limit, 0);
    // Each throw must cost exactly one: with an allowance of 5, the mission is lost after the
    // fifth.
    EXPECT_EQ(throws, limit);
    EXPECT_EQ(PlayerModel::model().getMissionScore(0), 0);
}

TEST_F(RealMissionTest, AShatteringDropsWhatHungFromTheGroup) {
    // The blue group 4 to 7 and 12 to 14 holds the lilac crystal 20; the throw at 14 passes
    // far from it.
    ASSERT_TRUE(MissionsModel::model().loadText(
        R"({"patterns": {"1": [2, 2, 2, 2, 1, 1, 1, 1, 2, 2, 2, 0, 1, 1, 1, 0, 0, 0, 0, 0, 3, 0,
                               0]},
            "levels": [{"pattern": "1", "numberCount": 1, "bubbles": [5, 5, 5],
                        "stars": [1, 2, 3]}]})",
        "falls.json"));
    // Mission 0 is now the single level loaded above, which has taken the place of the shipped
    // missions from SetUp().
    play(0);
    ASSERT_TRUE(pupil->waitForQuestion());
    // Aims at a fixed cell instead of asking findAim(), so that the group hit is known.
    pupil->throwAt(game->crystals().fieldPosition(*game->crystals().items()[14]));
    GameModel& rules = GameModel::model();
    ASSERT_TRUE(host->stepUntil([&] { return rules.score() > 0; }, 120));
    host->step(4);
    const auto& cells = game->crystals().items();
    EXPECT_TRUE(std::any_of(cells.begin(), cells.end(),
                            [](Item* item) { return item != nullptr && item->isDropping(); }));
    host->step(8);  // the leap up is over: it falls past its row again
    EXPECT_TRUE(host->captureFrame(shots() + "/game_falling.png"));
    // A falling crystal keeps its cell in items(), so index 20 still finds the lilac one.
    EXPECT_TRUE(game->crystals().items()[20]->isDropping());
    // Seven blue crystals and the lilac one make eight, for 800 points in all.
    EXPECT_EQ(rules.score(), 800);  // the blue group and what fell from it
}
