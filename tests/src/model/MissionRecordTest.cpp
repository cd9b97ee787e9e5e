#include "model/MissionRecord.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/platform/RecordStoreTestSupport.h"
#include "model/GameModel.h"
#include "model/HighScoresModel.h"
#include "model/PlayerModel.h"

namespace {

// A won mission is in both records after a restart: the high-score row with the player, the
// topic's levels, mission and difficulty, and the mission's best score in the player's progress.
TEST(MissionRecordTest, AWonMissionIsInTheHighScoresAndTheProgressAfterARestart) {
    testsupport::FileStoreFixture files;
    PlayerModel& players = PlayerModel::model();
    ASSERT_TRUE(players.newUserData("Ann"));
    players.setSubgame(players.addSubGame(4));
    players.setLevels({2, 3});
    GameModel& game = GameModel::model();
    game.setMissionId(1);
    game.startGame(2);
    game.setScore(750);

    missionrecord::recordCompleted(game, players, HighScoresModel::model());

    files.restartRun();
    PlayerModel& again = PlayerModel::model();
    again.loadUserData("Ann");
    again.setSubgame(0);
    EXPECT_EQ(again.getMissionScore(1), 750);
    const std::vector<HighScoreRow> rows = HighScoresModel::model().getSubGameScores(4, 1, 2);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].playerName, "Ann");
    EXPECT_EQ(rows[0].levels, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(rows[0].score, 750);
    EXPECT_FALSE(rows[0].calm);
}

}  // namespace
