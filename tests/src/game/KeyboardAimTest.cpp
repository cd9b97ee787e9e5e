// Aiming and throwing by keys in a real mission: the same arrow and dwarf as a touch, steps
// that meet every direction the wall is swept in, a throw that hits what it was aimed at, and
// a mission won with the keyboard alone.
#include "game/KeyboardAim.h"

#include <gtest/gtest.h>

#include "src/game/AnswerAim.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "controller/GameController.h"
#include "controller/KeyboardController.h"
#include "controller/MenuDialogs.h"
#include "engine/controls/FocusManager.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "game/Game.h"
#include "general/RunMembers.h"
#include "model/AppModel.h"
#include "model/GameModel.h"
#include "src/game/PlayPupil.h"
#include "src/game/PlayTestSupport.h"
#include "views/theme/Korvane.h"
#include "views/theme/ThemeAssets.h"

TEST(KeyboardAimTest, AnglesAndPointsAgreeAndEverySweepDirectionIsAStep) {
    struct Case {
        double degrees;
        eng::Point point;
    };
    const Case cases[] = {{0, {0, -100}}, {90, {100, 0}}, {-45, {-70.7107f, -70.7107f}}};
    for (const Case& c : cases) {
        eng::Point p = KeyboardAim::pointAt(c.degrees);
        EXPECT_NEAR(p.x, c.point.x, 1e-3) << c.degrees;
        EXPECT_NEAR(p.y, c.point.y, 1e-3) << c.degrees;
        EXPECT_NEAR(KeyboardAim::angleOf(p), c.degrees, 1e-4);
    }
    // The widest step still rises the 20 units every aim must.
    EXPECT_LT(KeyboardAim::pointAt(KeyboardAim::MAX_DEGREES).y, -Game::MIN_AIM_RISE);
    for (int i = 0; i < 28; ++i) {
        double fromUp = (-0.85 + 0.025 * i) * 180 + 90;
        double steps = fromUp / KeyboardAim::STEP_DEGREES;
        EXPECT_NEAR(steps, std::round(steps), 1e-9) << i;
        EXPECT_LE(std::abs(fromUp), KeyboardAim::MAX_DEGREES);
    }
}

namespace {

// A real mission of the shipped missions file, played through the game screen by keys.
class KeyboardMissionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!playtest::RealPlayWorld::dataBuilt()) {
            GTEST_SKIP() << "the data folder has not been built";
        }
        world = std::make_unique<playtest::RealPlayWorld>(77);
        host = world->host.get();
        ASSERT_TRUE(world->setUp());
        ASSERT_TRUE(world->loadShippedMissions());

        Korvane::install(ThemeAssets::fromCatalogue(), host->stage());
        controller =
            host->stage().addChild(std::make_unique<GameController>(currentRun("KeyboardAimTest")));
        controller->init();
        game = &controller->game();
        pupil = std::make_unique<playtest::PlayPupil>(*host, *game);
        eng::FocusManager::instance().connect(*host);
        keyboard = std::make_unique<KeyboardController>();
        AppModel::model().setAppStatus(AppModel::GAME);
    }
    void TearDown() override {
        keyboard.reset();
        eng::FocusManager::instance().disconnect();
        if (game != nullptr) {
            game->stopGame();
        }
        pupil.reset();
        world.reset();
    }
    void play(int32_t mission) {
        GameModel::model().setMissionId(mission);
        controller->setActive(true);
        ASSERT_TRUE(
            host->stepUntil([] { return GameModel::model().status() == GameModel::START; }, 400));
    }
    void key(eng::Key k, eng::KeyMods m = {}) { host->deliverKey(k, m); }

    // The sweep direction (degrees from straight up) whose nearest crystal answers the
    // question, and that crystal; false when none does.
    bool findAim(double& degrees, Item*& target) {
        std::optional<playtest::AnswerAim> aim = playtest::findAnswerAim(*game);
        if (!aim) {
            return false;
        }
        degrees = aim->degrees;
        target = aim->target;
        return true;
    }
    // Turns the arrow by single steps to the direction, as a pupil would.
    void turnTo(double degrees) {
        for (int guard = 0; guard < 200; ++guard) {
            double now = KeyboardAim::angleOf(game->aimPoint());
            if (std::abs(now - degrees) < KeyboardAim::STEP_DEGREES / 2) {
                return;
            }
            key(now < degrees ? eng::Key::Right : eng::Key::Left);
        }
    }

    std::unique_ptr<playtest::RealPlayWorld> world;
    eng::HeadlessHost* host = nullptr;
    GameController* controller = nullptr;
    Game* game = nullptr;
    std::unique_ptr<playtest::PlayPupil> pupil;
    std::unique_ptr<KeyboardController> keyboard;
};

}  // namespace

TEST_F(KeyboardMissionTest, KeysTurnTheArrowAndTheDwarfAndATapAloneThrows) {
    play(1);
    ASSERT_TRUE(pupil->waitForQuestion());
    key(eng::Key::Up);
    EXPECT_TRUE(game->aimWidget().visible());
    EXPECT_NEAR(KeyboardAim::angleOf(game->aimPoint()), 0, 1e-4);
    key(eng::Key::Right);
    EXPECT_NEAR(KeyboardAim::angleOf(game->aimPoint()), KeyboardAim::STEP_DEGREES, 1e-4);
    key(eng::Key::Right, {.shift = true});
    EXPECT_NEAR(KeyboardAim::angleOf(game->aimPoint()), 10.5, 1e-4);
    // The arrow turns with the aim, as for a touch.
    EXPECT_NEAR(game->aimWidget().holdRotation(),
                std::atan2(game->aimPoint().y, game->aimPoint().x) - std::numbers::pi / 2, 1e-4);
    for (int i = 0; i < 80; ++i) {
        key(eng::Key::Right);
    }
    EXPECT_NEAR(KeyboardAim::angleOf(game->aimPoint()), KeyboardAim::MAX_DEGREES, 1e-4);
    for (int i = 0; i < 200; ++i) {
        key(eng::Key::Left);
    }
    EXPECT_NEAR(KeyboardAim::angleOf(game->aimPoint()), -KeyboardAim::MAX_DEGREES, 1e-4);

    // A tap without any drag aims and throws.
    const eng::Point start = game->arrowPosition();
    const eng::Point tap{game->x() + start.x, game->y() + start.y - 100};
    eng::Point px{tap.x * 2, tap.y * 2};  // 850 x 640 window: two pixels a unit
    host->resize({850, 640});
    host->deliverTouch(0, eng::TouchPhase::Began, px);
    host->deliverTouch(0, eng::TouchPhase::Ended, px);
    EXPECT_TRUE(game->shooting());
    key(eng::Key::Space);  // a throw is on its way: keys change nothing
    EXPECT_NEAR(KeyboardAim::angleOf(game->aimPoint()), 0, 0.5);
}

TEST_F(KeyboardMissionTest, AMissionIsWonWithTheKeyboardAloneAndEachThrowHitsWhatItAimedAt) {
    play(1);
    GameModel& rules = GameModel::model();
    int throws = 0, aimedHits = 0;
    while (pupil->waitForQuestion() && throws < 80) {
        double degrees = 0;
        Item* target = nullptr;
        if (findAim(degrees, target)) {
            turnTo(degrees);
            const ValueData* value = target->value();
            const double before = rules.score();
            key(eng::Key::Space);
            ASSERT_TRUE(game->shooting());
            ASSERT_TRUE(host->stepUntil(
                [&] { return game->takesTouches() || playtest::PlayPupil::ended(); }, 1200));
            EXPECT_GT(rules.score(), before) << "throw " << throws;
            // The crystal aimed at has shattered (or fallen): it holds its value no more.
            const auto& items = game->crystals().items();
            bool gone = std::find(items.begin(), items.end(), target) == items.end();
            EXPECT_TRUE(gone || !target->hasValidValue() || target->value() != value)
                << "throw " << throws;
            ++aimedHits;
        } else {
            key(eng::Key::Up);
            key(eng::Key::Enter);
        }
        ++throws;
    }
    EXPECT_EQ(rules.status(), GameModel::COMPLETE);
    EXPECT_GT(aimedHits, 0);
}

TEST_F(KeyboardMissionTest, EscapeDuringAMissionAsksForThePauseOnlyWhilePlaying) {
    struct Dialogs : MenuDialogs {
        int settings = 0;
        void showSettings(bool startForm) override { settings += startForm ? 100 : 1; }
        void showHelp() override {}
        void showHighScores(int32_t) override {}
    } dialogs;
    MenuDialogs::setCurrent(&dialogs);
    play(1);
    ASSERT_TRUE(pupil->waitForQuestion());
    EXPECT_TRUE(KeyboardController::inMission());
    key(eng::Key::Escape);
    EXPECT_EQ(dialogs.settings, 1);  // the settings, as from the top bar
    GameModel::model().setStatus(GameModel::PAUSE);
    key(eng::Key::Escape);
    EXPECT_EQ(dialogs.settings, 1);
    MenuDialogs::setCurrent(nullptr);
    EXPECT_FALSE(KeyboardController::inMission());
    key(eng::Key::Right);  // paused: the keys do not aim
    EXPECT_FALSE(game->aimWidget().visible());
}
