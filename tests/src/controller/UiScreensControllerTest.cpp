#include "controller/UiScreensController.h"

#include <gtest/gtest.h>

#include "model/AppModel.h"
#include "model/GameModel.h"
#include "model/MissionsModel.h"
#include "model/PlayerModel.h"
#include "model/ScreensModel.h"
#include "tests/src/controller/MenuWorld.h"
#include "views/ui/EntryScreen.h"
#include "views/ui/NewUser.h"
#include "views/ui/SelectDifficulty.h"
#include "views/ui/SelectLevel.h"
#include "views/ui/SelectMission.h"
#include "views/ui/SelectSubGameA.h"
#include "views/ui/SelectSubGameB.h"
#include "views/ui/SelectUser.h"
#include "views/ui/components/MissionButton.h"

using menutest::MenuWorld;

namespace {

class ScreenFlowTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(world.start()); }

    EntryScreen& entry() { return world.view<EntryScreen>(ScreensModel::ENTRY_SCREEN); }
    NewUser& newUser() { return world.view<NewUser>(ScreensModel::NEW_USER); }
    SelectUser& selectUser() { return world.view<SelectUser>(ScreensModel::SELECT_USER); }
    SelectSubGameA& savedGames() {
        return world.view<SelectSubGameA>(ScreensModel::SELECT_SUB_GAME_A);
    }
    SelectSubGameB& topics() { return world.view<SelectSubGameB>(ScreensModel::SELECT_SUB_GAME_B); }
    SelectLevel& levels() { return world.view<SelectLevel>(ScreensModel::SELECT_LEVEL); }
    SelectDifficulty& difficulty() {
        return world.view<SelectDifficulty>(ScreensModel::SELECT_DIFFICULTY);
    }
    SelectMission& missions() { return world.view<SelectMission>(ScreensModel::SELECT_MISSION); }

    void tap(const eng::DisplayObject& o) { ASSERT_TRUE(world.tap(o)) << world.lastTapError; }
    // The topic button whose label names the topic.
    DataButton* topicButton(const std::string& name) {
        for (DataButton* b : topics().shownButtons()) {
            if (b->label() == " " + name + " ") {
                return b;
            }
        }
        return nullptr;
    }
    // Entry -> new player -> typed name -> "Add Player".
    void addPlayer(const std::string& name) {
        tap(entry().addButton());
        ASSERT_EQ(world.screen(), ScreensModel::NEW_USER);
        world.type(name);
        tap(newUser().addButton());
    }

    MenuWorld world;
};

TEST_F(ScreenFlowTest, APupilGoesFromTheEntryScreenToAMissionByTouchesAlone) {
    EXPECT_EQ(world.screen(), ScreensModel::ENTRY_SCREEN);
    EXPECT_EQ(world.status(), AppModel::PLAYER_MENU);
    EXPECT_FALSE(entry().loadButton().visible());

    addPlayer("Ann Lee");
    EXPECT_EQ(world.screen(), ScreensModel::SELECT_SUB_GAME_B);
    EXPECT_EQ(world.status(), AppModel::SUB_GAME_MENU);
    EXPECT_EQ(PlayerModel::model().displayName(), "Ann Lee");

    ASSERT_TRUE(topicButton("Addition"));
    tap(*topicButton("Addition"));
    EXPECT_EQ(world.screen(), ScreensModel::SELECT_LEVEL);
    EXPECT_EQ(world.status(), AppModel::MISSION_MENU);
    EXPECT_EQ(levels().instruction().text(), "Select 1 or more levels to play:");
    EXPECT_FALSE(levels().playButton().visible());

    // Year 2 chooses its levels; play passes them on.
    ASSERT_GE(levels().yearButtons().size(), 2u);
    tap(*levels().yearButtons()[1]);
    ASSERT_FALSE(levels().chosen().empty());
    std::vector<int32_t> chosen = levels().chosen();
    tap(levels().playButton());
    EXPECT_EQ(world.screen(), ScreensModel::SELECT_DIFFICULTY);
    EXPECT_EQ(PlayerModel::model().getLevels(), chosen);

    tap(difficulty().button(1));
    EXPECT_EQ(world.screen(), ScreensModel::SELECT_MISSION);
    EXPECT_EQ(PlayerModel::model().getDifficutly(), 1);
    EXPECT_EQ(world.dialogs.calls, std::vector<std::string>{"settings start"});

    ASSERT_GT(MissionsModel::model().getMissionCount(), 1);
    MissionButton& first = *missions().tiles()[0];
    EXPECT_FALSE(first.isLocked());
    EXPECT_TRUE(missions().tiles()[1]->isLocked());
    tap(first.button());
    EXPECT_EQ(world.status(), AppModel::GAME);
    EXPECT_EQ(GameModel::model().missionId(), 0);
    EXPECT_NE(GameModel::model().mission(), nullptr);
    EXPECT_EQ(world.game->missionsStarted, std::vector<int32_t>{0});
    EXPECT_FALSE(world.screens().visible());
    EXPECT_EQ(world.screen(), ScreensModel::SELECT_MISSION);
    // The loading banner's time: the top bar is hidden.
    EXPECT_FALSE(world.topBar().visible());
}

}  // namespace
