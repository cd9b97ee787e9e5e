/*
 * Plays one path through the menu, from the entry screen to the missions, and captures nine
 * pictures on the way. The whole walk is repeated for each window size, and each step relies on
 * the screen the step before has opened, so taps cannot be reordered freely. Model changes made
 * directly are followed by a refresh before the next picture.
 */
#include <gtest/gtest.h>

#include "general/Settings.h"
#include "model/PlayerModel.h"
#include "model/ScreensModel.h"
#include "tests/src/controller/MenuWorld.h"
#include "views/ui/EntryScreen.h"
#include "views/ui/NewUser.h"
#include "views/ui/SelectDifficulty.h"
#include "views/ui/SelectLevel.h"
#include "views/ui/SelectSubGameA.h"
#include "views/ui/SelectSubGameB.h"
#include "views/ui/SelectUser.h"

using menutest::MenuWorld;

namespace {

struct Window {
    const char* name;
    eng::WindowSize size;
    const char* resId;
};

// Walks every menu screen and writes a picture of each into <build>/screens/, for review.
class MenuScreenshotsTest : public ::testing::TestWithParam<Window> {};

TEST_P(MenuScreenshotsTest, EveryScreenIsDrawnInsideTheStage) {
    const Window w = GetParam();
    MenuWorld world({w.size});
    ASSERT_TRUE(world.start());
    EXPECT_EQ(Settings::resId, w.resId);
    // Keeps the pictures of the four runs apart, as in "ld_1_entry" and "tall_1_entry"; the number
    // sorts them in the order of the walk.
    const std::string prefix = std::string(w.name) + "_";
    // ASSERT returns from the lambda alone, so a failed tap is recorded and the walk goes on.
    auto tap = [&](const eng::DisplayObject& o) {
        ASSERT_TRUE(world.tap(o)) << world.lastTapError;
    };

    // Two players exist already, one with saved games.
    PlayerModel& players = PlayerModel::model();
    ASSERT_TRUE(players.newUserData("Zoe"));
    // Created last, so the saved games added below go to this player.
    ASSERT_TRUE(players.newUserData("Max Power"));
    players.addSubGame(2);
    players.setSubgame(0);
    players.setLevels({1, 3, 5});
    players.addSubGame(4);
    world.screens().refresh();

    ASSERT_TRUE(world.capture(prefix + "1_entry"));
    tap(world.view<EntryScreen>(ScreensModel::ENTRY_SCREEN).addButton());
    world.type("Zoe");
    tap(world.view<NewUser>(ScreensModel::NEW_USER).addButton());  // the name is used: error
    // Staying here shows that the duplicate name was refused, and the cancel button is needed
    // next.
    ASSERT_EQ(world.screen(), ScreensModel::NEW_USER);
    ASSERT_TRUE(world.capture(prefix + "2_new_user"));
    tap(world.view<NewUser>(ScreensModel::NEW_USER).cancelButton());
    tap(world.view<EntryScreen>(ScreensModel::ENTRY_SCREEN).loadButton());
    ASSERT_TRUE(world.capture(prefix + "3_select_user"));
    tap(*world.view<SelectUser>(ScreensModel::SELECT_USER).playerButtons()[1]);  // Max Power
    ASSERT_EQ(world.screen(), ScreensModel::SELECT_SUB_GAME_A);
    auto& games = world.view<SelectSubGameA>(ScreensModel::SELECT_SUB_GAME_A);
    tap(*games.rows()[0]);
    ASSERT_TRUE(world.capture(prefix + "4_saved_games"));
    tap(games.deleteButton());
    ASSERT_TRUE(world.capture(prefix + "5_delete_question"));
    // The answer "no" keeps the saved game and leaves the list open for the new button.
    ASSERT_TRUE(world.answerAlert("no"));
    tap(games.newButton());
    ASSERT_TRUE(world.capture(prefix + "6_topics"));
    auto& topics = world.view<SelectSubGameB>(ScreensModel::SELECT_SUB_GAME_B);
    tap(*topics.shownButtons()[1]);  // Addition
    auto& levels = world.view<SelectLevel>(ScreensModel::SELECT_LEVEL);
    // Chooses the levels of a whole year at once, which brings up the play button tapped below.
    tap(*levels.yearButtons()[2]);
    ASSERT_TRUE(world.capture(prefix + "7_levels"));
    tap(levels.playButton());
    ASSERT_TRUE(world.capture(prefix + "8_difficulty"));
    tap(world.view<SelectDifficulty>(ScreensModel::SELECT_DIFFICULTY).button(2));
    // Set while the mission screen is already open, so the refresh is needed for the picture to
    // show it.
    players.setGameProgress(0, 2500, 3);
    world.screens().refresh();
    ASSERT_TRUE(world.capture(prefix + "9_missions"));
}

// The window size decides the resource set: both large windows take "hd", whatever their shape.
// The last argument names each run after its window; gtest needs these names unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Windows, MenuScreenshotsTest,
                         ::testing::Values(Window{"ld", {425, 320}, "ld"},
                                           Window{"hd", {1600, 1204}, "hd"},
                                           Window{"wide", {1334, 600}, "hd"},
                                           Window{"tall", {640, 960}, "sd"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
