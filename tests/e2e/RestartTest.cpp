// The real program on the headless host: started on the real data folder, played through the
// models the screens will drive, closed and started afresh on the same save folder.
#include <gtest/gtest.h>

#include "controller/AppController.h"
#include "engine/platform/RecordStoreTestSupport.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "general/Settings.h"
#include "model/Assets.h"
#include "model/HighScoresModel.h"
#include "model/PlayerModel.h"
#include "model/UserSettingsModel.h"
#include "support/GameSession.h"

namespace {

// Runs the game against a save folder that starts without records, and checks what a restart
// brings back. The tests change players, scores and settings through the models, call restart() on
// the same session, and then read the result from the new run's models and from the files
// themselves. A restart leaves no player chosen, so a player has to be loaded before their games
// can be read or changed.
class RestartTest : public ::testing::Test {
  protected:
    testsupport::TempFolder saves;
    // Points to a folder inside the temporary one that the fixture does not create itself. It uses
    // saves, so it has to be declared after it.
    e2e::GameSession game{{saves.path() / "saves"}};
};

TEST_F(RestartTest, TheRealDataFolderLoadsWithoutRecordsAndWritesNothingAtStartUp) {
    ASSERT_TRUE(game.start());
    EXPECT_TRUE(game.started());
    EXPECT_EQ(game.loadingError(), nullptr);
    EXPECT_GT(game.loadingFrames(), 0);
    EXPECT_EQ(Settings::resId, "ld");
    EXPECT_TRUE(Assets::model().problems().empty());
    EXPECT_FALSE(PlayerModel::model().hasUsers());
    game.step(600);  // ten seconds of menus
    EXPECT_TRUE(game.saveFiles().empty());
}

TEST_F(RestartTest, EverythingAPupilDidIsBackAfterARestart) {
    ASSERT_TRUE(game.start());
    PlayerModel& players = PlayerModel::model();
    // The outer blanks matter: the key becomes "Mia_Rose", while the display name must come back
    // exactly as typed.
    const std::string typed = " Mia Rose ";
    ASSERT_TRUE(players.newUserData(typed));
    ASSERT_TRUE(players.newUserData("Ben"));
    // Creating Ben made him the chosen player, so without this line the games below would be his.
    ASSERT_TRUE(players.loadUserData("Mia_Rose"));
    players.addSubGame(3);
    // The first game has index 0 and this one gets 1. Choosing it sends the levels, difficulty and
    // progress below to topic 7 and leaves topic 3 untouched.
    players.setSubgame(players.addSubGame(7));
    players.setLevels({1, 4, 6});
    players.setDifficulty(3);
    players.setGameProgress(0, 2100, 3);
    players.setGameProgress(1, 900, 1);
    HighScoresModel::model().addScore("Mia_Rose", typed, 7, 1, 3, {1, 4, 6}, 900);
    UserSettingsModel::model().setSetting(UserSettingsModel::MUSIC_ACTIVE, false);
    game.step(60);

    ASSERT_TRUE(game.restart());
    PlayerModel& restarted = PlayerModel::model();  // the new run's
    ASSERT_TRUE(game.started());
    // Progress is loaded but nobody is chosen until a player is picked.
    EXPECT_EQ(restarted.userName(), "");
    ASSERT_EQ(restarted.getPlayerList().size(), 2u);
    EXPECT_EQ(restarted.getPlayerList()[0].name, "Mia_Rose");
    EXPECT_EQ(restarted.getPlayerList()[0].displayName, typed);
    EXPECT_EQ(restarted.getPlayerList()[1].name, "Ben");
    ASSERT_TRUE(restarted.loadUserData("Mia_Rose"));
    ASSERT_EQ(restarted.getSubgames().size(), 2u);
    EXPECT_EQ(restarted.getSubgames()[0].subgameId, 3);
    restarted.setSubgame(1);
    EXPECT_EQ(restarted.subGameTypeId(), 7);
    EXPECT_EQ(restarted.getLevels(), (std::vector<int32_t>{1, 4, 6}));
    EXPECT_EQ(restarted.getDifficutly(), 3);
    EXPECT_EQ(restarted.getMissionScore(0), 2100);
    EXPECT_EQ(restarted.getMissionStars(1), 1);
    EXPECT_EQ(restarted.getGameProgress(), 2);
    // The stars of both missions added up: 3 + 1.
    EXPECT_EQ(restarted.getPlayerStars(), 4);
    EXPECT_EQ(HighScoresModel::model().getSubGameScores(7, 1, 3),
              (std::vector<HighScoreRow>{{"Mia_Rose", typed, {1, 4, 6}, 900}}));
    EXPECT_FALSE(UserSettingsModel::model().isOn(UserSettingsModel::MUSIC_ACTIVE));
    EXPECT_TRUE(UserSettingsModel::model().isOn(UserSettingsModel::SFX_ACTIVE));

    // On disk: the three records, complete, and nothing else.
    EXPECT_EQ(game.saveFiles(), (std::vector<std::string>{"game_progress.json", "high_scores.json",
                                                          "userSettings.json"}));
    auto progress = game.record("game_progress");
    ASSERT_TRUE(progress);
    // Index 1 is the second game, and its scores are listed by mission: 2100 for mission 0, 900
    // for mission 1.
    EXPECT_EQ((*progress)["Mia_Rose"]["subGames"][1]["scores"], nlohmann::json::array({2100, 900}));
    EXPECT_EQ((*game.record("userSettings"))["musicActive"], false);
    // In the file a topic is a list indexed by mission, each with its tables under "dif_" and the
    // difficulty. This is topic 7, mission 1, difficulty 3, first row.
    EXPECT_EQ((*game.record("high_scores"))["sg_7"][1]["dif_3"][0]["score"], 900);
}

TEST_F(RestartTest, ASecondRunChangesOnlyWhatItWasToldToChange) {
    ASSERT_TRUE(game.start());
    ASSERT_TRUE(PlayerModel::model().newUserData("Zed"));
    const std::string before = game.recordText("game_progress").value();

    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(game.restart());
        game.step(120);
        // Compares the text and not the parsed values, so a start that only reorders or reformats
        // the record fails too. The second round shows that nothing builds up from run to run.
        EXPECT_EQ(game.recordText("game_progress"), before) << "run " << run;
    }
    ASSERT_TRUE(PlayerModel::model().loadUserData("Zed"));
    PlayerModel::model().addSubGame(2);
    // No frame is stepped after adding the game, so the change must reach the disk without waiting
    // for the game loop.
    ASSERT_TRUE(game.restart());
    ASSERT_TRUE(PlayerModel::model().loadUserData("Zed"));
    EXPECT_EQ(PlayerModel::model().getSubgames().size(), 1u);
}

}  // namespace
