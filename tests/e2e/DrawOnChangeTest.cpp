// The real program draws a frame only when its picture changes: the entry screen left alone
// and a mission at rest (the game loop running, nothing thrown) draw (almost) nothing, a throw
// draws while the pickaxe moves, and once it has settled the drawing stops again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/platform/Keys.h"
#include "engine/platform/RecordStoreTestSupport.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "game/Game.h"
#include "support/GameSession.h"
#include "support/Pupil.h"

namespace {

class DrawOnChangeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::string(SHARDMINE_ASSETS_DIR) + "/images/game_ld.png")) {
            GTEST_SKIP() << "the data folder has not been built";
        }
        ASSERT_TRUE(game.start());
        ASSERT_TRUE(game.started());
    }
    int64_t drawsOver(int frames) {
        const int64_t before = game.host().frameLoop().renderCount();
        game.step(frames);
        return game.host().frameLoop().renderCount() - before;
    }

    testsupport::TempFolder saves;
    e2e::GameSession game{{.saveFolder = saves.path() / "saves"}};
    e2e::Pupil pupil{game};
};

#define TAP(what) ASSERT_TRUE(pupil.tap(what)) << pupil.lastError

TEST_F(DrawOnChangeTest, RestDrawsNothingAndAThrowDrawsOnlyWhileItMoves) {
    game.step(120);
    // The entry screen left alone: not one frame in ten seconds.
    EXPECT_EQ(drawsOver(600), 0);

    ASSERT_TRUE(pupil.startFirstMission("Ann", "Addition")) << pupil.lastError;
    ASSERT_TRUE(pupil.waitForTurn(1200));
    game.step(120);

    // At rest the game loop runs every logic frame, but only the clock's label changes: at
    // most a draw a second (600 logic frames).
    ASSERT_EQ(game.host().frameLoop().frameCallbackCount(), 1u);
    EXPECT_LE(drawsOver(600), 10);

    // A throw: the dwarf's swing at its animation's 12 frames a second, the flight at every
    // logic frame, then nothing once it has landed ...
    pupil.throwWrong();
    int64_t most = 0, total = 0;
    for (int i = 0; i < 12; ++i) {
        const int64_t draws = drawsOver(10);
        most = std::max(most, draws);
        total += draws;
    }
    EXPECT_EQ(most, 10);
    EXPECT_LT(total, 40);
    ASSERT_TRUE(pupil.waitForTurn(1200));
    game.step(240);  // the highlights and the balloon of a wrong hit end
    // ... and at rest again afterwards.
    EXPECT_LE(drawsOver(600), 10);
}

}  // namespace
