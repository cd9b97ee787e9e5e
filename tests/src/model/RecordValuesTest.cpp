// What a hand-edited or foreign record may hold that the game never writes: objective ids and
// topics that do not exist, and names typed in another Unicode form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/RecordStoreTestSupport.h"
#include "general/Translator.h"
#include "model/HighScoresModel.h"
#include "model/PlayerModel.h"

using testsupport::readFile;
using testsupport::writeFile;

namespace {

class RecordValuesTest : public ::testing::Test {
  protected:
    void writeProgress(const std::string& text) {
        writeFile(files.folder() / "game_progress.json", text);
        players.load();
    }

    testsupport::FileStoreFixture files;
    PlayerModel& players = PlayerModel::model();
};

const std::string ZOE_ONE = "Zo\xC3\xAB";           // "ë" as one code point
const std::string ZOE_TWO = "Zoe\xCC\x88";          // "e" + U+0308 COMBINING DIAERESIS
const std::string ZOE_SPACED = "  Zoe\xCC\x88 Li";  // typed with blanks and a second name

}  // namespace

TEST_F(RecordValuesTest, ImpossibleObjectivesAndTopicsAreDroppedAndTheRestIsKept) {
    // Addition (2) offers objectives 1 and 2; nothing has 999999 or the ends of the int range.
    writeProgress(R"({
  "Ana": {"displayName": "Ana", "subGames": [
    {"subgameId": 2, "levels": [-2147483648, 1, 2147483647, 2], "scores": [900], "stars": [3],
     "difficulty": 2},
    {"subgameId": 999999, "levels": [1], "scores": [100], "stars": [1], "difficulty": 1},
    {"subgameId": 2, "levels": [2147483647], "scores": [], "stars": [], "difficulty": 7},
    {"subgameId": -2147483648, "levels": null, "scores": [], "stars": []},
    {"subgameId": 2, "levels": [2], "scores": [50, 60], "stars": [9, -4], "difficulty": 1}
  ]},
  "Ben": {"displayName": "Ben", "subGames": []}
})");
    ASSERT_TRUE(players.hasUsers());
    EXPECT_EQ(players.getPlayerList().size(), 2u) << "the whole record was dropped";
    ASSERT_TRUE(players.loadUserData("Ana"));
    const std::vector<SavedGame>& games = players.getSubgames();
    ASSERT_EQ(games.size(), 3u);

    players.setSubgame(0);
    EXPECT_EQ(players.getLevels(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(players.getMissionScore(0), 900);
    EXPECT_EQ(players.getDifficutly(), 2);

    // Every id was impossible: the objectives are to be chosen again; so is the difficulty.
    players.setSubgame(1);
    EXPECT_FALSE(players.hasLevels());
    EXPECT_EQ(players.getDifficutly(), 0);

    players.setSubgame(2);
    EXPECT_EQ(players.getMissionStars(0), 3);
    EXPECT_EQ(players.getMissionStars(1), 0);
    EXPECT_EQ(players.getPlayerStars(), 3);

    // Nothing was written by reading; the next change writes the mended record.
    EXPECT_NE(readFile(files.folder() / "game_progress.json").find("999999"), std::string::npos);
    players.setDifficulty(3);
    const std::string written = readFile(files.folder() / "game_progress.json");
    EXPECT_EQ(written.find("999999"), std::string::npos);
    EXPECT_EQ(written.find("2147483647"), std::string::npos);
    EXPECT_TRUE(players.loadUserData("Ben"));
}

TEST_F(RecordValuesTest, HighScoreTablesOfNoTopicAreDroppedAndTheRestIsKept) {
    writeFile(files.folder() / "high_scores.json", R"({
  "sg_999999": [{"dif_1": [{"playerName": "Ana", "playerDisplayName": "Ana", "levels": [1],
                           "score": 100}]}],
  "sg_2": [{"dif_1": [{"playerName": "Ana", "playerDisplayName": "Ana",
                       "levels": [2147483647, 1, -2147483648], "score": 700}]}],
  "junk": []
})");
    HighScoresModel& scores = HighScoresModel::model();
    scores.load();
    std::vector<HighScoreRow> rows = scores.getSubGameScores(2, 0, 1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].score, 700);
    EXPECT_EQ(rows[0].levels, (std::vector<int32_t>{1}));

    scores.addScore("Ben", "Ben", 2, 0, 1, {2}, 800);
    const std::string written = readFile(files.folder() / "high_scores.json");
    EXPECT_EQ(written.find("sg_999999"), std::string::npos);
    EXPECT_EQ(written.find("junk"), std::string::npos);
    EXPECT_NE(written.find("\"sg_2\""), std::string::npos);
    scores.load();
    EXPECT_EQ(scores.getSubGameScores(2, 0, 1).size(), 2u);
}

TEST_F(RecordValuesTest, ANameTypedInEitherUnicodeFormIsOnePlayer) {
    players.load();
    ASSERT_TRUE(players.newUserData(ZOE_ONE));
    EXPECT_FALSE(players.newUserData(ZOE_TWO));
    EXPECT_EQ(players.errorMessage(), "Name already used");
    ASSERT_EQ(players.getPlayerList().size(), 1u);

    // Stored and compared composed, whichever way it was typed first.
    ASSERT_TRUE(players.newUserData(ZOE_SPACED));
    EXPECT_EQ(players.userName(), ZOE_ONE + "_Li");
    EXPECT_EQ(players.displayName(), "  " + ZOE_ONE + " Li");
    EXPECT_FALSE(players.newUserData(ZOE_ONE + " Li"));
    EXPECT_TRUE(players.loadUserData(ZOE_TWO));
    EXPECT_EQ(players.userName(), ZOE_ONE);
    EXPECT_EQ(PlayerModel::playerKey(ZOE_TWO), ZOE_ONE);

    const std::string written = readFile(files.folder() / "game_progress.json");
    EXPECT_EQ(written.find("e\xCC\x88"), std::string::npos);

    // Letter case still tells players apart.
    EXPECT_TRUE(players.newUserData("ZO\xC3\x8B"));
    EXPECT_TRUE(players.newUserData("zo\xC3\xAB"));
}

TEST_F(RecordValuesTest, ARecordWrittenBeforeNamesWereNormalisedIsReadInOneForm) {
    writeProgress("{\"" + ZOE_TWO + "\": {\"displayName\": \"" + ZOE_TWO +
                  "\", \"subGames\": []}, \"Ivo\": {\"displayName\": \"Ivo\", \"subGames\": []}}");
    ASSERT_EQ(players.getPlayerList().size(), 2u);
    EXPECT_EQ(players.getPlayerList()[0].name, ZOE_ONE);
    EXPECT_EQ(players.getPlayerList()[0].displayName, ZOE_ONE);
    EXPECT_TRUE(players.loadUserData(ZOE_TWO));
    EXPECT_FALSE(players.newUserData(ZOE_ONE));

    // Two keys that are one name in NFC stay two players: nothing is lost.
    writeProgress("{\"" + ZOE_TWO + "\": {\"displayName\": \"a\", \"subGames\": []}, \"" + ZOE_ONE +
                  "\": {\"displayName\": \"b\", \"subGames\": []}}");
    ASSERT_EQ(players.getPlayerList().size(), 2u);
    EXPECT_TRUE(players.loadUserData(players.getPlayerList()[0].name));
    EXPECT_EQ(players.displayName(), "a");
    EXPECT_TRUE(players.loadUserData(players.getPlayerList()[1].name));
    EXPECT_EQ(players.displayName(), "b");
}
