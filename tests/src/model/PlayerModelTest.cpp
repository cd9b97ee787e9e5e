/*
 * Exercises PlayerModel against a real game_progress.json in the fixture's folder. Changes are
 * made in memory and written to the record, so the tests look at the getters, at the parsed file,
 * or at what is left after restart() has read the file again. A player is found by the key made
 * from the name, a saved game by its index, and a mission by its position in the scores and stars
 * arrays. Tests that swap in another record store put the fixture's store back at the end.
 */
#include "model/PlayerModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/MemoryRecordStore.h"
#include "engine/platform/RecordStoreTestSupport.h"
#include "general/Translator.h"
#include "model/SaveStatusModel.h"
#include "src/model/ModelTestSupport.h"

using testsupport::readFile;
using testsupport::writeFile;

namespace {

const std::string FIXTURE = std::string(SHARDMINE_FIXTURES_DIR) + "/records/game_progress.json";

// The model is a singleton that outlives each test, so SetUp reloads it from the new fixture's
// folder to get rid of the previous test's players.
class PlayerModelTest : public ::testing::Test {
  protected:
    void SetUp() override { restart(); }

    // What the game sees after being closed and started again on the same folder.
    PlayerModel& restart() {
        // No new object is made: load() rereads the record into the same singleton, so the players
        // reference stays valid after a restart.
        PlayerModel::model().load();
        return PlayerModel::model();
    }
    std::filesystem::path recordFile() const { return files.folder() / "game_progress.json"; }
    // parse throws on text that is not JSON, so each use also proves that the file is complete.
    nlohmann::json recordOnDisk() const { return nlohmann::json::parse(readFile(recordFile())); }

    testsupport::FileStoreFixture files;
    PlayerModel& players = PlayerModel::model();
};

}  // namespace

TEST_F(PlayerModelTest, TheKeyIsTheTrimmedNameWithSpacesTurnedToUnderscores) {
    // Trimming comes first, then every remaining space becomes one underscore: "\t a  b\tc \n" is
    // trimmed to "a  b\tc" and ends as "a__b\tc". Two spaces give two underscores and an inner tab
    // stays. A name of blanks only ends up empty, which the model rejects as invalid.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"  Tom  ", "Tom"},
        {"Ann Lee", "Ann_Lee"},
        {"Ann_Lee", "Ann_Lee"},
        {" Anna Smith ", "Anna_Smith"},
        {"   ", ""},
        {"", ""},
        {"\t a  b\tc \n", "a__b\tc"},
        {"\xC2\xA0Zo\xC3\xAB\xE3\x80\x80", "Zo\xC3\xAB"},  // wide spaces at the ends
    };
    for (const auto& [name, key] : cases) {
        EXPECT_EQ(PlayerModel::playerKey(name), key) << "name: [" << name << "]";
    }
}

TEST_F(PlayerModelTest, AddingPlayersReportsTheThreeErrorsThroughTheTranslator) {
    testsupport::KeyRecorder recorder;
    testsupport::Listening listening(players, recorder);

    ASSERT_TRUE(players.newUserData("  Tom  "));
    EXPECT_EQ(players.userName(), "Tom");
    EXPECT_EQ(players.displayName(), "  Tom  ");
    EXPECT_FALSE(players.newUserData("Tom"));
    EXPECT_EQ(players.errorMessage(), "Name already used");
    ASSERT_TRUE(players.newUserData("Ann Lee"));
    // "Ann Lee" and "Ann_Lee" give the same key, so the second is refused although the typed names
    // differ.
    EXPECT_FALSE(players.newUserData("Ann_Lee"));
    EXPECT_FALSE(players.newUserData("    "));
    EXPECT_EQ(players.errorMessage(), "Please enter a valid name");
    EXPECT_FALSE(players.loadUserData("    "));
    EXPECT_EQ(players.errorMessage(), "Please enter a valid name");
    EXPECT_FALSE(players.loadUserData("Nobody"));
    EXPECT_EQ(players.errorMessage(), "Name doesn't exist");
    EXPECT_FALSE(players.loadUserData("ann_lee"));  // keys keep their letter case
    EXPECT_TRUE(players.loadUserData(" Ann_Lee "));
    // A successful load clears the message left by the failure before it.
    EXPECT_EQ(players.errorMessage(), "");
    // One key for each of the nine calls above, in order: three successes announce "user" and six
    // failures "error".
    EXPECT_EQ(recorder.keys, (std::vector<std::string>{"user", "error", "user", "error", "error",
                                                       "error", "error", "error", "user"}));

    Translator::instance().initFromText(
        {"es"}, readFile(std::string(SHARDMINE_FIXTURES_DIR) + "/lang/lang_small.json"));
    // The same failure as before now reads in Spanish, so the message goes through the
    // translator's current language.
    EXPECT_FALSE(players.newUserData("Ann Lee"));
    EXPECT_EQ(players.errorMessage(), "Nombre ya usado");

    // Only the two successful additions reached the record.
    nlohmann::json disk = recordOnDisk();
    EXPECT_EQ(disk.size(), 2u);
    EXPECT_EQ(disk["Tom"]["displayName"], "  Tom  ");
    EXPECT_EQ(disk["Ann_Lee"]["displayName"], "Ann Lee");
}

TEST_F(PlayerModelTest, ANewPlayerIsOnDiskBeforeUserIsAnnounced) {
    testsupport::KeyRecorder recorder;
    bool seenOnDisk = false;
    // The file is read from inside the announcement itself. The flag is set anew by each event, so
    // the last one decides, and a later event with another key would turn it false.
    recorder.onAfter = [&](const std::string& key) {
        seenOnDisk = key == "user" && recordOnDisk().contains("Mia");
    };
    testsupport::Listening listening(players, recorder);
    ASSERT_TRUE(players.newUserData("Mia"));
    EXPECT_TRUE(seenOnDisk);
}

TEST_F(PlayerModelTest, TheFixtureRecordIsReadAndWrittenBackUnchanged) {
    const std::string original = readFile(FIXTURE);
    writeFile(recordFile(), original);
    restart();

    std::vector<PlayerListEntry> list = players.getPlayerList();
    ASSERT_EQ(list.size(), 3u);
    // The list is not sorted by name: Zoë comes before Tom.
    EXPECT_EQ(list[0].name, "Ann_Lee");
    EXPECT_EQ(list[1].displayName, "Zo\xC3\xAB \"\xF0\x9F\x98\x80\" \\ tab\there");
    EXPECT_EQ(list[1].name, PlayerModel::playerKey(list[1].displayName));
    EXPECT_EQ(list[2].name, "Tom");

    ASSERT_TRUE(players.loadUserData("Ann_Lee"));
    EXPECT_EQ(players.subGameTypeId(), 7);
    EXPECT_EQ(players.getLevels(), (std::vector<int32_t>{1, 3}));
    // getLevels returns an optional and currentLevels a pointer to the same levels; without levels
    // they give nullopt and nullptr, as the second saved game shows below.
    ASSERT_NE(players.currentLevels(), nullptr);
    EXPECT_EQ(*players.currentLevels(), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(players.getDifficutly(), 2);
    EXPECT_EQ(players.getMissionScore(0), 800);
    EXPECT_EQ(players.getMissionScore(1), 0);  // never won: the position holds nothing
    EXPECT_EQ(players.getMissionStars(2), 3);
    EXPECT_EQ(players.getGameProgress(), 1);  // ... and it ends the progress count
    EXPECT_EQ(players.lastMissionPlayed(), 1);
    EXPECT_EQ(players.getPlayerStars(), 5);

    // A lower score changes nothing, but the record is written all the same.
    std::filesystem::remove(recordFile());
    EXPECT_TRUE(players.setGameProgress(0, 700, 1));
    EXPECT_EQ(readFile(recordFile()), original);

    players.setSubgame(1);
    EXPECT_EQ(players.getLevels(), std::nullopt);
    EXPECT_EQ(players.currentLevels(), nullptr);
    EXPECT_FALSE(players.hasLevels());
    EXPECT_EQ(players.getDifficutly(), 0);
}

TEST_F(PlayerModelTest, OnlyABetterScoreReplacesTheBestAndItsStars) {
    ASSERT_TRUE(players.newUserData("Ann"));
    players.setSubgame(players.addSubGame(2));
    struct Win {
        int64_t score;
        int32_t stars;
        int64_t bestScore;
        int32_t bestStars;
    };
    for (const Win& win :
         {Win{800, 2, 800, 2}, Win{600, 1, 800, 2}, Win{800, 3, 800, 2}, Win{900, 3, 900, 3}}) {
        EXPECT_TRUE(players.setGameProgress(0, win.score, win.stars));
        EXPECT_EQ(players.getMissionScore(0), win.bestScore);
        EXPECT_EQ(players.getMissionStars(0), win.bestStars);
    }
    restart().loadUserData("Ann");
    EXPECT_EQ(players.getMissionScore(0), 900);
    EXPECT_EQ(players.getMissionStars(0), 3);
    EXPECT_EQ(players.lastMissionPlayed(), 1);
}

TEST_F(PlayerModelTest, ProgressStopsAtAZeroStarMissionAndStarsAddUp) {
    ASSERT_TRUE(players.newUserData("Ann"));
    players.setSubgame(players.addSubGame(5));
    EXPECT_EQ(players.getGameProgress(), 0);
    // Progress counts missions from the start up to the first without stars, so 2, 3, 0, 1 gives
    // 2. The star total takes in the last mission too: 2 + 3 + 0 + 1 = 6.
    const int32_t stars[] = {2, 3, 0, 1};
    for (int32_t mission = 0; mission < 4; ++mission) {
        players.setGameProgress(mission, 100 * (mission + 1), stars[mission]);
    }
    EXPECT_EQ(players.getGameProgress(), 2);
    EXPECT_EQ(players.getPlayerStars(), 6);
    EXPECT_EQ(recordOnDisk()["Ann"]["subGames"][0]["stars"], nlohmann::json::parse("[2,3,0,1]"));
}

TEST_F(PlayerModelTest, AMissionWonAheadLeavesTheSkippedPositionsEmpty) {
    ASSERT_TRUE(players.newUserData("Ann"));
    players.setSubgame(players.addSubGame(5));
    // Winning mission 2 first fills positions 0 and 1 with null on disk; they read back as score 0
    // and no stars, so progress stays at 0 while the 2 stars still count.
    players.setGameProgress(2, 500, 2);
    EXPECT_EQ(players.getGameProgress(), 0);
    EXPECT_EQ(players.getMissionScore(0), 0);
    EXPECT_EQ(players.getMissionStars(1), 0);
    EXPECT_EQ(players.getPlayerStars(), 2);
    EXPECT_EQ(recordOnDisk()["Ann"]["subGames"][0]["scores"],
              nlohmann::json::parse("[null,null,500]"));

    players.setGameProgress(0, 0, 0);  // a win with score 0 still fills the empty position
    players.setGameProgress(1, 300, 1);
    EXPECT_EQ(players.getMissionScore(1), 300);
    EXPECT_EQ(players.getGameProgress(), 0);
    // 200 beats the stored 0 and brings a star. Missions 1 and 2 already have theirs, so progress
    // jumps from 0 to 3.
    players.setGameProgress(0, 200, 1);
    EXPECT_EQ(players.getGameProgress(), 3);
}

TEST_F(PlayerModelTest, ANewSavedGameHasNoLevelsNoDifficultyAndNoProgress) {
    ASSERT_TRUE(players.newUserData("Ann"));
    EXPECT_FALSE(players.hasSubGames());
    // addSubGame returns the new game's index, which setSubgame then selects.
    EXPECT_EQ(players.addSubGame(9), 0);
    players.setSubgame(0);
    EXPECT_TRUE(players.hasSubGames());
    EXPECT_EQ(players.getGameProgress(), 0);
    EXPECT_FALSE(players.hasLevels());
    EXPECT_EQ(players.getDifficutly(), 0);
    // No difficulty is written until one is set; levels are written as null.
    EXPECT_EQ(recordOnDisk()["Ann"]["subGames"][0],
              nlohmann::json::parse(R"({"subgameId":9,"levels":null,"scores":[],"stars":[]})"));

    // An empty list counts as no levels at all.
    players.setLevels({});
    EXPECT_FALSE(players.hasLevels());
    players.setLevels({4, 2});
    players.setDifficulty(3);
    restart().loadUserData("Ann");
    EXPECT_TRUE(players.hasLevels());
    EXPECT_EQ(players.getLevels(), (std::vector<int32_t>{4, 2}));
    EXPECT_EQ(players.getDifficutly(), 3);
}

TEST_F(PlayerModelTest, DeletingASavedGameMovesTheLaterOnesUp) {
    ASSERT_TRUE(players.newUserData("Ann"));
    for (int32_t topic : {1, 2, 3}) {
        players.addSubGame(topic);
    }
    // Removing index 1 from topics 1, 2, 3 leaves 1 and 3, so index 1 now means topic 3. An index
    // beyond the end is ignored.
    players.deleteSubgame(1);
    players.deleteSubgame(7);  // no such saved game
    restart().loadUserData("Ann");
    ASSERT_EQ(players.getSubgames().size(), 2u);
    EXPECT_EQ(players.getSubgames()[1].subgameId, 3);
}

TEST_F(PlayerModelTest, ANameWithEmojiQuotesAndControlCharactersSurvivesARestart) {
    const std::string typed = " Zo\xC3\xAB \"\xF0\x9F\x98\x80\" \\n\\ \x01\x1F end\x7F ";
    ASSERT_TRUE(players.newUserData(typed));
    // The key has no outer spaces and underscores inside, and loading by it must find the same
    // player, so making a key from a key must leave it as it is.
    const std::string key = players.userName();

    restart();
    ASSERT_EQ(players.getPlayerList().size(), 1u);
    EXPECT_EQ(players.getPlayerList()[0].displayName, typed);
    EXPECT_EQ(players.getPlayerList()[0].name, key);
    ASSERT_TRUE(players.loadUserData(key));
    EXPECT_EQ(players.displayName(), typed);
}

TEST_F(PlayerModelTest, InvalidUtf8IsStoredAsReplacementCharacters) {
    // FF never occurs in UTF-8 and C3 lacks the byte that should follow it, so each becomes one
    // U+FFFD (EF BF BD). The name is already changed before the restart, so memory and disk agree.
    ASSERT_TRUE(players.newUserData("Bad\xFF\xC3"));
    EXPECT_EQ(players.displayName(), "Bad\xEF\xBF\xBD\xEF\xBF\xBD");
    restart();
    EXPECT_EQ(players.getPlayerList()[0].displayName, "Bad\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST_F(PlayerModelTest, AnUnreadableRecordIsKeptAsideAndTheGameStartsEmpty) {
    // In turn: text cut off, a list at the top, a name that is not text, no saved games, a saved
    // game without its id, stars that are not numbers, and an id beyond the integer range. One bad
    // entry makes the whole record unreadable.
    const std::vector<std::string> broken = {
        "{\"Tom\": {\"displayName\": \"Tom\", \"subGa",
        "[1, 2]",
        R"({"Tom": {"displayName": 5, "subGames": []}})",
        R"({"Tom": {"displayName": "Tom"}})",
        R"({"Tom": {"displayName": "Tom", "subGames": [{"levels": null}]}})",
        R"({"Tom": {"displayName": "Tom", "subGames": [{"subgameId": 1, "stars": ["x"]}]}})",
        R"({"Tom": {"displayName": "Tom", "subGames": [{"subgameId": 1e300}]}})",
    };
    for (const std::string& text : broken) {
        SCOPED_TRACE(text);
        // Each round starts with an empty folder, so the single file found afterwards must be the
        // one set aside.
        std::filesystem::remove_all(files.folder());
        std::filesystem::create_directories(files.folder());
        writeFile(recordFile(), text);
        restart();
        EXPECT_FALSE(players.hasUsers());
        ASSERT_EQ(testsupport::fileNames(files.folder()).size(), 1u);
        const std::string aside = testsupport::fileNames(files.folder())[0];
        EXPECT_EQ(aside.rfind("game_progress.corrupt-", 0), 0u);
        EXPECT_EQ(readFile(files.folder() / aside), text);

        ASSERT_TRUE(players.newUserData("Tom"));
        EXPECT_TRUE(recordOnDisk().contains("Tom"));
        // Writing the new record must leave the set-aside text untouched, as it may be all that is
        // left of the pupils' progress.
        EXPECT_EQ(readFile(files.folder() / aside), text);
    }
}

TEST_F(PlayerModelTest, ARefusedWriteIsReportedForThePupilAndTheChangeStaysInMemory) {
    eng::MemoryRecordStore refusing;
    refusing.setRefuseWrites(true);
    testsupport::useRecords(refusing);
    // Reset after the switch of stores, so the NONE check covers the load alone: reading from an
    // empty store is no problem, only the refused write is.
    SaveStatusModel::model().reset();
    restart();
    EXPECT_EQ(SaveStatusModel::model().problem(), SaveStatusModel::NONE);
    ASSERT_TRUE(players.newUserData("Ann"));
    EXPECT_EQ(SaveStatusModel::model().problem(), SaveStatusModel::NOT_SAVED);
    SaveStatusModel::model().reset();
    players.setSubgame(players.addSubGame(4));
    EXPECT_TRUE(players.setGameProgress(0, 400, 2));
    // Loading a player picks from the players in memory and does not reread the store, which is
    // why the unsaved 400 is still there.
    EXPECT_TRUE(players.loadUserData("Ann"));
    EXPECT_EQ(players.getMissionScore(0), 400);
    EXPECT_EQ(refusing.load("game_progress"), std::nullopt);
    // refusing is local to this test, so the fixture's store has to be back in use before it goes
    // away.
    testsupport::useRecords(files.store());
}

TEST_F(PlayerModelTest, LoadingAPlayerSetsTheLastMissionFromTheCurrentSavedGame) {
    ASSERT_TRUE(players.newUserData("Ann"));
    players.addSubGame(1);
    players.setSubgame(players.addSubGame(2));
    players.setGameProgress(0, 100, 1);
    players.setGameProgress(1, 100, 2);
    ASSERT_TRUE(players.newUserData("Ben"));  // Ben has no saved game at index 1
    // Set by hand to show that loading Ben overwrites it: the selected index is still 1, Ben has
    // no such game, and the result is 0.
    players.setLastMissionPlayed(5);
    ASSERT_TRUE(players.loadUserData("Ben"));
    EXPECT_EQ(players.lastMissionPlayed(), 0);
    ASSERT_TRUE(players.loadUserData("Ann"));
    // Index 1 is still selected, so this is the progress of topic 2 with its two wins; index 0 has
    // none and would give 0.
    EXPECT_EQ(players.lastMissionPlayed(), 2);
}

TEST_F(PlayerModelTest, AnUnreadableRecordThatCannotBeMovedAsideIsNeverOverwritten) {
    struct NoAsideStore : eng::MemoryRecordStore {
        bool setAside(const std::string&) override { return false; }
    } store;
    // The broken text goes in before the store is put to use, so the restart meets it as an
    // existing record.
    store.save("game_progress", "{broken");
    testsupport::useRecords(store);
    restart();
    EXPECT_TRUE(players.newUserData("Ann"));  // the game goes on in memory
    EXPECT_TRUE(players.loadUserData("Ann"));
    // A new player would normally be written at once. As the old text could not be set aside, the
    // store must still hold it unchanged.
    EXPECT_EQ(store.load("game_progress"), "{broken");
    testsupport::useRecords(files.store());
    // Reloading from the fixture's store clears the Ann who exists in memory only.
    restart();
}
