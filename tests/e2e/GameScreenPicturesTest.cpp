// The game screen's pictures (the display's panels, the streak gauge, the dwarf) have the same
// size on the stage in every picture set, also when the program has run before in the same
// process with another set: each run shows its own set's pictures at its own factor.
#include <gtest/gtest.h>

#include <filesystem>

#include "controller/GameController.h"
#include "engine/display/MovieClip.h"
#include "engine/platform/RecordStoreTestSupport.h"
#include "game/Dwarf.h"
#include "game/Game.h"
#include "general/Settings.h"
#include "model/AppModel.h"
#include "support/GameSession.h"
#include "views/game/GameBG.h"
#include "views/game/Thermometer.h"

namespace {

struct SetCase {
    const char* set;
    eng::WindowSize window;
    eng::WindowSize earlierRun;  // a window of another set, run first
};

struct Sizes {
    std::string set;
    eng::Rect question, score, timer, gauge, dwarf;
};

class GameScreenPicturesTest : public ::testing::TestWithParam<SetCase> {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::string(SHARDMINE_ASSETS_DIR) + "/images/game_ld.png")) {
            GTEST_SKIP() << "the data folder has not been built";
        }
    }

    // Starts the program in that window and measures its game screen in the game layer's units
    // (the logical stage the screen is laid out in).
    Sizes run(eng::WindowSize window) {
        testsupport::TempFolder saves;
        e2e::GameSession session{{.saveFolder = saves.path() / "saves", .window = window}};
        Sizes sizes;
        EXPECT_TRUE(session.start());
        sizes.set = Settings::resId;
        auto* game = dynamic_cast<GameController*>(AppModel::model().game());
        EXPECT_NE(game, nullptr);
        if (game == nullptr) {
            return sizes;
        }
        const GameBG& display = game->display();
        const eng::DisplayObject* stage = game;
        const auto& panels = display.questionPanel().parent()->children();
        EXPECT_EQ(panels.size(), 5u);  // three panels and two captions
        if (panels.size() >= 3) {
            sizes.question = panels[0]->getBounds(stage);
            sizes.score = panels[1]->getBounds(stage);
            sizes.timer = panels[2]->getBounds(stage);
        }
        sizes.gauge = game->thermometer().getBounds(stage);
        sizes.dwarf = game->game().dwarf().center()->getBounds(stage);
        return sizes;
    }
};

void expectSize(const eng::Rect& shown, float width, float height, const char* what) {
    // A picture's pixels are whole: up to a unit's rounding at the larger sets.
    EXPECT_NEAR(shown.width, width, 1) << what;
    EXPECT_NEAR(shown.height, height, 1) << what;
}

TEST_P(GameScreenPicturesTest, PicturesShowAtTheirLogicalSizeAfterARunOfAnotherSet) {
    const Sizes earlier = run(GetParam().earlierRun);
    const Sizes sizes = run(GetParam().window);
    ASSERT_NE(earlier.set, GetParam().set);
    ASSERT_EQ(sizes.set, GetParam().set);
    for (const Sizes* s : {&earlier, &sizes}) {
        // The sizes the artwork is drawn at, in stage units.
        expectSize(s->question, 260, 30, "question panel");
        expectSize(s->score, 90, 40, "score panel");
        expectSize(s->timer, 80, 45, "timer panel");
        expectSize(s->gauge, 30, 140, "streak gauge");
    }
    EXPECT_GT(sizes.dwarf.height, 20);
    expectSize(sizes.dwarf, earlier.dwarf.width, earlier.dwarf.height, "dwarf");
}

INSTANTIATE_TEST_SUITE_P(Sets, GameScreenPicturesTest,
                         ::testing::Values(SetCase{"ld", {480, 320}, {640, 480}},
                                           SetCase{"sd", {640, 480}, {480, 320}},
                                           SetCase{"hd", {1400, 1000}, {640, 480}}),
                         [](const auto& info) { return std::string(info.param.set); });

}  // namespace
