// The whole game by keys alone, on the real data folder: from the entry screen to a won
// mission, and the keyboard's aim and throw against the sweep that builds the questions.
#include <gtest/gtest.h>

#include "src/game/AnswerAim.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numbers>

#include "Main.h"
#include "controller/AppController.h"
#include "controller/KeyboardController.h"
#include "controller/UiScreensController.h"
#include "engine/controls/Button.h"
#include "engine/controls/FocusManager.h"
#include "engine/controls/PopUpManager.h"
#include "engine/controls/TextInput.h"
#include "engine/display/Juggler.h"
#include "engine/platform/FileRecordStore.h"
#include "engine/platform/MemoryRecordStore.h"
#include "engine/platform/Random.h"
#include "engine/platform/RecordStoreTestSupport.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "game/Crystals.h"
#include "game/Game.h"
#include "game/KeyboardAim.h"
#include "general/Settings.h"
#include "general/Translator.h"
#include "model/AppModel.h"
#include "model/Assets.h"
#include "model/GameModel.h"
#include "model/HighScoresModel.h"
#include "model/PlayerModel.h"
#include "model/ScreensModel.h"
#include "model/UserSettingsModel.h"
#include "src/game/PlayPupil.h"
#include "views/dialogs/SettingsDlg.h"
#include "views/ui/SelectLevel.h"
#include "views/ui/SelectMission.h"
#include "views/ui/SelectSubGameA.h"
#include "views/ui/components/MissionButton.h"

namespace {

std::string labelOf(eng::DisplayObject* node) {
    if (auto* b = dynamic_cast<eng::Button*>(node)) {
        return b->label();
    }
    return dynamic_cast<eng::TextInput*>(node) ? "<input>" : "?";
}

class KeyboardPlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::string(SHARDMINE_ASSETS_DIR) + "/images/game_ld.png")) {
            GTEST_SKIP() << "the data folder has not been built";
        }
        eng::seedUniform(5);
        eng::StartParameters parameters;
        parameters.set("istest", "1");
        std::unique_ptr<eng::RecordStore> store;
        if (std::optional<std::string> progress = storedProgress()) {
            // The player's records on disk before the program starts, as a pupil's last run
            // left them.
            std::filesystem::create_directories(saves.path());
            std::ofstream(saves.path() / "game_progress.json") << *progress;
            store = std::make_unique<eng::FileRecordStore>(saves.path());
        }
        host = std::make_unique<eng::HeadlessHost>(eng::HeadlessHost::Config{Settings::stageSize,
                                                                             SHARDMINE_ASSETS_DIR,
                                                                             std::move(store),
                                                                             parameters,
                                                                             {"en"},
                                                                             {850, 640},
                                                                             false});
        main = std::make_unique<Main>(*host, SHARDMINE_ASSETS_DIR);
        ASSERT_TRUE(host->stepUntil([&] { return main->root() && main->root()->started(); }, 3000));
        host->step(5);
    }
    void TearDown() override {
        main.reset();
        host.reset();
    }

    // The "game_progress" record to start with (none: an empty store in memory).
    virtual std::optional<std::string> storedProgress() { return std::nullopt; }

    eng::KeyboardNavigator& nav() { return main->keyboard().navigator(); }
    void key(eng::Key k, eng::KeyMods m = {}) {
        host->deliverKey(k, m);
        host->step(1);
    }
    std::vector<std::string> labels() {
        std::vector<std::string> out;
        for (auto* n : nav().focusables()) {
            out.push_back(labelOf(n));
        }
        return out;
    }
    // Tabs to the control with this label, as a pupil watching the ring would; false when
    // a whole round found none.
    bool tabTo(const std::string& label) {
        for (size_t i = 0; i <= nav().focusables().size(); ++i) {
            if (nav().ringShown() && labelOf(nav().focused()) == label) {
                return true;
            }
            key(eng::Key::Tab);
        }
        return false;
    }
    // The same by the control itself, for icons without a label.
    bool tabTo(const eng::DisplayObject& control) {
        for (size_t i = 0; i <= nav().focusables().size(); ++i) {
            if (nav().ringShown() && nav().focused() == &control) {
                return true;
            }
            key(eng::Key::Tab);
        }
        return false;
    }
    bool press(const eng::DisplayObject& control) {
        if (!tabTo(control)) {
            return false;
        }
        key(eng::Key::Enter);
        host->step(30);
        return true;
    }
    // A touch at the control's centre, as a pupil's finger.
    bool tap(const eng::DisplayObject* control) {
        if (control == nullptr) {
            return false;
        }
        eng::Stage& stage = host->stage();
        eng::Rect b = control->getBounds(&stage);
        const eng::Rect& vp = stage.viewport();
        eng::Point px{vp.x + (b.x + b.width / 2) * vp.width / stage.stageWidth(),
                      vp.y + (b.y + b.height / 2) * vp.height / stage.stageHeight()};
        host->deliverTouch(0, eng::TouchPhase::Began, px);
        host->step(1);
        host->deliverTouch(0, eng::TouchPhase::Ended, px);
        host->step(30);
        return true;
    }
    bool tap(const std::string& label) {
        for (eng::DisplayObject* n : nav().focusables()) {
            if (labelOf(n) == label) {
                return tap(n);
            }
        }
        return false;
    }
    template <class V>
    V& view(const std::string& id) {
        return *dynamic_cast<V*>(UiScreensController::instance()->getView(id));
    }
    bool press(const std::string& label) {
        if (!tabTo(label)) {
            return false;
        }
        key(eng::Key::Enter);
        host->step(30);
        return true;
    }

    // The sweep direction (degrees from straight up) whose nearest crystal answers the
    // question, if any.
    static std::optional<double> answerDirection(Game& game) {
        std::optional<playtest::AnswerAim> aim = playtest::findAnswerAim(game);
        return aim ? std::optional<double>(aim->degrees) : std::nullopt;
    }

    testsupport::TempFolder saves;
    std::unique_ptr<eng::HeadlessHost> host;
    std::unique_ptr<Main> main;
};

// Two players on disk; the second has two saved games, the second of them with its objectives
// and difficulty chosen.
class KeyboardLoadPlayerTest : public KeyboardPlayTest {
  protected:
    std::optional<std::string> storedProgress() override {
        return R"({
  "Ann_Lee": {"displayName": "Ann Lee", "subGames": []},
  "Kim": {"displayName": "Kim", "subGames": [
    {"subgameId": 2, "levels": null, "scores": [], "stars": []},
    {"subgameId": 7, "levels": [2], "scores": [], "stars": [], "difficulty": 1}
  ]}
})";
    }
};

}  // namespace

TEST_F(KeyboardPlayTest, TabAndArrowsMoveAVisibleFocusOnTheEntryScreenAndEnterPresses) {
    EXPECT_FALSE(nav().ringShown());
    key(eng::Key::Tab);  // the first key only shows the focus
    ASSERT_TRUE(nav().ringShown());
    std::vector<eng::DisplayObject*> list = nav().focusables();
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(nav().focused(), list.front());
    // The ring surrounds the focused button and lies above everything.
    eng::Rect ring = nav().ringBounds(), button = list.front()->getBounds(&host->stage());
    EXPECT_LT(ring.x, button.x);
    EXPECT_GT(ring.x + ring.width, button.x + button.width);
    EXPECT_EQ(host->stage().getChildAt(host->stage().numChildren() - 1)->name(), "keyboard_focus");
    key(eng::Key::Tab, {.shift = true});
    EXPECT_EQ(nav().focused(), list.back());  // backwards wraps round
    key(eng::Key::Tab);
    EXPECT_EQ(nav().focused(), list.front());
    ASSERT_TRUE(tabTo("Add Player"));
    eng::DisplayObject* add = nav().focused();
    key(eng::Key::Down);  // to a control below, and back up
    EXPECT_GT(nav().focused()->getBounds(&host->stage()).y, add->getBounds(&host->stage()).y);
    key(eng::Key::Up);
    EXPECT_EQ(nav().focused(), add);

    key(eng::Key::Enter);
    host->step(5);
    // The new-player screen: the name field has the focus (and the ring, as the first control
    // of the screen), typing and Enter add the player.
    EXPECT_NE(eng::FocusManager::instance().focus(), nullptr);
    ASSERT_TRUE(tabTo("<input>"));
    host->deliverText("Kim");
    key(eng::Key::Space);  // a space in the name field never presses a button
    key(eng::Key::Enter);
    host->step(30);
    EXPECT_TRUE(PlayerModel::model().hasUsers());
    EXPECT_EQ(AppModel::model().appStatus(), AppModel::SUB_GAME_MENU);

    // A touch hides the ring.
    key(eng::Key::Tab);
    EXPECT_TRUE(nav().ringShown());
    host->deliverTouch(0, eng::TouchPhase::Began, {1, 1});
    host->deliverTouch(0, eng::TouchPhase::Ended, {1, 1});
    EXPECT_FALSE(nav().ringShown());
}

TEST_F(KeyboardPlayTest, FromTheEntryScreenToAWonMissionByKeysAlone) {
    auto shown = [&] {
        std::string all;
        for (const std::string& l : labels()) {
            all += "[" + l + "]";
        }
        return all;
    };
    ASSERT_TRUE(press("Add Player")) << shown();
    ASSERT_TRUE(tabTo("<input>"));
    host->deliverText("Kim");
    key(eng::Key::Enter);
    host->step(30);
    ASSERT_EQ(AppModel::model().appStatus(), AppModel::SUB_GAME_MENU);
    ASSERT_TRUE(press(" Multiplication ")) << shown();
    ASSERT_TRUE(press(" 2. 2 times table (Y2) ")) << shown();
    ASSERT_TRUE(press("Year 3")) << shown();
    auto& levels = view<SelectLevel>(ScreensModel::SELECT_LEVEL);
    ASSERT_TRUE(press(levels.playButton())) << shown();
    ASSERT_TRUE(press("medium")) << shown();
    ASSERT_TRUE(press("Play")) << shown();  // the settings' start form
    auto& missions = view<SelectMission>(ScreensModel::SELECT_MISSION);
    ASSERT_FALSE(missions.tiles().empty());
    ASSERT_TRUE(press(missions.tiles()[0]->button())) << shown();
    EXPECT_EQ(AppModel::model().appStatus(), AppModel::GAME);
    EXPECT_EQ(PlayerModel::model().getDifficutly(), 2);
    ASSERT_TRUE(
        host->stepUntil([] { return GameModel::model().status() == GameModel::START; }, 600));
    EXPECT_TRUE(KeyboardController::inMission());

    // Escape pauses into the settings with the focus on "close": Enter goes back to the game
    // and leaves the sound as it was.
    const bool sfx = SettingsDlg::instance().sfxSwitch().isSelected();
    key(eng::Key::Escape);
    EXPECT_EQ(GameModel::model().status(), GameModel::PAUSE);
    ASSERT_TRUE(nav().ringShown());
    EXPECT_EQ(nav().focused(), &SettingsDlg::instance().closeButton());
    key(eng::Key::Enter);
    host->step(2);
    EXPECT_EQ(GameModel::model().status(), GameModel::CONTINUE);
    EXPECT_EQ(SettingsDlg::instance().sfxSwitch().isSelected(), sfx);
    EXPECT_TRUE(KeyboardController::inMission());

    // And won by keys: the arrow turned step by step to a direction whose nearest crystal
    // answers the question, then Space.
    Game& game = *Game::game();
    GameModel& rules = GameModel::model();
    playtest::PlayPupil pupil(*host, game);
    int throws = 0, aimed = 0;
    while (pupil.waitForQuestion() && throws < 120) {
        std::optional<double> degrees = answerDirection(game);
        key(eng::Key::Up);  // straight up, and the keys are the game's (no ring)
        if (degrees) {
            for (int guard = 0; guard < 200; ++guard) {
                double now = KeyboardAim::angleOf(game.aimPoint());
                if (std::abs(now - *degrees) < KeyboardAim::STEP_DEGREES / 2) {
                    break;
                }
                key(now < *degrees ? eng::Key::Right : eng::Key::Left);
            }
            ++aimed;
        }
        key(eng::Key::Space);
        ASSERT_TRUE(game.shooting()) << "throw " << throws;
        ++throws;
    }
    EXPECT_EQ(rules.status(), GameModel::COMPLETE);
    EXPECT_GT(aimed, 0);
}

TEST_F(KeyboardLoadPlayerTest, LoadsAPlayerAndASavedGameAndStartsAMissionByKeysAlone) {
    ASSERT_TRUE(press("Load Player"));
    ASSERT_EQ(ScreensModel::model().currentScreen(), ScreensModel::SELECT_USER);
    // The players' column: the ring starts on the first, Down goes to the next.
    key(eng::Key::Tab);
    ASSERT_EQ(labelOf(nav().focused()), "Ann Lee");
    key(eng::Key::Down);
    ASSERT_EQ(labelOf(nav().focused()), "Kim");
    key(eng::Key::Enter);
    host->step(30);
    EXPECT_EQ(PlayerModel::model().userName(), "Kim");
    ASSERT_EQ(ScreensModel::model().currentScreen(), ScreensModel::SELECT_SUB_GAME_A);

    // The saved games: the second row chosen by arrows, then "Load Game".
    auto& saved = view<SelectSubGameA>(ScreensModel::SELECT_SUB_GAME_A);
    ASSERT_EQ(saved.listedRows(), 2);
    ASSERT_TRUE(tabTo(*saved.rows()[0]));
    key(eng::Key::Down);
    ASSERT_EQ(nav().focused(), saved.rows()[1]);
    key(eng::Key::Enter);
    host->step(5);
    EXPECT_TRUE(saved.rows()[1]->isSelected());
    EXPECT_FALSE(saved.rows()[0]->isSelected());
    ASSERT_TRUE(press("Load Game"));
    EXPECT_EQ(PlayerModel::model().currentSubGame(), 1);
    EXPECT_EQ(PlayerModel::model().subGameTypeId(), 7);
    // Objectives and difficulty are known: straight to the missions.
    ASSERT_EQ(ScreensModel::model().currentScreen(), ScreensModel::SELECT_MISSION);

    // Escape on nothing open does nothing; mission 1 by Tab and Enter.
    key(eng::Key::Escape);
    EXPECT_EQ(ScreensModel::model().currentScreen(), ScreensModel::SELECT_MISSION);
    auto& missions = view<SelectMission>(ScreensModel::SELECT_MISSION);
    ASSERT_FALSE(missions.tiles().empty());
    ASSERT_TRUE(press(missions.tiles()[0]->button()));
    EXPECT_EQ(AppModel::model().appStatus(), AppModel::GAME);
    ASSERT_TRUE(
        host->stepUntil([] { return GameModel::model().status() == GameModel::START; }, 600));
    EXPECT_TRUE(KeyboardController::inMission());
    EXPECT_EQ(PlayerModel::model().getDifficutly(), 1);
}

// With a maker's site the loading banner offers "More Games"; a pupil who came by touches and
// pressed Tab while it showed had the ring left on it once it hid: drawn around nothing in the
// middle of the crystals, and Space "pressed" it instead of throwing.
TEST_F(KeyboardPlayTest, AMissionReachedByTouchesKeepsNoRingOnAHiddenControlAndSpaceThrows) {
    const std::string makerHost = Settings::makerHost();
    Settings::setMakerHost("example.org");
    struct Restore {
        std::string host;
        ~Restore() { Settings::setMakerHost(host); }
    } restore{makerHost};

    ASSERT_TRUE(tap("Add Player"));
    host->step(30);
    tap("<input>");  // the field may already have the focus
    host->deliverText("Kim");
    host->step(2);
    ASSERT_TRUE(tap("Add Player"));
    ASSERT_TRUE(tap(" Multiplication "));
    ASSERT_TRUE(tap(" 2. 2 times table (Y2) "));
    ASSERT_TRUE(tap("Year 3"));
    ASSERT_TRUE(tap(&view<SelectLevel>(ScreensModel::SELECT_LEVEL).playButton()));
    ASSERT_TRUE(tap("medium"));
    ASSERT_TRUE(tap("Play"));
    auto& missions = view<SelectMission>(ScreensModel::SELECT_MISSION);
    ASSERT_FALSE(missions.tiles().empty());
    ASSERT_TRUE(tap(&missions.tiles()[0]->button()));
    ASSERT_EQ(AppModel::model().appStatus(), AppModel::GAME);

    // The banner's button takes the ring while the mission is prepared.
    key(eng::Key::Tab);
    ASSERT_TRUE(nav().ringShown());
    ASSERT_EQ(labelOf(nav().focused()), "More Games");

    ASSERT_TRUE(
        host->stepUntil([] { return GameModel::model().status() == GameModel::START; }, 600));
    host->step(1);
    ASSERT_TRUE(KeyboardController::inMission());
    // No ring is drawn, on the banner's hidden button or anywhere else the game is played.
    EXPECT_FALSE(nav().ringShown());
    eng::DisplayObject* ring = host->stage().getChildByName("keyboard_focus");
    EXPECT_TRUE(ring == nullptr || !ring->visible());

    Game& game = *Game::game();
    playtest::PlayPupil pupil(*host, game);
    ASSERT_TRUE(pupil.waitForQuestion());
    EXPECT_FALSE(nav().ringShown());
    key(eng::Key::Space);  // straight away, no arrow first (an arrow clears any ring)
    EXPECT_TRUE(game.shooting()) << "the pickaxe stayed";
}
