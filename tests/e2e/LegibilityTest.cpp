// Texts stay readable in the smallest window the program allows: at 640 x 480 (the small
// picture set) every text shown on the main screens, the question and the crystals' values
// included, has digits at least MIN_DIGIT_PX window pixels tall. The screens are also written
// as PNGs (build/.../screens/legible_*.png) for a person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "controller/UiScreensController.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/platform/Random.h"
#include "engine/platform/RecordStoreTestSupport.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "func/NumberWords.h"
#include "game/Game.h"
#include "general/Settings.h"
#include "model/GameModel.h"
#include "subgameslogic/ValueData.h"
#include "support/GameSession.h"
#include "support/Pupil.h"
#include "views/dialogs/GameEnd.h"
#include "views/dialogs/HighScores.h"
#include "views/ui/SelectLevel.h"
#include "views/ui/SelectMission.h"
#include "views/ui/components/MissionButton.h"

namespace {

// The height of a digit on the screen, in window pixels. A cap height of 8 px is what a 11 to
// 12 px desktop font has (the usual smallest text of desktop programs at 96 dpi, about 2 mm
// tall on a school laptop's screen, read from 50 to 60 cm); every text of the game must reach
// it, even the small captions.
constexpr float MIN_DIGIT_PX = 8;

struct Measured {
    std::string text;
    float digitPx;
};

// The window height of the digit '0' as each shown text field draws it: the font's glyph box
// for '0' (its ink, as the font compiler packs glyphs tightly) at the field's own scale and the
// scale of everything above it.
std::vector<Measured> measureTexts(eng::HeadlessHost& host) {
    eng::Stage& stage = host.stage();
    const float stagePx = stage.viewport().height / stage.stageHeight();
    std::vector<Measured> out;
    std::vector<eng::DisplayObject*> todo{&stage};
    while (!todo.empty()) {
        eng::DisplayObject* node = todo.back();
        todo.pop_back();
        if (!node->visible() || node->alpha() <= 0.01f) {
            continue;
        }
        if (auto* field = dynamic_cast<eng::TextField*>(node)) {
            const auto& glyphs = field->glyphs();
            std::shared_ptr<eng::BitmapFont> font = field->font();
            const eng::BitmapFont::Glyph* zero = font ? font->glyph('0') : nullptr;
            if (glyphs.empty() || zero == nullptr || glyphs.front().glyph->region.height <= 0) {
                continue;
            }
            // Local units per font pixel, from a glyph the field has laid out.
            const float perFontPx =
                glyphs.front().local.height / glyphs.front().glyph->region.height;
            const eng::Point a = field->localToGlobal({0, 0});
            const eng::Point b = field->localToGlobal({0, 1});
            const float localToStage = std::hypot(b.x - a.x, b.y - a.y);
            out.push_back(
                {field->text(), zero->region.height * perFontPx * localToStage * stagePx});
            continue;
        }
        if (auto* c = dynamic_cast<eng::DisplayObjectContainer*>(node)) {
            for (eng::DisplayObject* child : c->children()) {
                todo.push_back(child);
            }
        }
    }
    return out;
}

struct WindowCase {
    const char* name;
    eng::WindowSize window;
    const char* set;
};

class LegibilityTest : public ::testing::TestWithParam<WindowCase> {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::string(SHARDMINE_ASSETS_DIR) + "/images/game_ld.png")) {
            GTEST_SKIP() << "the data folder has not been built";
        }
        eng::seedUniform(9);
        ASSERT_TRUE(game.start());
        ASSERT_TRUE(game.started());
    }

    // Writes the screen and checks every text on it; returns how many texts were measured.
    size_t check(const std::string& name) {
        game.step(40);  // fades and moves have ended
        std::filesystem::create_directories(std::string(SHARDMINE_BINARY_DIR) + "/screens");
        EXPECT_TRUE(game.host().captureFrame(std::string(SHARDMINE_BINARY_DIR) +
                                             "/screens/legible_" + GetParam().name + "_" + name +
                                             ".png"));
        std::vector<Measured> texts = measureTexts(game.host());
        for (const Measured& m : texts) {
            smallest = std::min(smallest, m.digitPx);
            EXPECT_GE(m.digitPx, MIN_DIGIT_PX) << name << ": \"" << m.text << "\"";
        }
        return texts.size();
    }

    testsupport::TempFolder saves;
    e2e::GameSession game{{.saveFolder = saves.path() / "saves", .window = GetParam().window}};
    float smallest = 1e9f;
    e2e::Pupil pupil{game};
};

#define TAP(what) ASSERT_TRUE(pupil.tap(what)) << pupil.lastError

TEST_P(LegibilityTest, EveryTextOfTheMainScreensIsReadable) {
    ASSERT_EQ(Settings::resId, GetParam().set);
    EXPECT_GT(check("entry"), 0u);
    TAP("Add Player");
    pupil.type("Ann");
    EXPECT_GT(check("new_player"), 0u);
    TAP("Add Player");
    EXPECT_GT(check("topics"), 12u);
    TAP("Reading Numbers");  // the longest values a crystal shows
    auto& levels =
        *dynamic_cast<SelectLevel*>(UiScreensController::instance()->getView("select_level"));
    EXPECT_GT(check("levels"), 0u);
    ASSERT_FALSE(levels.levelButtons().empty());
    TAP(*levels.levelButtons().back());
    if (levels.playButton().visible()) {
        TAP(levels.playButton());
    }
    TAP("easy");
    TAP("Play");
    EXPECT_GT(check("missions"), 0u);
    auto& missions =
        *dynamic_cast<SelectMission*>(UiScreensController::instance()->getView("select_mission"));
    TAP(missions.tiles()[0]->button());
    ASSERT_TRUE(pupil.waitForMissionStart());
    game.step(30);
    // The question and every crystal's value.
    EXPECT_GT(check("mission"), 10u);
    // The longest question of the topic, asked on purpose: 7,777,777 has the most characters
    // in words of any number up to 9,999,999. The question asked before is asked again after.
    GameModel& rules = GameModel::model();
    const ValueData asked = rules.question();
    ValueData longest;
    longest.v1 = 7777777;
    rules.newQuestion({&longest});
    ASSERT_EQ(rules.question().display, numberInWords(7777777));
    EXPECT_GT(check("longest_question"), 10u);
    ValueData again;
    again.v1 = asked.v1;
    rules.newQuestion({&again});
    ASSERT_EQ(rules.question().display, asked.display);
    ASSERT_TRUE(pupil.playToWin());
    game.step(120);
    GameEnd* end = pupil.top<GameEnd>();
    ASSERT_NE(end, nullptr);
    EXPECT_GT(check("mission_end"), 0u);
    TAP(end->highScoresButton());
    EXPECT_GT(check("high_scores"), 0u);
    RecordProperty("smallest_digit_px", std::to_string(smallest));
}

// The desktop's smallest window (its height takes the middle picture set; the small set is
// only ever chosen for windows below the desktop's minimum).
INSTANTIATE_TEST_SUITE_P(Windows, LegibilityTest,
                         ::testing::Values(WindowCase{"Smallest", {640, 480}, "sd"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
