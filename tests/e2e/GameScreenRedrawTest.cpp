// The game screen is kept from frame to frame and drawn again only where it changed: through a
// mission at rest and a throw, every partly redrawn frame has exactly the pixels of the same
// frame drawn whole, and the static graphics are not drawn again while the pickaxe flies.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/platform/RecordStoreTestSupport.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "engine/render/SoftwareRenderer.h"
#include "support/GameSession.h"
#include "support/Pupil.h"

namespace {

struct WindowCase {
    const char* name;
    eng::WindowSize window;
};

class GameScreenRedrawTest : public ::testing::TestWithParam<WindowCase> {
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
    e2e::GameSession game{{.saveFolder = saves.path() / "saves",
                           .window = GetParam().window,
                           .softwareRenderer = true}};
    e2e::Pupil pupil{game};
};

TEST_P(GameScreenRedrawTest, PartlyRedrawnFramesEqualWholeOnesThroughAThrow) {
    game.step(120);
    ASSERT_TRUE(pupil.startFirstMission("Ann", "Addition")) << pupil.lastError;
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

INSTANTIATE_TEST_SUITE_P(Windows, GameScreenRedrawTest,
                         ::testing::Values(WindowCase{"ld", {480, 320}},
                                           WindowCase{"hd", {1334, 750}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
