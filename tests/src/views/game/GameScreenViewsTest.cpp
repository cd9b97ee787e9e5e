#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "src/game/PlayTestSupport.h"
#include "views/game/GameBG.h"
#include "views/game/Thermometer.h"

namespace {

// Asks the value's own text as the question.
class EchoLogic : public playtest::NumberLogic {
  public:
    void addCompatibleAnswers(const Level&, const ValueData& chosen) override {
        _compatibleAnswers.add().display = chosen.display;
    }
};

class GameScreenViewsTest : public ::testing::Test {
  protected:
    playtest::PlayWorld world;
    GameModel& rules = GameModel::model();
};

}  // namespace

TEST_F(GameScreenViewsTest, TheGaugeFillsANinthOfItsHalfPerAnswer) {
    auto owned = BaseView::create<Thermometer>();
    Thermometer& gauge = *owned;
    rules.suscribe(&gauge);
    const float fillSize = 100 * 0.462f;  // the test gauge is 100 units tall
    struct Case {
        int streak;
        float top, height;
    };
    const std::vector<Case> cases = {{0, 50, 0},
                                     {3, 50 - fillSize / 3, fillSize / 3},
                                     {8, 50 - fillSize * 8 / 9, fillSize * 8 / 9},
                                     {9, 50, 0},
                                     {-4, 50, fillSize * 4 / 9}};
    for (const Case& c : cases) {
        rules.resetStreak();
        for (int i = 0; i < std::abs(c.streak); ++i) {
            rules.addStreak(c.streak > 0 ? 1 : -1);
        }
        const eng::Rect band = gauge.fillBand();
        EXPECT_NEAR(band.height, c.height, 1e-3) << c.streak;
        if (c.height > 0) {
            EXPECT_NEAR(band.y, c.top, 1e-3) << c.streak;
            EXPECT_NEAR(band.width, 12, 1e-3);
        }
    }
    EXPECT_FLOAT_EQ(gauge.x(), 360);
    EXPECT_FLOAT_EQ(gauge.y(), 86);
    rules.unsuscribe(&gauge);
}

TEST_F(GameScreenViewsTest, TheQuestionIsWrappedAndScaledIntoItsPanel) {
    auto owned = BaseView::create<GameBG>();
    GameBG& display = *owned;
    rules.suscribe(&display);
    EXPECT_EQ(display.scoreCaption().text(), "Score");
    EXPECT_EQ(display.timerLabel().text(), "00");
    const float panelW = display.questionPanel().width();  // 200
    struct Case {
        std::string text;
        float scale;
        int lines;
    };
    // At the question's size of 32 a character of the block font is 40 / 3 units wide, its
    // ink 32 tall and a line 112 / 3: 18 of them make one line of 240 units (it fits the 280
    // of the wrap), 1.2 times the panel, shown at 2 / 3 (its ink then fits the 24 units of
    // height). "Find 7" is scaled by its ink's height alone, never enlarged. Five words of 39
    // characters wrap onto three lines at the panel's wrap; on a wider wrap, two lines of them
    // show larger, at 24 / (112 / 3 + 32); on one line smaller again, at 160 / 520.
    const std::string fiveWords = "xxxxxxx xxxxxxx xxxxxxx xxxxxxx xxxxxxx";
    const std::vector<Case> cases = {{std::string(18, 'x'), 2.0f / 3, 1},
                                     {"Find 7", 24.0f / 32, 1},
                                     {fiveWords, 24 / (112.0f / 3 + 32), 2}};
    SubGame echo("Echo", 2, std::make_unique<EchoLogic>());
    echo.setActiveLevelIds({1});
    rules.setSubGame(&echo);
    for (const Case& c : cases) {
        ValueData v;
        v.display = c.text;
        rules.newQuestion({&v});
        ASSERT_EQ(rules.question().display, c.text);
        const eng::TextField& q = display.questionLabel();
        EXPECT_NEAR(q.scaleX(), c.scale, 1e-4) << c.text;
        EXPECT_EQ(q.numLines(), c.lines) << c.text;
        EXPECT_LE(q.scaleX(), 1.0f) << c.text;
        const eng::Rect text = q.textBounds();
        float inkTop = 1e9f, inkBottom = -1e9f;
        for (const auto& g : q.glyphs()) {
            inkTop = std::min(inkTop, g.local.y);
            inkBottom = std::max(inkBottom, g.local.bottom());
        }
        const eng::Image& panel = display.questionPanel();
        EXPECT_LE(text.width * q.scaleX(), panelW * 0.8f + 0.01f);
        EXPECT_LE((inkBottom - inkTop) * q.scaleY(), panel.height() * 0.8f + 0.01f);
        EXPECT_NEAR(q.x() + (text.x + text.width / 2) * q.scaleX(), panel.x() + panelW / 2, 0.01f);
        // Centred by its ink: a line of digits sits in the middle of the panel.
        EXPECT_NEAR(q.y() + (inkTop + inkBottom) / 2 * q.scaleY(), panel.y() + panel.height() / 2,
                    0.01f);
    }
    rules.unsuscribe(&display);
}

TEST_F(GameScreenViewsTest, TheCounterShowsThrowsWithTheirCaptionOrMinutesAndSeconds) {
    auto owned = BaseView::create<GameBG>();
    GameBG& display = *owned;
    rules.suscribe(&display);
    world.loadMissions(R"({"1": [1]})",
                       R"([{"pattern": "1", "bubbles": [8, 8, 8], "stars": [1, 2, 3]},
                           {"pattern": "1", "seconds": [65, 65, 65], "stars": [1, 2, 3]}])");
    rules.setMissionId(0);
    rules.startGame(1);
    EXPECT_EQ(display.timerLabel().text(), "8");
    EXPECT_EQ(display.timerCaption().text(), "shots left");
    rules.setMissionId(1);
    rules.startGame(1);
    EXPECT_EQ(display.timerLabel().text(), "1:05");
    EXPECT_EQ(display.timerCaption().text(), "");
    rules.addScore(1250);
    EXPECT_EQ(display.scoreLabel().text(), "1250");
    rules.unsuscribe(&display);
}
