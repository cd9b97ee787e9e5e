// Records in bad shape at the real start-up, and save folders that cannot be written: the game
// always starts, keeps a pupil's progress in memory, and never destroys a record it could not
// read.
#include <gtest/gtest.h>

#include "engine/platform/RecordStoreTestSupport.h"
#include "model/HighScoresModel.h"
#include "model/PlayerModel.h"
#include "model/UserSettingsModel.h"
#include "support/GameSession.h"

namespace {

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::writeFile;

// The tests here put a save folder into a bad state, drive the game through its models, and
// restart it on the same folder to see what survived. A damaged record is written before the first
// start, so the game meets it while loading; one change and a restart then show that a new record
// works next to the old bytes. The unwritable cases play one fixed sitting, check it in memory,
// and look at the disk afterwards. The models are reached through their model() accessors, so
// after a restart the checks fetch them again instead of keeping a reference from the earlier run.
struct Corruption {
    const char* name;
    const char* record;
    // A std::string and not a const char* like the other two, because one case starts with a zero
    // byte: a C string would end there and the file would be written empty.
    std::string text;
};

// GoogleTest prints a parameter with this operator. Without it, a failure would show the raw bytes
// of the struct instead of the case's name.
std::ostream& operator<<(std::ostream& out, const Corruption& c) {
    return out << c.name;
}

// Well formed as it stands, with one player and one saved game. The cases built from it are
// therefore bad only because of the cut in half or the doubling.
const std::string GOOD_PROGRESS =
    "{\n  \"Ana\": {\n    \"displayName\": \"Ana\",\n    \"subGames\": [\n      {\n"
    "        \"subgameId\": 7,\n        \"levels\": [1],\n        \"scores\": [1200],\n"
    "        \"stars\": [2],\n        \"difficulty\": 1\n      }\n    ]\n  }\n}\n";

// One change that writes each record, as the screens and the game loop will make them.
void changeRecord(const std::string& record) {
    if (record == "game_progress") {
        // ASSERT_TRUE returns from this helper only. The calling test carries on after a failure
        // here, though it is still reported.
        ASSERT_TRUE(PlayerModel::model().newUserData("Noor"));
    } else if (record == "high_scores") {
        HighScoresModel::model().addScore("Noor", "Noor", 2, 0, 1, {4}, 700);
    } else {
        UserSettingsModel::model().setSetting(UserSettingsModel::SFX_ACTIVE, false);
    }
}

// Counts of exactly one prove two things at once: the change made by changeRecord came back from
// disk, and nothing from the damaged record (the player Ana, for instance) was mixed into it.
void expectChanged(const std::string& record) {
    if (record == "game_progress") {
        EXPECT_TRUE(PlayerModel::model().loadUserData("Noor"));
        EXPECT_EQ(PlayerModel::model().getPlayerList().size(), 1u);
    } else if (record == "high_scores") {
        EXPECT_EQ(HighScoresModel::model().getSubGameScores(2, 0, 1).size(), 1u);
    } else {
        EXPECT_FALSE(UserSettingsModel::model().isOn(UserSettingsModel::SFX_ACTIVE));
    }
}

bool isEmpty(const std::string& record) {
    if (record == "game_progress") {
        return !PlayerModel::model().hasUsers();
    }
    if (record == "high_scores") {
        // Two tables matter: (2, 0, 1) is where changeRecord will add its row, and (7, 0, 1) is
        // where the damaged texts put theirs, the first entry of "sg_7" under "dif_1".
        return HighScoresModel::model().getSubGameScores(2, 0, 1).empty() &&
               HighScoresModel::model().getSubGameScores(7, 0, 1).empty();
    }
    // Settings have no empty state: a record that could not be read shows as both switches on, the
    // defaults. changeRecord turns one off so that its change can be told from them.
    return UserSettingsModel::model().isOn(UserSettingsModel::SFX_ACTIVE) &&
           UserSettingsModel::model().isOn(UserSettingsModel::MUSIC_ACTIVE);
}

class CorruptRecord : public ::testing::TestWithParam<Corruption> {
  protected:
    // Must stay above game: members are built in the order they are declared, and game's
    // initializer asks temp for its path. They are destroyed in reverse, so the session ends
    // before the folder object does.
    testsupport::TempFolder temp;
    e2e::GameSession game{{temp.path()}};
};

TEST_P(CorruptRecord, IsKeptAsideTheGameStartsAndANewRecordIsWrittenBesideIt) {
    const Corruption& c = GetParam();
    fs::create_directories(temp.path());
    // Written before start(), because records are read during start-up.
    writeFile(temp.path() / (std::string(c.record) + ".json"), c.text);

    ASSERT_TRUE(game.start());
    ASSERT_TRUE(game.started());
    EXPECT_TRUE(isEmpty(c.record));
    std::vector<std::string> aside = game.keptAside(c.record);
    ASSERT_EQ(aside.size(), 1u);
    // Compared byte for byte: setting a record aside must not repair, trim or re-encode it.
    EXPECT_EQ(readFile(temp.path() / aside[0]), c.text);
    // The record's own name has to be free after the start, so that the new record does not have
    // to overwrite anything.
    EXPECT_FALSE(game.recordText(c.record));

    changeRecord(c.record);
    game.step(60);
    EXPECT_TRUE(game.record(c.record)) << "the new record does not parse";

    ASSERT_TRUE(game.restart());
    ASSERT_TRUE(game.started());
    expectChanged(c.record);
    // The same single name as before: the second start neither sets the new record aside nor
    // renames the old one again.
    EXPECT_EQ(game.keptAside(c.record), aside);
    EXPECT_EQ(readFile(temp.path() / aside[0]), c.text);
}

// nested(2) gives "[[]]". At 100000 the text is 200,000 characters of balanced brackets, so the
// danger is its depth: a reader that calls itself for each level could run out of stack.
std::string nested(size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// Some texts are not JSON at all (cut short, blank, binary), while others parse but have the wrong
// shape, such as a list where an object belongs. The doubled record is a complete value followed
// by more text, so a reader that stops after the first value would accept it. 1e400 is beyond the
// range of a double, which ends near 1.8e308. The binary case passes its length, 5, because its
// first byte is zero. The names become test names, so they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Records, CorruptRecord,
    ::testing::Values(
        Corruption{"ProgressTruncated", "game_progress",
                   GOOD_PROGRESS.substr(0, GOOD_PROGRESS.size() / 2)},
        Corruption{"ProgressEmptyFile", "game_progress", ""},
        Corruption{"ProgressBlanks", "game_progress", " \n\t "},
        Corruption{"ProgressBinary", "game_progress", std::string("\0\x01\xff\xfe\x80", 5)},
        Corruption{"ProgressAList", "game_progress", "[{\"displayName\": \"Ana\"}]"},
        Corruption{"ProgressWrongFieldType", "game_progress",
                   "{\"Ana\": {\"displayName\": \"Ana\", \"subGames\": \"none\"}}"},
        Corruption{"ProgressScoreNotANumber", "game_progress",
                   "{\"Ana\": {\"displayName\": \"Ana\", \"subGames\": [{\"subgameId\": 7, "
                   "\"scores\": [\"lots\"], \"stars\": [1]}]}}"},
        Corruption{"ProgressHugeNumber", "game_progress",
                   "{\"Ana\": {\"displayName\": \"Ana\", \"subGames\": [{\"subgameId\": "
                   "1e400}]}}"},
        Corruption{"ProgressDeeplyNested", "game_progress", nested(100000)},
        Corruption{"ProgressTwoRecordsInOne", "game_progress", GOOD_PROGRESS + GOOD_PROGRESS},
        Corruption{"ScoresTruncated", "high_scores",
                   "{\"sg_7\": [{\"dif_1\": [{\"playerName\": \"Ana\", \"score\": 12"},
        Corruption{"ScoresRowWithoutScore", "high_scores",
                   "{\"sg_7\": [{\"dif_1\": [{\"playerName\": \"Ana\", "
                   "\"playerDisplayName\": \"Ana\", \"levels\": [1]}]}]}"},
        Corruption{"ScoresNull", "high_scores", "null"},
        Corruption{"SettingsTruncated", "userSettings", "{\"sfxActive\": fal"},
        Corruption{"SettingsAList", "userSettings", "[true, false]"}),
    [](const ::testing::TestParamInfo<Corruption>& info) { return std::string(info.param.name); });

// What a pupil does in one sitting once named, through the models the screens drive.
void progressASitting() {
    PlayerModel& players = PlayerModel::model();
    // addSubGame returns the new game's index but does not choose it. setSubgame has to come
    // first, because the levels, difficulty and progress below go to the chosen game.
    players.setSubgame(players.addSubGame(5));
    players.setLevels({2, 3});
    players.setDifficulty(2);
    players.setGameProgress(0, 1500, 2);
    HighScoresModel::model().addScore("Ivo", "Ivo", 5, 0, 2, {2, 3}, 1500);
    UserSettingsModel::model().setSetting(UserSettingsModel::MUSIC_ACTIVE, false);
}

// The same sitting of a new pupil, Ivo.
void playASitting() {
    // Naming the player is kept apart from the rest so that a test can create Ivo while the folder
    // still works and play the sitting after it has gone.
    ASSERT_TRUE(PlayerModel::model().newUserData("Ivo"));
    progressASitting();
}

// Reads the chosen player and the chosen game. After a restart neither is chosen, so the caller
// must first load Ivo and select game 0; the same checks then prove what was read from disk.
void expectTheSittingInMemory() {
    PlayerModel& players = PlayerModel::model();
    EXPECT_EQ(players.userName(), "Ivo");
    EXPECT_EQ(players.subGameTypeId(), 5);
    EXPECT_EQ(players.getLevels(), (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(players.getDifficutly(), 2);
    EXPECT_EQ(players.getMissionScore(0), 1500);
    EXPECT_EQ(players.getMissionStars(0), 2);
    EXPECT_EQ(HighScoresModel::model().getSubGameScores(5, 0, 2).size(), 1u);
    EXPECT_FALSE(UserSettingsModel::model().isOn(UserSettingsModel::MUSIC_ACTIVE));
}

TEST(UnwritableSaves, AFolderThatCannotExistLeavesTheGamePlayingWithItsProgressInMemory) {
    // The folder's parent is a plain file: no write can succeed, for root neither.
    testsupport::TempFolder temp;
    fs::create_directories(temp.path());
    writeFile(temp.path() / "file", "x");
    e2e::GameSession game({temp.path() / "file" / "saves"});
    ASSERT_TRUE(game.start());
    ASSERT_TRUE(game.started());

    playASitting();
    game.step(600);
    expectTheSittingInMemory();
    EXPECT_EQ(readFile(temp.path() / "file"), "x");
    // The failed writes must not leave stray files next to the blocked path either.
    EXPECT_EQ(testsupport::fileNames(temp.path()), std::vector<std::string>{"file"});

    // The next run has nothing to find, and starts all the same.
    ASSERT_TRUE(game.restart());
    EXPECT_TRUE(game.started());
    EXPECT_FALSE(PlayerModel::model().hasUsers());
}

TEST(UnwritableSaves, ProgressMadeWhileTheFolderIsGoneIsWrittenWhenItComesBack) {
    testsupport::TempFolder temp;
    const fs::path saves = temp.path() / "saves";
    e2e::GameSession game({saves});
    ASSERT_TRUE(game.start());
    PlayerModel& players = PlayerModel::model();
    ASSERT_TRUE(players.newUserData("Ivo"));
    // No frame has been stepped yet, so value() also requires that creating a player writes the
    // record straight away; it throws if there is none.
    const std::string before = game.recordText("game_progress").value();

    // The folder is taken away (a removed stick, a full or read-only disk) mid-sitting.
    fs::rename(saves, temp.path() / "away");
    // A plain file under the folder's old name keeps the game from simply creating the folder
    // again.
    writeFile(saves, "not a folder");
    progressASitting();
    game.step(300);
    expectTheSittingInMemory();
    EXPECT_EQ(readFile(saves), "not a folder");
    EXPECT_EQ(readFile(temp.path() / "away" / "game_progress.json"), before);

    // Back again: each record's next write holds everything kept in memory.
    fs::remove(saves);
    fs::rename(temp.path() / "away", saves);
    players.setGameProgress(1, 800, 1);
    HighScoresModel::model().addScore("Ivo", "Ivo", 5, 1, 2, {2, 3}, 800);
    // Sound effects are on already, so this call alters no value. It still has to lead to a write,
    // because the music switch turned off during the sitting has so far been kept only in memory.
    UserSettingsModel::model().setSetting(UserSettingsModel::SFX_ACTIVE, true);

    ASSERT_TRUE(game.restart());
    PlayerModel& restarted = PlayerModel::model();  // the new run's
    ASSERT_TRUE(restarted.loadUserData("Ivo"));
    restarted.setSubgame(0);
    expectTheSittingInMemory();
    EXPECT_EQ(restarted.getMissionScore(1), 800);
    EXPECT_EQ(restarted.getGameProgress(), 2);
    EXPECT_EQ(HighScoresModel::model().getSubGameScores(5, 1, 2).size(), 1u);
    EXPECT_TRUE(UserSettingsModel::model().isOn(UserSettingsModel::SFX_ACTIVE));
}

TEST(UnwritableSaves, ARecordWhoseNameIsTakenByAFolderLeavesTheOtherRecordsWorking) {
    testsupport::TempFolder temp;
    // A folder under the record's file name can be neither read as a record nor replaced by one,
    // which blocks this record while its neighbours in the same save folder stay writable.
    fs::create_directories(temp.path() / "game_progress.json");
    e2e::GameSession game({temp.path()});
    ASSERT_TRUE(game.start());
    ASSERT_TRUE(game.started());
    playASitting();
    game.step(120);
    expectTheSittingInMemory();
    EXPECT_TRUE(fs::is_directory(temp.path() / "game_progress.json"));

    ASSERT_TRUE(game.restart());
    // Only the blocked record loses the sitting; the scores and settings below come back from
    // their own files.
    EXPECT_FALSE(PlayerModel::model().hasUsers());
    EXPECT_EQ(HighScoresModel::model().getSubGameScores(5, 0, 2).size(), 1u);
    EXPECT_FALSE(UserSettingsModel::model().isOn(UserSettingsModel::MUSIC_ACTIVE));
}

}  // namespace
