// No effect of the real program flashes more than three times a second over a large part of the
// screen: every frame, from the loading animation through the menus, a mission with right hits,
// bomb blasts and wrong hits (highlights, the answer balloon, rocks), the mission-end and
// high-score dialogs and the help animation, is drawn by the software renderer at 60 frames a
// second and followed by the flash meter.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "engine/platform/Random.h"
#include "engine/platform/RecordStoreTestSupport.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "game/AimSearch.h"
#include "game/Crystals.h"
#include "game/Game.h"
#include "game/Item.h"
#include "model/GameModel.h"
#include "support/FlashMeter.h"
#include "support/GameSession.h"
#include "support/Pupil.h"
#include "views/dialogs/GameEnd.h"
#include "views/dialogs/HelpDlg.h"
#include "views/dialogs/HighScores.h"
#include "views/dialogs/SettingsDlg.h"
#include "views/ui/UiButtons.h"

namespace {

// More than this share of the screen is a large area.
constexpr double LARGE_AREA = 0.25;

class CalmScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::string(SHARDMINE_ASSETS_DIR) + "/images/game_ld.png")) {
            GTEST_SKIP() << "the data folder has not been built";
        }
        eng::seedUniform(77);
        ASSERT_TRUE(game.start());
        ASSERT_TRUE(game.started());
    }

    // Trial throws across the aim's span; thrown for real through the game's own aim at the
    // steady middle of the directions that reach the first item passing the test.
    bool throwAtNearest(const std::function<bool(const Item&)>& wanted) {
        Game& g = *pupil.game();
        constexpr float FIRST = float(-0.9 * std::numbers::pi);
        constexpr float STEP = float(0.004 * std::numbers::pi);
        const Item* target = nullptr;
        std::vector<float> angles;
        for (int i = 0; i <= 200; ++i) {
            const float theta = FIRST + STEP * float(i);
            for (const Item* item : g.firstContact(theta)) {
                if (target == nullptr && wanted(*item)) {
                    target = item;
                }
                if (item == target) {
                    angles.push_back(theta);
                }
            }
        }
        const std::optional<float> aim = AimSearch::widestRunMiddle(angles, STEP);
        if (!aim) {
            return false;
        }
        g.aimAt({std::cos(*aim) * 100, std::sin(*aim) * 100});
        g.throwAtAim();
        return true;
    }

    bool waitForTurn() {
        Game* g = pupil.game();
        return game.host().stepUntil(
                   [&] { return g->takesTouches() || e2e::Pupil::missionEnded(); }, 1200) &&
               !e2e::Pupil::missionEnded();
    }

    testsupport::TempFolder saves;
    e2e::FlashMeter meter;
    int framesSeen = 0;
    // A small window keeps the frame-by-frame drawing quick; every frame of every logic step
    // is drawn and measured, the loading screen's first one included.
    e2e::GameSession game{{.saveFolder = saves.path() / "saves",
                           .window = {240, 180},
                           .onHost = [this](eng::HeadlessHost& host) {
                               host.addFrameCallback([this, &host] {
                                   meter.add(host.renderFrame());
                                   ++framesSeen;
                               });
                           }}};
    e2e::Pupil pupil{game};
};

#define TAP(what) ASSERT_TRUE(pupil.tap(what)) << pupil.lastError

TEST_F(CalmScreenTest, NothingFlashesMoreThanThreeTimesASecondOverALargeArea) {
    // Menus, with the keyboard's ring moved along quickly as a held Tab would.
    for (int i = 0; i < 12; ++i) {
        game.host().deliverKey(eng::Key::Tab, {});
        game.step(2);
    }
    // A mission: a right hit, three wrong hits in a row (highlights, the balloon, a rock),
    // then right again; bombs are thrown at when reachable.
    ASSERT_TRUE(pupil.startFirstMission("Ann", "Addition")) << pupil.lastError;
    // The help and its animation, then back to the mission.
    TAP(pupil.top<UiButtons>()->helpButton());
    ASSERT_NE(pupil.top<HelpDlg>(), nullptr);
    game.step(300);
    TAP(pupil.top<HelpDlg>()->closeButton());
    game.step(30);
    int throws = 0, bombs = 0, wrong = 0;
    auto play = [&](int firstWrong) {
        int turn = 0;
        while (turn < 200 && waitForTurn()) {
            ++turn;
            ++throws;
            if (turn >= firstWrong && turn < firstWrong + 3) {
                pupil.throwWrong();
                ++wrong;
            } else if (throwAtNearest([](const Item& item) { return item.isBomb(); })) {
                ++bombs;
            } else {
                pupil.throwRight();
            }
        }
        return game.host().stepUntil(e2e::Pupil::missionEnded, 900) &&
               GameModel::model().status() == GameModel::COMPLETE;
    };
    ASSERT_TRUE(play(2));
    game.step(120);
    // The next one, straight from the mission-end dialog.
    TAP("next mission");
    ASSERT_TRUE(pupil.waitForMissionStart());
    // A right pupil clears these small walls in fewer throws than a run of three takes: the
    // run is started on the model so the first right hit makes a bomb.
    ASSERT_TRUE(waitForTurn());
    GameModel::model().addStreak(1);
    GameModel::model().addStreak(1);
    ASSERT_TRUE(play(1000));
    EXPECT_GT(bombs, 0) << "no bomb was thrown at";
    EXPECT_EQ(wrong, 3);
    game.step(120);

    // The mission-end dialog, its high scores, and back to the missions.
    GameEnd* end = pupil.top<GameEnd>();
    ASSERT_NE(end, nullptr);
    TAP(end->highScoresButton());
    game.step(60);
    TAP(HighScores::instance().closeButton());
    game.step(30);
    TAP(end->exitButton());
    game.step(60);

    ASSERT_EQ(meter.frames(), framesSeen);
    EXPECT_GT(meter.frames(), 1500);
    // The meter saw the big changes (a screen switching changes much of it at once).
    EXPECT_GT(meter.largestChange(), 0.2);
    EXPECT_LE(meter.worstArea(), LARGE_AREA)
        << "at frame " << meter.worstFrame() << " of " << meter.frames();
}

}  // namespace
