#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Main.h"
#include "ProgramRun.h"
#include "controller/AppController.h"
#include "controller/DialogController.h"
#include "engine/controls/Button.h"
#include "engine/controls/PopUpManager.h"
#include "engine/controls/Theme.h"
#include "engine/display/Juggler.h"
#include "engine/display/Stage.h"
#include "engine/platform/FileRecordStore.h"
#include "engine/platform/RecordStoreTestSupport.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "general/Settings.h"
#include "general/Translator.h"
#include "model/AppModel.h"
#include "model/Assets.h"
#include "model/GameModel.h"
#include "model/HighScoresModel.h"
#include "model/MissionsModel.h"
#include "model/PlayerModel.h"
#include "model/UserSettingsModel.h"
#include "views/AppView.h"
#include "views/dialogs/HelpDlg.h"
#include "views/dialogs/HighScores.h"
#include "views/dialogs/SettingsDlg.h"
#include "views/theme/Korvane.h"

namespace dialogtest {

// A game layer that only records what the root controller and the status tell it.
struct RecordingGameLayer : eng::DisplayObjectContainer, AppLayer, IModelListener {
    RecordingGameLayer() { setName("game"); }
    ~RecordingGameLayer() override { AppModel::model().unsuscribe(this); }
    void init() override { AppModel::model().suscribe(this); }
    bool active() const override { return isActive; }
    void setActive(bool a) override { isActive = a; }
    void beforeChangeEvent(BaseModel*, const std::string&) override {}
    void afterChangeEvent(BaseModel*, const std::string& key) override {
        if (key == "status")
            statuses.push_back(AppModel::model().appStatus());
    }
    bool isActive = false;
    std::vector<int32_t> statuses;  // every announcement, forced ones included
};

// The whole program on the headless host with the real data folder, with the dialogs layer
// (and a recording game layer), the theme and the pop-ups' root in place; a player "Amy" with
// a saved game of a topic.
class DialogTest : public ::testing::Test {
  protected:
    void TearDown() override { stop(); }

    // Starts the program in a fresh run; records live in `folder` (kept across restarts) when
    // given.
    void start(eng::WindowSize window = {480, 320}, const std::filesystem::path* folder = nullptr) {
        std::unique_ptr<eng::RecordStore> records;
        if (folder)
            records = std::make_unique<eng::FileRecordStore>(*folder);
        host = std::make_unique<eng::HeadlessHost>(eng::HeadlessHost::Config{Settings::stageSize,
                                                                             SHARDMINE_ASSETS_DIR,
                                                                             std::move(records),
                                                                             {},
                                                                             {"en"},
                                                                             window,
                                                                             false});
        auto run = std::make_unique<ProgramRun>(host->records());
        AppModel& app = AppModel::model();
        game = app.setLayer(AppModel::Layer::Game, std::make_unique<RecordingGameLayer>());
        dialogs = app.setLayer(AppModel::Layer::Dialogs, std::make_unique<DialogController>());
        main = std::make_unique<Main>(*host, std::move(run), SHARDMINE_ASSETS_DIR);
        ASSERT_TRUE(host->stepUntil([&] { return main->root() && main->root()->started(); }, 3000));
        AppView* view = main->root()->view();
        if (!eng::PopUpManager::instance().root())
            eng::PopUpManager::instance().setRoot(view->hold());
        if (!eng::Theme::current())
            Korvane::install(ThemeAssets::fromCatalogue(), *main->root());
    }

    void stop() {
        main.reset();  // and with it the run
        host.reset();
        game = nullptr;
        dialogs = nullptr;
    }

    // Amy plays a saved game of the topic at a difficulty; the rules model holds the topic and
    // its missions.
    void playTopic(int32_t topicId = 2, int32_t difficulty = 1, const std::string& player = "Amy") {
        PlayerModel& players = PlayerModel::model();
        if (!players.loadUserData(player)) {
            ASSERT_TRUE(players.newUserData(player));
        }
        int32_t index = players.addSubGame(topicId);
        players.setSubgame(index);
        players.setLevels({1, 2});
        players.setDifficulty(difficulty);
        GameModel::model().setSubGame(AppModel::model().getSubgameById(topicId));
        MissionsModel::model().refreshMissionsData();
        ASSERT_GT(MissionsModel::model().getMissionCount(), 0);
    }

    // A mission that ends: running, then won with a score or lost.
    void endMission(int32_t mission, int32_t status, double score = 0) {
        GameModel& g = GameModel::model();
        g.setMissionId(mission);
        AppModel::model().setAppStatus(AppModel::GAME);
        g.setStatus(GameModel::PREPARE);
        g.startGame(PlayerModel::model().getDifficutly());
        g.setStatus(GameModel::START);
        g.setScore(score);
        g.setStatus(status);
    }

    // A tap on a control (in the middle, or at a fraction of its width), through the stage as a
    // pupil's finger would.
    void tap(const eng::DisplayObject& control, float fx = 0.5f) {
        eng::Rect r = control.getBounds(nullptr);
        tapAt({r.x + r.width * fx, r.y + r.height / 2});
    }
    void tapAt(eng::Point stagePoint) {
        eng::Point px = host->stage().viewportMatrix().transform(stagePoint);
        host->deliverTouch(1, eng::TouchPhase::Began, px);
        host->deliverTouch(1, eng::TouchPhase::Ended, px);
    }

    // Writes the frame as shown now; the path is printed so it can be looked at.
    void screenshot(const std::string& name) {
        host->step(1);
        std::filesystem::path dir = std::filesystem::path(SHARDMINE_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(dir);
        std::string path = (dir / (name + ".png")).string();
        ASSERT_TRUE(host->captureFrame(path));
        std::cout << "screenshot: " << path << "\n";
    }

    std::unique_ptr<eng::HeadlessHost> host;
    std::unique_ptr<Main> main;
    RecordingGameLayer* game = nullptr;
    DialogController* dialogs = nullptr;
};

}  // namespace dialogtest
