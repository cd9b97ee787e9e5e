// The game screen is kept from frame to frame and drawn again only where it changed: through a
// mission at rest and a throw, every partly redrawn frame has exactly the pixels of the same
// frame drawn whole, and the static graphics are not drawn again while the pickaxe flies.
#include <gtest/gtest.h>

#include <filesystem>

#include "controller/UiScreensController.h"
#include "engine/platform/RecordStoreTestSupport.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "engine/render/SoftwareRenderer.h"
#include "support/GameSession.h"
#include "support/Pupil.h"
#include "views/ui/SelectLevel.h"
#include "views/ui/SelectMission.h"
#include "views/ui/components/MissionButton.h"

namespace {

class GameScreenRedrawTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::string(SHARDMINE_ASSETS_DIR) + "/images/game_ld.png")) {
            GTEST_SKIP() << "the data folder has not been built";
        }
        ASSERT_TRUE(game.start());
        ASSERT_TRUE(game.started());
    }
    // The stage drawn whole now, on a renderer that keeps nothing.
    eng::PixelImage wholeFrame() {
        eng::SoftwareRenderer whole;
        const eng::WindowSize size = game.host().windowSize();
        game.host().stage().render(whole, size.width, size.height, game.host().clearColor());
        return whole.framebuffer();
    }
    const eng::PixelImage& keptFrame() { return game.host().softwareRenderer().framebuffer(); }

    testsupport::TempFolder saves;
    e2e::GameSession game{{.saveFolder = saves.path() / "saves", .softwareRenderer = true}};
    e2e::Pupil pupil{game};
};

#define TAP(what) ASSERT_TRUE(pupil.tap(what)) << pupil.lastError

TEST_F(GameScreenRedrawTest, PartlyRedrawnFramesEqualWholeOnesThroughAThrow) {
    game.step(120);
    TAP("Add Player");
    pupil.type("Ann");
    TAP("Add Player");
    TAP("Addition");
    SelectLevel& levels =
        *dynamic_cast<SelectLevel*>(UiScreensController::instance()->getView("select_level"));
    ASSERT_FALSE(levels.yearButtons().empty());
    TAP(*levels.yearButtons().front());
    TAP(levels.playButton());
    TAP("easy");
    TAP("Play");
    SelectMission& missions =
        *dynamic_cast<SelectMission*>(UiScreensController::instance()->getView("select_mission"));
    TAP(missions.tiles()[0]->button());
    ASSERT_TRUE(pupil.waitForMissionStart());
    ASSERT_TRUE(pupil.waitForTurn(1200));
    game.step(120);
    EXPECT_EQ(keptFrame().bytes(), wholeFrame().bytes());

    const eng::Stage& stage = game.host().stage();
    const eng::WindowSize size = game.host().windowSize();
    const float frameArea = float(size.width) * float(size.height);
    auto& loop = game.host().frameLoop();
    pupil.throwWrong();
    int drawn = 0, partial = 0;
    float redrawn = 0;  // frames' worth of pixels drawn again
    for (int i = 0; i < 120; ++i) {
        const int64_t draws = loop.renderCount();
        game.step(1);
        if (loop.renderCount() == draws) {
            continue;
        }
        SCOPED_TRACE(i);
        ++drawn;
        if (stage.lastRenderWasPartial()) {
            ++partial;
            redrawn += stage.lastRedraw().area() / frameArea;
        } else {
            redrawn += 1;
        }
        ASSERT_EQ(keptFrame().bytes(), wholeFrame().bytes());
    }
    // The flight is drawn in part (the rows of the pickaxe and of the dwarf), never whole: the
    // background, the frame and the panels stay as they were drawn.
    EXPECT_GE(drawn, 10);
    EXPECT_EQ(partial, drawn);
    EXPECT_LT(redrawn, 0.25f * float(drawn));
    ASSERT_TRUE(pupil.waitForTurn(1200));
    game.step(240);
    EXPECT_EQ(keptFrame().bytes(), wholeFrame().bytes());
}

}  // namespace
