/*
 * Checks that one pupil's progress can be carried between devices as text and merged there. The
 * tests use playOn to fill the player, facts and high score models under a FileStoreFixture that
 * stands for one device, take the text from progressText, and pass it to loadProgressText under
 * another fixture. The models are reached through static model() calls, so the first fixture goes
 * out of scope before the next is made, and the text is what crosses over. The rules held are that
 * a repeated load adds nothing, mission scores keep the best, answers from different devices add
 * up, and a refused text leaves the records as they were.
 */
#include "model/ProgressTransfer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/platform/RecordStoreTestSupport.h"
#include "general/SubGameIds.h"
#include "model/AppModel.h"
#include "model/FactsModel.h"
#include "model/HighScoresModel.h"
#include "model/PlayerModel.h"
#include "model/UserSettingsModel.h"
#include "src/model/ModelTestSupport.h"

using testsupport::readFile;

namespace {

constexpr int32_t TOPIC = SubGameIds::MULTIPLICATION;

// The first objective multiplication offers.
std::optional<int32_t> AppModelObjective() {
    const auto ids = AppModel::objectiveIdsOf(TOPIC);
    // No value and an empty list both become nullopt, so begin() is not dereferenced on an empty
    // list.
    if (!ids || ids->empty()) {
        return std::nullopt;
    }
    return *ids->begin();
}

// Fills in just the display text. playOn passes the same text for each answer, so its answers
// gather in one fact, and the tests expect factsOf to hold a single entry with the whole count.
ValueData question(const std::string& text) {
    ValueData q;
    q.display = text;
    return q;
}

// Every record file of a save folder, by name, to see that nothing changed.
std::map<std::string, std::string> folderContents(const std::filesystem::path& folder) {
    // Keys are bare file names, so comparing two of these maps shows a file added, removed or
    // altered. Subfolders are not walked.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files[entry.path().filename().string()] = readFile(entry.path());
    }
    return files;
}

// What a pupil does on one device: a saved game with two missions won, a few answers, a
// high score.
void playOn(const std::string& name, int64_t score, int answers) {
    PlayerModel& players = PlayerModel::model();
    if (!players.loadUserData(PlayerModel::playerKey(name))) {
        // A failed ASSERT here returns from playOn alone; the calling test carries on.
        ASSERT_TRUE(players.newUserData(name));
    }
    if (!players.hasSubGames()) {
        players.setSubgame(players.addSubGame(TOPIC));
        players.setLevels({*AppModelObjective()});
        players.setDifficulty(1);
    } else {
        players.setSubgame(0);
    }
    // The arguments pick the expected values: a score of 800 gives mission 0 two stars and mission
    // 1 a score of 400, while 900 gives three stars and 450.
    players.setGameProgress(0, score, score >= 900 ? 3 : 2);
    players.setGameProgress(1, score / 2, 1);
    for (int i = 0; i < answers; ++i) {
        // Even turns count as right, so 4 answers give 2 right and 2 answers give 1.
        FactsModel::model().count(players.userName(), TOPIC, 0, question("7 x 8 = ?"), i % 2 == 0,
                                  nullptr);
    }
    FactsModel::model().flush();
    HighScoresModel::model().addScore(players.userName(), players.displayName(), TOPIC, 0, 1, {},
                                      static_cast<double>(score));
}

}  // namespace

TEST(ProgressTransfer, APupilsProgressMovesToAFreshDeviceAndLoadingItAgainChangesNothing) {
    std::string file;
    {
        testsupport::FileStoreFixture laptop;
        playOn("Zoë K", 800, 3);
        const std::optional<std::string> text = progresstransfer::progressText("Zoë_K");
        ASSERT_TRUE(text);
        file = *text;
        // An unknown player yields no text at all, rather than a file with nothing in it.
        EXPECT_FALSE(progresstransfer::progressText("Nobody"));
        EXPECT_EQ(progresstransfer::suggestedFileName("Zoë_K"), "Zoë_K.shardmine-progress.json");
        // The folder part is dropped, so a player name cannot steer the suggested file into
        // another folder.
        EXPECT_EQ(progresstransfer::suggestedFileName("../x"), "x.shardmine-progress.json");
    }
    testsupport::FileStoreFixture tablet;
    const progresstransfer::Loaded loaded = progresstransfer::loadProgressText(file);
    ASSERT_TRUE(loaded.ok) << loaded.error;
    EXPECT_TRUE(loaded.changed);
    EXPECT_EQ(loaded.player, "Zoë_K");
    EXPECT_EQ(loaded.displayName, "Zoë K");
    PlayerModel& players = PlayerModel::model();
    ASSERT_TRUE(players.loadUserData("Zoë_K"));
    players.setSubgame(0);
    // 800 is below the 900 that playOn needs for three stars, hence two; the progress of 2 stands
    // for the two missions it recorded.
    EXPECT_EQ(players.getMissionScore(0), 800);
    EXPECT_EQ(players.getMissionStars(0), 2);
    EXPECT_EQ(players.getGameProgress(), 2);
    ASSERT_EQ(FactsModel::model().factsOf("Zoë_K").size(), 1u);
    EXPECT_EQ(FactsModel::model().factsOf("Zoë_K")[0]->asked, 3);
    EXPECT_EQ(HighScoresModel::model().getSubGameScores(TOPIC, 0, 1).size(), 1u);

    // Loading the same file again changes nothing, on disk either.
    const auto before = folderContents(tablet.folder());
    const progresstransfer::Loaded again = progresstransfer::loadProgressText(file);
    EXPECT_TRUE(again.ok);
    // A repeated load is still accepted, so ok stays true and changed alone tells that nothing was
    // new.
    EXPECT_FALSE(again.changed);
    EXPECT_EQ(folderContents(tablet.folder()), before);
    EXPECT_EQ(FactsModel::model().factsOf("Zoë_K")[0]->asked, 3);
    EXPECT_EQ(HighScoresModel::model().getSubGameScores(TOPIC, 0, 1).size(), 1u);
}

TEST(ProgressTransfer, TwoDevicesAnswersAddUpAndEachMissionKeepsTheBest) {
    std::string fromLaptop, fromTablet;
    {
        testsupport::FileStoreFixture laptop;
        playOn("Ann", 900, 4);
        fromLaptop = *progresstransfer::progressText("Ann");
    }
    {
        testsupport::FileStoreFixture tablet;
        playOn("Ann", 600, 2);
        fromTablet = *progresstransfer::progressText("Ann");
    }
    // The teacher's machine gathers both.
    testsupport::FileStoreFixture teacher;
    ASSERT_TRUE(progresstransfer::loadProgressText(fromLaptop).ok);
    ASSERT_TRUE(progresstransfer::loadProgressText(fromTablet).ok);
    // The laptop's file comes a second time, after the tablet's. Its 4 answers must not be added
    // again: the total is 4 + 2 = 6, not 10.
    ASSERT_TRUE(progresstransfer::loadProgressText(fromLaptop).ok);
    PlayerModel& players = PlayerModel::model();
    ASSERT_TRUE(players.loadUserData("Ann"));
    ASSERT_EQ(players.getSubgames().size(), 1u);  // the same topic's game, met twice
    players.setSubgame(0);
    EXPECT_EQ(players.getMissionScore(0), 900);
    EXPECT_EQ(players.getMissionStars(0), 3);
    // Mission 1 is merged apart from mission 0: the laptop brought 900 / 2 = 450 and the tablet
    // 600 / 2 = 300, so 450 stays.
    EXPECT_EQ(players.getMissionScore(1), 450);
    const auto facts = FactsModel::model().factsOf("Ann");
    ASSERT_EQ(facts.size(), 1u);
    EXPECT_EQ(facts[0]->asked, 6);
    // Right answers add up as well: 2 of the laptop's 4 and 1 of the tablet's 2.
    EXPECT_EQ(facts[0]->right, 3);
    const auto rows = HighScoresModel::model().getSubGameScores(TOPIC, 0, 1);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].score, 900);
    EXPECT_EQ(rows[1].score, 600);

    // The teacher's own copy, saved and loaded back, still counts six.
    const std::string gathered = *progresstransfer::progressText("Ann");
    EXPECT_FALSE(progresstransfer::loadProgressText(gathered).changed);
    // Loading the facts again checks the count in the stored record, not just the one held in
    // memory.
    FactsModel::model().load();
    EXPECT_EQ(FactsModel::model().factsOf("Ann")[0]->asked, 6);
}

TEST(ProgressTransfer, ARefusedFileChangesNothing) {
    testsupport::FileStoreFixture device;
    playOn("Bo", 500, 1);
    const auto before = folderContents(device.folder());
    std::string text = *progresstransfer::progressText("Bo");
    // Swaps the first "Bo", quotes included, for another JSON string holding markup and an escaped
    // control character. The text still parses, so the refusal has to come from checking the
    // value.
    text.replace(text.find("\"Bo\""), 4, "\"<script>\\u0007\"");
    // The other two are over five million unclosed braces, and valid JSON that has none of the
    // expected content.
    for (const std::string& bad : {text, std::string(5 << 20, '{'), std::string("{}")}) {
        const progresstransfer::Loaded loaded = progresstransfer::loadProgressText(bad);
        EXPECT_FALSE(loaded.ok);
        EXPECT_FALSE(loaded.error.empty());
    }
    auto after = folderContents(device.folder());
    after.erase("device.json");  // saving made this device's id
    auto expected = before;
    expected.erase("device.json");
    EXPECT_EQ(after, expected);
}

// The pupil's play-help switches and a calm row go with the progress file; on the other device
// the later change of each switch wins, and loading the same file again changes nothing.
TEST(ProgressTransfer, PlayHelpSwitchesAndCalmRowsMoveWithThePupil) {
    std::string file;
    {
        testsupport::FileStoreFixture laptop;
        playOn("Ann", 700, 1);
        // The last argument marks the row as calm. Its 300 is lower than the 700 from playOn,
        // which fixes the order of the rows checked below.
        HighScoresModel::model().addScore("Ann", "Ann", TOPIC, 0, 1, {}, 300, true);
        UserSettingsModel& settings = UserSettingsModel::model();
        settings.setSetting(UserSettingsModel::READ_ALOUD, true);
        settings.setSetting(UserSettingsModel::SWITCH_MODE, "one");
        settings.setSetting(UserSettingsModel::SFX_ACTIVE,
                            false);  // the device's own, not the pupil's
        file = *progresstransfer::progressText("Ann");
    }
    const nlohmann::json json = nlohmann::json::parse(file);
    EXPECT_EQ(json["pupil"]["settings"]["readAloud"]["value"], true);
    EXPECT_FALSE(json["pupil"]["settings"].contains("sfxActive"));

    testsupport::FileStoreFixture chromebook;
    ASSERT_TRUE(progresstransfer::loadProgressText(file).ok);
    UserSettingsModel& settings = UserSettingsModel::model();
    EXPECT_TRUE(settings.isOptedIn(UserSettingsModel::READ_ALOUD));
    EXPECT_EQ(settings.getSetting(UserSettingsModel::SWITCH_MODE), "one");
    // The laptop had this off, but the file does not carry it, so this device keeps its own value,
    // which is on.
    EXPECT_TRUE(settings.isOn(UserSettingsModel::SFX_ACTIVE));
    const auto rows = HighScoresModel::model().getSubGameScores(TOPIC, 0, 1);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(rows[0].calm);
    EXPECT_TRUE(rows[1].calm);
    // Taken after the first load, so the comparison sees just what the second load does.
    const auto before = folderContents(chromebook.folder());
    EXPECT_FALSE(progresstransfer::loadProgressText(file).changed);
    EXPECT_EQ(folderContents(chromebook.folder()), before);

    // Switched off here after the file was saved: the file does not switch it on again.
    nlohmann::json older = json;
    // The test saves and switches within moments, so the stamp is moved years back to make the
    // local change clearly the later one.
    older["pupil"]["settings"]["readAloud"]["at"] = "2020-01-01T00:00:00Z";
    settings.setSetting(UserSettingsModel::READ_ALOUD, false);
    // A file whose switch loses to the newer local one is still accepted; ok does not mean that
    // each value was taken over.
    ASSERT_TRUE(progresstransfer::loadProgressText(older.dump()).ok);
    EXPECT_FALSE(settings.isOptedIn(UserSettingsModel::READ_ALOUD));
}
