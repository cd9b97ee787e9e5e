// Every screen and dialog laid out at the window shapes pupils use (4:3 at 640 x 480 and the
// desktop's 850 x 640, a wide 16:9 at 1334 x 750, and the small 3:2 set at 480 x 320): no text or
// control lies on another one or on the scenery, a control's text stays inside it, and everything
// lies in the part of the stage the window shows. The screens are filled with what makes them
// hardest: every topic's objectives, the longest player names, the longest saved-game rows, a full
// high-score table of the longest objectives lists. Rows of one list share one text size. The
// screens go to build/.../screens/layout_<window>_<screen>.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "art/SceneProps.h"
#include "controller/MenuDialogs.h"
#include "controller/UiScreensController.h"
#include "engine/controls/PopUpManager.h"
#include "engine/display/Stage.h"
#include "engine/platform/Random.h"
#include "engine/platform/RecordStoreTestSupport.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "model/AppModel.h"
#include "model/GameModel.h"
#include "model/HighScoresModel.h"
#include "model/PlayerModel.h"
#include "subgameslogic/Level.h"
#include "subgameslogic/SubGame.h"
#include "support/GameSession.h"
#include "support/LayoutMeter.h"
#include "support/Pupil.h"
#include "views/dialogs/GameEnd.h"
#include "views/ui/NewUser.h"
#include "views/ui/SelectLevel.h"
#include "views/ui/SelectMission.h"
#include "views/ui/SelectSubGameA.h"
#include "views/ui/SelectSubGameB.h"
#include "views/ui/SelectUser.h"
#include "views/ui/components/MissionButton.h"

namespace {

// Names as long as a pupil may type, of wide letters.
const std::vector<std::string> NAMES{
    "Maximilian Wolfgang Montgomery", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
    "Anne-Marie Wilhelmina Worthing", "Mohammed Abdulrahman Al-Mansur",
    "Bartholomew Quentin Whitmore",   "Ann"};

struct WindowCase {
    const char* name;
    eng::WindowSize window;
};

class ScreenLayoutTest : public ::testing::TestWithParam<WindowCase> {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::string(SHARDMINE_ASSETS_DIR) + "/images/game_ld.png")) {
            GTEST_SKIP() << "the data folder has not been built";
        }
        eng::seedUniform(11);
        ASSERT_TRUE(game.start());
        ASSERT_TRUE(game.started());
        std::filesystem::create_directories(std::string(SHARDMINE_BINARY_DIR) + "/screens");
    }

    // The topic with the most objectives, and its objectives' ids.
    static std::pair<SubGame*, std::vector<int32_t>> mostObjectives() {
        SubGame* best = nullptr;
        for (const AppModel::Entry& e : AppModel::model().subGames()) {
            if (!best || e.subGame->levels().size() > best->levels().size()) {
                best = e.subGame.get();
            }
        }
        std::vector<int32_t> ids;
        for (const auto& level : best->levels()) {
            ids.push_back(level->id());
        }
        return {best, ids};
    }

    // The lanterns, gem clusters and cart drawn into the menus' background.
    static void addMenuProps(e2e::LayoutMeter& meter) {
        namespace props = assetc::props;
        const float x0 = float(props::MENU_STAGE_X);
        for (const props::Lantern& l : props::MENU_LANTERNS) {
            meter.addScenery("lantern", {float(l.left()) - x0, float(l.top()), float(l.width()),
                                         float(l.height())});
        }
        for (const props::Cluster& c : props::MENU_CLUSTERS) {
            const float r = float(c.reach());
            meter.addScenery("gem cluster", {float(c.x) - x0 - r, float(c.y) - r, 2 * r, 2 * r});
        }
        const props::Cart& cart = props::MENU_CART;
        meter.addScenery("mine cart", {float(cart.left()) - x0, float(cart.top()),
                                       float(cart.width()), float(cart.height())});
    }

    // Checks what is on top (the top pop-up, or the whole stage) and writes the picture.
    void check(const std::string& screen, bool picture = true) {
        game.step(40);  // fades and moves have ended
        eng::Stage& stage = game.host().stage();
        eng::PopUpManager& popUps = eng::PopUpManager::instance();
        const eng::DisplayObject* root = &stage;
        if (popUps.hasModalPopUp() && popUps.topPopUp()) {
            root = popUps.topPopUp();
        }
        e2e::LayoutMeter meter(stage, *root);
        if (AppModel::model().appStatus() != AppModel::GAME) {
            addMenuProps(meter);
        }
        for (const std::string& fault : meter.faults()) {
            ADD_FAILURE() << GetParam().name << ", " << screen << ": " << fault;
        }
        checkTouchAreas(screen, *root);
        ++checked;
        if (picture) {
            game.host().captureFrame(std::string(SHARDMINE_BINARY_DIR) + "/screens/layout_" +
                                     GetParam().name + "_" + screen + ".png");
        }
    }

    // Every control a finger can reach has a touch area of 24 x 24 window pixels or more (the
    // smallest target size of WCAG 2.5.8), from 640 x 480 up.
    void checkTouchAreas(const std::string& screen, const eng::DisplayObject& root) {
        if (GetParam().window.height < 480) {
            return;
        }
        eng::Stage& stage = game.host().stage();
        const float pxPerUnit = float(stage.viewport().height) / stage.stageHeight();
        for (eng::Control* control : pupil.shown<eng::Control>()) {
            auto* button = dynamic_cast<eng::Button*>(control);
            if (!button || !button->isEnabled()) {
                continue;
            }
            bool reachable = false, touchable = true;
            for (const eng::DisplayObject* n = control; n != nullptr; n = n->parent()) {
                touchable = touchable && n->touchable() && n->visible();
                reachable = reachable || n == &root;
            }
            if (!touchable || !reachable) {
                continue;
            }
            const eng::Rect r = control->getBounds(&stage);
            const float scaleY =
                control->controlHeight() > 0 ? r.height / control->controlHeight() : 1.0f;
            const float w = r.width * pxPerUnit;
            const float h = (r.height + 2 * control->touchReach() * scaleY) * pxPerUnit;
            EXPECT_TRUE(w >= 23.9f && h >= 23.9f)
                << GetParam().name << ", " << screen << ": \"" << button->label()
                << "\" takes touches on " << w << " x " << h << " px";
        }
    }

    // Rows of one list show their texts at one size.
    void expectOneSize(const std::string& screen, const std::vector<eng::Button*>& rows) {
        eng::Stage& stage = game.host().stage();
        e2e::LayoutMeter meter(stage, stage);
        std::map<const eng::DisplayObject*, float> sizes;
        for (const auto& box : meter.boxes()) {
            if (box.kind == e2e::LayoutMeter::Kind::Text && box.owner) {
                sizes[box.owner] = box.size;
            }
        }
        float low = 1e9f, high = 0;
        std::string lowText;
        for (eng::Button* row : rows) {
            if (!row->visible() || !sizes.count(row)) {
                continue;
            }
            if (sizes[row] < low) {
                lowText = row->label();
            }
            low = std::min(low, sizes[row]);
            high = std::max(high, sizes[row]);
        }
        EXPECT_GE(low, high * 0.99f)
            << GetParam().name << ", " << screen << ": \"" << lowText << "\" at " << low
            << " units where its neighbours have " << high;
    }

    testsupport::TempFolder saves;
    e2e::GameSession game{{.saveFolder = saves.path() / "saves", .window = GetParam().window}};
    e2e::Pupil pupil{game};
    int checked = 0;
};

#define TAP(what) ASSERT_TRUE(pupil.tap(what)) << pupil.lastError

TEST_P(ScreenLayoutTest, NothingOverlapsOrLeavesTheStageOnAnyScreen) {
    UiScreensController& screens = *UiScreensController::instance();
    PlayerModel& players = PlayerModel::model();
    check("entry");
    screens.newUser();
    game.step(5);
    pupil.type(NAMES[0]);
    check("new_player");

    // Players with the longest names; the first has five saved games of the longest rows.
    auto [widest, allLevels] = mostObjectives();
    std::vector<std::string> keys;
    for (const std::string& name : NAMES) {
        ASSERT_TRUE(players.newUserData(name)) << name;
        keys.push_back(players.userName());
    }
    ASSERT_TRUE(players.loadUserData(keys.front()));
    std::vector<SubGame*> longestNamed;
    for (const AppModel::Entry& e : AppModel::model().subGames()) {
        longestNamed.push_back(e.subGame.get());
    }
    std::sort(longestNamed.begin(), longestNamed.end(), [](SubGame* a, SubGame* b) {
        return a->name().size() + a->levels().size() * 4 >
               b->name().size() + b->levels().size() * 4;
    });
    for (int k = 0; k < SelectSubGameA::MAX_GAMES; ++k) {
        SubGame* topic = longestNamed[size_t(k)];
        players.setSubgame(players.addSubGame(topic->id()));
        if (k > 0) {  // one row without chosen objectives
            std::vector<int32_t> ids;
            for (const auto& level : topic->levels()) {
                ids.push_back(level->id());
            }
            players.setLevels(ids);
        }
    }
    screens.loadUser();
    check("players");
    auto* users = pupil.top<SelectUser>();
    ASSERT_NE(users, nullptr);
    expectOneSize("players", {users->playerButtons().begin(), users->playerButtons().end()});

    screens.selectSubGame();
    auto* saved = pupil.top<SelectSubGameA>();
    ASSERT_NE(saved, nullptr);
    check("saved_games");
    expectOneSize("saved_games", {saved->rows().begin(), saved->rows().end()});
    // Choosing a row moves no row: the list stays where the finger was.
    std::vector<eng::Rect> before;
    for (eng::Button* row : saved->rows()) {
        before.push_back(row->getBounds(&game.host().stage()));
    }
    TAP(*saved->rows().front());
    check("saved_game_chosen");
    for (size_t i = 0; i < saved->rows().size(); ++i) {
        const eng::Rect after = saved->rows()[i]->getBounds(&game.host().stage());
        EXPECT_EQ(after.x, before[i].x) << i;
        EXPECT_EQ(after.y, before[i].y) << i;
    }

    // A full high-score table of the topic with the most objectives, every one chosen.
    for (size_t k = 0; k < HighScoresModel::MAX_ROWS; ++k) {
        HighScoresModel::model().addScore(keys[k % keys.size()], NAMES[k % NAMES.size()],
                                          widest->id(), 0, 1, allLevels, 9999999.0 - double(k));
    }

    // Every topic from a fresh saved game of the last player.
    ASSERT_TRUE(players.loadUserData(keys.back()));
    screens.newSubGame();
    check("topics");
    auto* topics = pupil.top<SelectSubGameB>();
    ASSERT_NE(topics, nullptr);
    expectOneSize("topics", {topics->shownButtons().begin(), topics->shownButtons().end()});
    bool firstMissions = true;
    for (const AppModel::Entry& e : AppModel::model().subGames()) {
        SubGame& topic = *e.subGame;
        const std::string name = "topic" + std::to_string(topic.id());
        players.setSubgame(players.addSubGame(topic.id()));
        screens.selectLevel();
        screens.refresh();  // the same screen again, for another topic
        auto* levels = pupil.top<SelectLevel>();
        ASSERT_NE(levels, nullptr) << topic.name();
        const int tabs = levels->tabBar() && levels->tabBar()->parent() == levels
                             ? std::max(int(levels->tabBar()->tabs().size()), 1)
                             : 1;
        for (int tab = 1; tab <= tabs; ++tab) {
            if (tabs > 1) {
                levels->tabBar()->setSelectedIndex(tab - 1);
            }
            if (topic.multiselectLevels()) {
                // Every objective of the tab chosen, so that the play button shows.
                for (DataButton* b : levels->levelButtons()) {
                    if (b->parent() && b->parent()->visible()) {
                        b->setSelected(true);
                    }
                }
            }
            check(name + "_levels" + (tabs > 1 ? "_tab" + std::to_string(tab) : ""));
            std::vector<eng::Button*> shown;
            for (DataButton* b : levels->levelButtons()) {
                if (b->parent() && b->parent()->visible()) {
                    shown.push_back(b);
                }
            }
            expectOneSize(topic.name() + "'s objectives", shown);
        }
        // On to the missions of the topic with the most objectives, every one chosen.
        if (&topic == widest) {
            screens.selectLevel(allLevels);
            check("difficulty");
            screens.selectDifficulty(1);
            check("missions_settings");  // the settings open at a saved game's first visit
            if (MenuDialogs* dialogs = MenuDialogs::current()) {
                eng::PopUpManager::instance().removeAllPopUps();
                check("missions");
                dialogs->showHelp();
                check("help");
                eng::PopUpManager::instance().removeAllPopUps();
                dialogs->showHighScores(0);
                check("high_scores");
                eng::PopUpManager::instance().removeAllPopUps();
            }
            firstMissions = false;
        }
        players.deleteSubgame(0);
    }
    EXPECT_FALSE(firstMissions);

    // A mission: the game screen, its end won and lost.
    players.setSubgame(players.addSubGame(widest->id()));
    players.setLevels(allLevels);
    players.setDifficulty(1);
    screens.selectMission(0);
    ASSERT_TRUE(pupil.waitForMissionStart());
    game.step(30);
    check("mission");
    ASSERT_TRUE(pupil.playToWin());
    game.step(200);
    GameEnd* end = pupil.top<GameEnd>();
    ASSERT_NE(end, nullptr);
    check("mission_won");
    TAP(end->retryButton());
    ASSERT_TRUE(pupil.waitForMissionStart());
    ASSERT_TRUE(pupil.playToLose());
    game.step(200);
    ASSERT_NE(pupil.top<GameEnd>(), nullptr);
    check("mission_lost");
    EXPECT_GT(checked, 20);
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenLayoutTest,
                         ::testing::Values(WindowCase{"480x320", {480, 320}},
                                           WindowCase{"640x480", {640, 480}},
                                           WindowCase{"850x640", {850, 640}},
                                           WindowCase{"1334x750", {1334, 750}}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             std::replace(n.begin(), n.end(), 'x', '_');
                             return "W" + n;
                         });

}  // namespace
