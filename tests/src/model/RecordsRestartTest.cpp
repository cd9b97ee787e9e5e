/*
 * Plays one mission through the player, game, high score and settings models as a single sitting,
 * then restarts on the same folder and checks what each record gives back. The missions are loaded
 * first, because the bubbles and the star limits come from them.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/RecordStoreTestSupport.h"
#include "model/GameModel.h"
#include "model/HighScoresModel.h"
#include "model/MissionsModel.h"
#include "model/PlayerModel.h"
#include "model/UserSettingsModel.h"

namespace {}  // namespace

// A pupil plays and wins a mission; after a restart on the same folder everything is back.
TEST(RecordsRestart, AWonMissionSurvivesARestart) {
    testsupport::FileStoreFixture files;
    ASSERT_TRUE(MissionsModel::model().loadText(
        testsupport::readFile(std::string(SHARDMINE_FIXTURES_DIR) + "/missions/missions_good.json"),
        "missions_good.json"));
    const std::string typed = "  L\xC3\xA9o \"the \\ best\" \xF0\x9F\xA6\x8A ";

    PlayerModel& players = PlayerModel::model();
    ASSERT_TRUE(players.newUserData(typed));
    // Topic 7 gets the saved game that the levels, the difficulty and the win below are stored in.
    players.setSubgame(players.addSubGame(7));
    players.setLevels({2, 5});
    players.setDifficulty(2);
    // Switched off because sound effects are on without a record, so a lost setting would show.
    UserSettingsModel::model().setSetting(UserSettingsModel::SFX_ACTIVE, false);

    GameModel& game = GameModel::model();
    game.reset();
    game.setMissionId(0);
    game.startGame(players.getDifficutly());
    game.addScore(1500);
    // At difficulty 2 the mission gives 8 bubbles, the middle of 10, 8 and 4, and none has been
    // used: 1500 + 8 * 50 = 1900.
    game.addScore(game.timer() * 50);  // the throws left at the win
    ASSERT_EQ(game.score(), 1900);
    // The star limits are 10, 1600 and 2200, and 1900 reaches two of them.
    ASSERT_EQ(game.stars(), 2);
    HighScoresModel::model().addScore(players.userName(), players.displayName(),
                                      players.subGameTypeId(), game.missionId(), game.difficulty(),
                                      players.getLevels().value(), game.score());
    players.setGameProgress(game.missionId(), static_cast<int64_t>(game.score()), game.stars());
    // Copied now, since after the restart no player is selected and the name is empty.
    const std::string key = players.userName();

    files.restartRun();
    PlayerModel& restarted = PlayerModel::model();
    EXPECT_EQ(restarted.userName(), "");
    ASSERT_TRUE(restarted.loadUserData(key));
    EXPECT_EQ(restarted.displayName(), typed);
    EXPECT_EQ(restarted.getMissionScore(0), 1900);
    EXPECT_EQ(restarted.getMissionStars(0), 2);
    EXPECT_EQ(restarted.getGameProgress(), 1);
    EXPECT_EQ(restarted.lastMissionPlayed(), 1);
    EXPECT_EQ(restarted.getDifficutly(), 2);
    EXPECT_FALSE(UserSettingsModel::model().isOn(UserSettingsModel::SFX_ACTIVE));
    // Asks by topic 7, mission 0 and difficulty 2, the values the score was added under.
    std::vector<HighScoreRow> rows = HighScoresModel::model().getSubGameScores(7, 0, 2);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (HighScoreRow{key, typed, {2, 5}, 1900}));

    // Three records, nothing else (no temporary files, nothing set aside).
    EXPECT_EQ(
        testsupport::fileNames(files.folder()),
        (std::vector<std::string>{"game_progress.json", "high_scores.json", "userSettings.json"}));
}
