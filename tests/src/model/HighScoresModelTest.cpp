/*
 * Checks the tables of HighScoresModel: their order, their limit of ten rows, and how they are
 * written and read back. Rows go in through addScore(), which also writes the record, and
 * restart() loads that record into the same model object to show what would survive a new run.
 * Topic, mission and difficulty together select a table. The last tests replace the record with
 * damaged text or the store with one that refuses writes.
 */
#include "model/HighScoresModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/MemoryRecordStore.h"
#include "engine/platform/RecordStoreTestSupport.h"

using testsupport::readFile;
using testsupport::writeFile;

namespace {

class HighScoresModelTest : public ::testing::Test {
  protected:
    // Loading at the start drops the rows an earlier test left in the model.
    void SetUp() override { restart(); }

    HighScoresModel& restart() {
        HighScoresModel::model().load();
        return HighScoresModel::model();
    }
    std::filesystem::path recordFile() const { return files.folder() / "high_scores.json"; }

    // Enters rows named by their score order ("p0", "p1", ...) into topic 7, mission 0, medium.
    void enter(const std::vector<double>& scores) {
        // The counter runs on over several calls and counts rejected scores too, so a name tells
        // which attempt a row came from.
        for (double score : scores) {
            const std::string name = "p" + std::to_string(counter++);
            scoresModel.addScore(name, name + " shown", 7, 0, 2, {1}, score);
        }
    }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const HighScoreRow& row : scoresModel.getSubGameScores(7, 0, 2)) {
            // Name and score in one string let a whole table be compared at once, order included.
            out.push_back(row.playerName + "=" + std::to_string(static_cast<int>(row.score)));
        }
        return out;
    }

    testsupport::FileStoreFixture files;
    HighScoresModel& scoresModel = HighScoresModel::model();
    int counter = 0;
};

}  // namespace

TEST_F(HighScoresModelTest, TheFirstScoreIsEnteredEvenWhenItIsZero) {
    EXPECT_TRUE(scoresModel.getSubGameScores(7, 0, 2).empty());
    enter({0});
    EXPECT_EQ(names(), (std::vector<std::string>{"p0=0"}));
    // Reading back after a restart shows that the zero score reached the record with its names and
    // levels.
    std::vector<HighScoreRow> rows = restart().getSubGameScores(7, 0, 2);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (HighScoreRow{"p0", "p0 shown", {1}, 0}));
}

TEST_F(HighScoresModelTest, ANewRowGoesAboveOlderRowsWithTheSameScore) {
    enter({900, 700, 500, 700});
    EXPECT_EQ(names(), (std::vector<std::string>{"p0=900", "p3=700", "p1=700", "p2=500"}));
}

TEST_F(HighScoresModelTest, AFullTableKeepsTenRows) {
    enter({900, 800, 700, 600, 500, 400, 300, 200, 100, 50});
    ASSERT_EQ(names().size(), 10u);

    // This is p10. It goes above the equal p9, which becomes the eleventh row and is cut.
    enter({50});  // takes the last slot; the older 50 drops out
    std::vector<std::string> table = names();
    ASSERT_EQ(table.size(), 10u);
    EXPECT_EQ(table[8], "p8=100");
    EXPECT_EQ(table[9], "p10=50");

    // The file is removed first, so finding it again proves that the rejected score still caused a
    // write.
    std::filesystem::remove(recordFile());
    enter({40});  // not entered, but the record is written all the same
    EXPECT_EQ(names(), table);
    EXPECT_TRUE(std::filesystem::exists(recordFile()));

    enter({1000});
    table = names();
    ASSERT_EQ(table.size(), 10u);
    EXPECT_EQ(table[0], "p12=1000");
    // p12 enters at the top and pushes out p10, so the 100 of p8 is last.
    EXPECT_EQ(table[9], "p8=100");
}

TEST_F(HighScoresModelTest, TopicsMissionsAndDifficultiesHaveSeparateTables) {
    scoresModel.addScore("a", "A", 7, 0, 2, {}, 10);
    scoresModel.addScore("b", "B", 8, 0, 2, {}, 20);
    scoresModel.addScore("c", "C", 7, 2, 2, {}, 30);
    scoresModel.addScore("d", "D", 7, 0, 3, {}, 40);
    scoresModel.addScore("a", "A", 7, 0, 2, {}, 15);  // one player may hold several rows
    restart();
    EXPECT_EQ(scoresModel.getSubGameScores(7, 0, 2).size(), 2u);
    EXPECT_EQ(scoresModel.getSubGameScores(8, 0, 2)[0].playerName, "b");
    EXPECT_EQ(scoresModel.getSubGameScores(7, 2, 2)[0].playerName, "c");
    EXPECT_EQ(scoresModel.getSubGameScores(7, 0, 3)[0].playerName, "d");
    EXPECT_TRUE(scoresModel.getSubGameScores(7, 1, 2).empty());

    nlohmann::json disk = nlohmann::json::parse(readFile(recordFile()));
    // Missions are positions in an array, so a row for mission 2 makes three entries, and the
    // unused mission 1 between them is null.
    EXPECT_EQ(disk["sg_7"].size(), 3u);
    EXPECT_TRUE(disk["sg_7"][1].is_null());  // never asked for before that write
    // The 15 stands above the earlier 10 of the same player, and a row without levels is stored
    // with an empty list.
    EXPECT_EQ(disk["sg_7"][0]["dif_2"][0],
              nlohmann::json::parse(
                  R"({"playerName":"a","playerDisplayName":"A","levels":[],"score":15})"));
}

TEST_F(HighScoresModelTest, TheFixtureRecordIsReadAndWrittenBackUnchanged) {
    const std::string original =
        readFile(std::string(SHARDMINE_FIXTURES_DIR) + "/records/high_scores.json");
    writeFile(recordFile(), original);
    restart();
    std::vector<HighScoreRow> rows = scoresModel.getSubGameScores(7, 1, 2);
    ASSERT_EQ(rows.size(), 2u);
    // The leading space of the display name is kept.
    EXPECT_EQ(rows[0], (HighScoreRow{"Ann_Lee", " Ann Lee", {1, 3}, 2350}));
    EXPECT_EQ(rows[1].playerDisplayName, "Zo\xC3\xAB \"\xF0\x9F\x98\x80\"");
    EXPECT_EQ(scoresModel.getSubGameScores(13, 0, 3)[0].score, 0);

    // A score too low for the full table is not entered; the record is written unchanged.
    std::filesystem::remove(recordFile());
    scoresModel.addScore("x", "x", 7, 1, 1, {}, 50);
    EXPECT_EQ(readFile(recordFile()), original);
}

TEST_F(HighScoresModelTest, AnUnreadableRecordIsKeptAsideAndAnEmptyOneIsUsed) {
    // Text that is not JSON, a topic that is not a list, a row without its other fields, and a
    // level that is not a number. One bad row is enough to set the whole record aside.
    for (const std::string text :
         {"nope", "{\"sg_7\": 5}", "{\"sg_7\": [{\"dif_2\": [{\"playerName\": \"a\"}]}]}",
          "{\"sg_7\": [{\"dif_2\": [{\"playerName\": \"a\", \"playerDisplayName\": \"a\", "
          "\"levels\": [\"x\"], \"score\": 1}]}]}"}) {
        SCOPED_TRACE(text);
        // Each case needs an empty folder, because the files in it are counted afterwards.
        std::filesystem::remove_all(files.folder());
        std::filesystem::create_directories(files.folder());
        writeFile(recordFile(), text);
        restart();
        EXPECT_TRUE(scoresModel.getSubGameScores(7, 0, 2).empty());
        enter({100});
        // The two files are the damaged record under its new name and the fresh one written by
        // enter().
        ASSERT_EQ(testsupport::fileNames(files.folder()).size(), 2u);
        EXPECT_EQ(readFile(files.folder() / testsupport::fileNames(files.folder())[0]), text);
    }
}

TEST_F(HighScoresModelTest, ARefusedWriteKeepsTheTableInMemory) {
    eng::MemoryRecordStore refusing;
    refusing.setRefuseWrites(true);
    testsupport::useRecords(refusing);
    restart();
    enter({300});
    EXPECT_EQ(names(), (std::vector<std::string>{"p0=300"}));
    // The store still has nothing under this name, so the row lives only in the model.
    EXPECT_EQ(refusing.load("high_scores"), std::nullopt);
    // The local store is destroyed at the end of the test, so the records are pointed back at the
    // fixture's store first.
    testsupport::useRecords(files.store());
}
