// Learning from misses through the real screens: the worked line after a wrong hit, its switch,
// the facts record, the review screen, practice and the teacher's report. Screens are written
// as PNGs (build/.../screens/learning_*.png) for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "controller/GameController.h"
#include "controller/UiScreensController.h"
#include "engine/platform/Random.h"
#include "engine/platform/RecordStoreTestSupport.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "game/Game.h"
#include "general/Settings.h"
#include "general/SubGameIds.h"
#include "learning/WorkedLine.h"
#include "model/GameModel.h"
#include "model/PlayerModel.h"
#include "model/ScreensModel.h"
#include "model/UserSettingsModel.h"
#include "support/GameSession.h"
#include "support/Pupil.h"
#include "views/dialogs/SettingsDlg.h"
#include "views/game/GameBG.h"
#include "views/game/WorkedLineView.h"
#include "views/ui/SelectLevel.h"
#include "views/ui/SelectMission.h"
#include "views/ui/UiButtons.h"
#include "views/ui/components/MissionButton.h"

namespace {

struct WindowCase {
    const char* name;
    eng::WindowSize window;
};

class LearningTest : public ::testing::TestWithParam<WindowCase> {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::string(SHARDMINE_ASSETS_DIR) + "/images/game_ld.png")) {
            GTEST_SKIP() << "the data folder has not been built";
        }
        eng::seedUniform(22);
        ASSERT_TRUE(game.start());
        ASSERT_TRUE(game.started());
    }

    template <class V>
    V& screen(const char* id) {
        return *dynamic_cast<V*>(UiScreensController::instance()->getView(id));
    }
    std::string current() const { return ScreensModel::model().currentScreen(); }

    std::string picture(const std::string& name) {
        std::filesystem::create_directories(std::string(SHARDMINE_BINARY_DIR) + "/screens");
        const std::string path = std::string(SHARDMINE_BINARY_DIR) + "/screens/learning_" + name +
                                 "_" + GetParam().name + ".png";
        EXPECT_TRUE(game.host().captureFrame(path));
        return path;
    }

    // A new player with the year-2 times tables, easy, at mission 1 (the banner over).
    void startTimesTables(const std::string& name) {
        ASSERT_TRUE(pupil.tap("Add Player")) << pupil.lastError;
        pupil.type(name);
        ASSERT_TRUE(pupil.tap("Add Player")) << pupil.lastError;
        ASSERT_TRUE(pupil.tap("Multiplication")) << pupil.lastError;
        SelectLevel& levels = screen<SelectLevel>(ScreensModel::SELECT_LEVEL);
        ASSERT_GE(levels.yearButtons().size(), 2u);
        ASSERT_TRUE(pupil.tap(*levels.yearButtons()[1])) << pupil.lastError;
        ASSERT_TRUE(pupil.tap(levels.playButton())) << pupil.lastError;
        ASSERT_TRUE(pupil.tap("easy")) << pupil.lastError;
        ASSERT_TRUE(pupil.tap("Play")) << pupil.lastError;
        playMission(0);
    }
    void playMission(size_t index) {
        SelectMission& missions = screen<SelectMission>(ScreensModel::SELECT_MISSION);
        ASSERT_GT(missions.tiles().size(), index);
        ASSERT_TRUE(pupil.tap(missions.tiles()[index]->button())) << pupil.lastError;
        ASSERT_TRUE(pupil.waitForMissionStart());
    }

    WorkedLineView& workedLine() { return pupil.gameLayer()->workedLine(); }

    // Throws at a crystal that does not answer and steps until the throw has hit.
    bool missOnce() {
        GameModel& rules = GameModel::model();
        bool hit = false;
        Listener listener([&](const std::string& key) { hit = hit || key == "hit"; });
        rules.suscribe(&listener);
        for (int tries = 0; tries < 6 && !hit; ++tries) {
            if (!game.host().stepUntil([&] { return pupil.game()->takesAim(); }, 1200)) {
                break;
            }
            pupil.throwWrong();
            game.host().stepUntil([&] { return hit || pupil.game()->takesAim(); }, 600);
        }
        rules.unsuscribe(&listener);
        return hit && !rules.lastHitRight();
    }

    struct Listener : IModelListener {
        explicit Listener(std::function<void(const std::string&)> f) : on(std::move(f)) {}
        void beforeChangeEvent(BaseModel*, const std::string&) override {}
        void afterChangeEvent(BaseModel*, const std::string& key) override { on(key); }
        std::function<void(const std::string&)> on;
    };

    testsupport::TempFolder saves;
    e2e::GameSession game{{.saveFolder = saves.path() / "saves", .window = GetParam().window}};
    e2e::Pupil pupil{game};
};

#define TAP(what) ASSERT_TRUE(pupil.tap(what)) << pupil.lastError

TEST_P(LearningTest, AMissShowsItsWorkedLineBelowTheQuestionUntilTheBalloonGoes) {
    startTimesTables("Ann");
    ASSERT_TRUE(missOnce());
    GameModel& rules = GameModel::model();
    WorkedLineView& view = workedLine();
    ASSERT_TRUE(view.showing());
    const std::string expected =
        learning::workedLine(SubGameIds::MULTIPLICATION, rules.question(), rules.lastValueHit());
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(view.label().text(), expected);
    // The balloon keeps its own text.
    Game& area = *pupil.game();
    EXPECT_EQ(area.answerBaloon().label()->text(),
              rules.subGame()->getCorrectAnswerText(rules.question()));
    // Just below the question panel, inside the stage.
    const GameBG& bg = *pupil.top<GameBG>();
    const eng::Rect plate = view.plate().getBounds(&game.host().stage());
    const eng::Rect panel = bg.questionPanel().getBounds(&game.host().stage());
    EXPECT_GE(plate.y, panel.y + panel.height - 0.5f);
    EXPECT_LT(plate.y, panel.y + panel.height + 10);
    EXPECT_GE(plate.x, 0);
    EXPECT_LE(plate.x + plate.width, Settings::getWidth());
    game.step(20);
    picture("worked_line");
    // Gone with the balloon, three seconds after the miss.
    game.step(170);
    EXPECT_FALSE(view.showing());
    EXPECT_FALSE(area.answerBaloon().showing());
}

TEST_P(LearningTest, TheSettingsSwitchTurnsTheWorkedLineOffAndTheChoiceIsStored) {
    startTimesTables("Bo");
    EXPECT_TRUE(UserSettingsModel::model().isOn(UserSettingsModel::WORKED_LINES));
    TAP(pupil.top<UiButtons>()->settingsButton());
    ASSERT_TRUE(SettingsDlg::instance().isOpen());
    EXPECT_TRUE(SettingsDlg::instance().workedLinesSwitch().isSelected());
    TAP(SettingsDlg::instance().workedLinesSwitch());
    game.step(5);
    picture("settings");
    TAP(SettingsDlg::instance().closeButton());
    EXPECT_FALSE(UserSettingsModel::model().isOn(UserSettingsModel::WORKED_LINES));
    auto stored = game.record(UserSettingsModel::RECORD);
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)[UserSettingsModel::WORKED_LINES], false);

    ASSERT_TRUE(missOnce());
    EXPECT_FALSE(workedLine().showing());
    EXPECT_TRUE(pupil.game()->answerBaloon().showing());  // the balloon stays as it was
}

INSTANTIATE_TEST_SUITE_P(Windows, LearningTest,
                         ::testing::Values(WindowCase{"ld", {480, 320}},
                                           WindowCase{"hd", {1334, 750}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
