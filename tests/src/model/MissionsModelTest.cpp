/*
 * Checks how the missions model takes in a JSON file of missions and patterns, hands them out by
 * index and key, and refuses a faulty file with an exact message. The model is one shared
 * instance, so the fixture fills it with the good file before a test and empties it afterwards.
 * Data reaches the model as text or through a provider that points at parsed JSON, while a static
 * read checks a file and leaves the model alone. A refused load leaves the model empty instead of
 * keeping the earlier missions.
 */
#include "model/MissionsModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/RecordStoreTestSupport.h"

namespace {

std::string fixture(const std::string& name) {
    return testsupport::readFile(std::string(SHARDMINE_FIXTURES_DIR) + "/missions/" + name);
}

class MissionsModelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on without
        // the twelve good missions.
        ASSERT_TRUE(missions.loadText(fixture("missions_good.json"), "json/missions_2.json"));
    }
    void TearDown() override {
        // A provider may refer to locals of the test that set it, as the first one in the refresh
        // test does, so it must not stay behind in the shared model.
        missions.setProvider({});
        missions.clear();
    }

    MissionsModel& missions = MissionsModel::model();
};

}  // namespace

TEST_F(MissionsModelTest, HandsOutMissionsAndPatternsByIndexAndKey) {
    EXPECT_FALSE(missions.enableAll());
    EXPECT_EQ(missions.getMissionCount(), 12);
    EXPECT_EQ(missions.error(), "");

    const MissionData* first = missions.getMission(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->patternKey, 1);
    EXPECT_EQ(first->bubbles, (std::array<int32_t, 3>{10, 8, 4}));
    // A mission needs "seconds" or "bubbles". This one gives only bubbles, and the missing limit
    // reads as nullopt, not as zero.
    EXPECT_EQ(first->seconds, std::nullopt);
    EXPECT_EQ(first->numberCounts, (std::array<double, 3>{4, 8, 9}));
    EXPECT_EQ(first->stars, (std::array<double, 3>{10, 1600, 2200}));

    // "07" names the pattern "7", whatever the order of the keys in the file.
    const MissionData* second = missions.getMission(1);
    EXPECT_EQ(second->pattern, "07");
    // Fatal, because the next line dereferences the pointer.
    ASSERT_NE(missions.getPattern(second->patternKey), nullptr);
    EXPECT_EQ(missions.getPattern(second->patternKey)->size(), 23u);
    EXPECT_EQ(second->numberCount, 12);
    EXPECT_EQ(missions.getPattern(10)->at(9), 100);
    EXPECT_EQ(missions.getPattern(3), nullptr);

    // Twelve missions have the indices 0 to 11, so 12 is the first one past the end. Both sides
    // out of range give null.
    EXPECT_EQ(missions.getMission(12), nullptr);
    EXPECT_EQ(missions.getMission(-1), nullptr);
}

TEST_F(MissionsModelTest, AListStopsAtTheEndOfTheMissions) {
    // Ten missions are asked for from index 10, but only 10 and 11 exist, so the list is cut to
    // two.
    std::vector<const MissionData*> list = missions.getMissionsList(10, 10);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], missions.getMission(10));
    EXPECT_EQ(list[1], missions.getMission(11));
    EXPECT_EQ(missions.getMissionsList(0, 10).size(), 10u);
    EXPECT_TRUE(missions.getMissionsList(12, 10).empty());
}

TEST_F(MissionsModelTest, RefreshTakesTheCurrentFileFromTheProvider) {
    nlohmann::json file = nlohmann::json::parse(fixture("enableall.json"));
    // The source carries a pointer to the JSON, so the local file has to stay alive until the
    // refresh has run.
    missions.setProvider([&] { return MissionsModel::Source{"json/missions_5.json", &file}; });
    missions.refreshMissionsData();
    EXPECT_TRUE(missions.enableAll());
    EXPECT_EQ(missions.getMissionCount(), 1);
    EXPECT_EQ(missions.fileName(), "json/missions_5.json");

    // A null pointer means the file could not be had. The refresh then drops the mission loaded
    // above and reports an error under the new file name.
    missions.setProvider([] { return MissionsModel::Source{"json/missions_6.json", nullptr}; });
    missions.refreshMissionsData();
    EXPECT_EQ(missions.getMissionCount(), 0);
    EXPECT_EQ(missions.error(), "json/missions_6.json: the file was not loaded");
}

TEST_F(MissionsModelTest, ABrokenFileIsRefusedWithAMessageNamingTheFileAndTheFault) {
    struct Case {
        std::string file;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"broken_json.json", "broken_json.json: not valid JSON"},
        {"not_object.json", "not_object.json: the file must hold a JSON object"},
        {"levels_missing.json", "levels_missing.json: \"levels\" must be an array of missions"},
        {"unknown_pattern.json",
         "unknown_pattern.json: levels[1]: \"pattern\" \"4\" names no pattern"},
        {"pattern_not_integer.json",
         "pattern_not_integer.json: levels[0]: \"pattern\" \"one\" is not an integer"},
        {"bad_cell.json", "bad_cell.json: patterns \"1\": cell 2 holds 8, not a valid cell code"},
        {"no_limit.json", "no_limit.json: levels[0]: needs \"seconds\" or \"bubbles\""},
        {"short_stars.json",
         "short_stars.json: levels[0]: \"stars\" must be an array of 3 numbers"},
        {"duplicate_key.json",
         "duplicate_key.json: patterns \"7\": a second pattern with the key 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Loading the good file again before each case gives the model twelve missions, so the
        // zero count below shows that the refusal cleared them.
        ASSERT_TRUE(missions.loadText(fixture("missions_good.json"), "good"));
        EXPECT_FALSE(missions.loadText(fixture(c.file), c.file));
        // The message starts with the name passed to loadText, which here is the bare fixture
        // name.
        EXPECT_EQ(missions.error(), c.message);
        EXPECT_EQ(missions.getMissionCount(), 0);
        EXPECT_EQ(missions.getMission(0), nullptr);
        EXPECT_TRUE(missions.getMissionsList(0, 10).empty());
    }
}

// A deeply nested value where a cell or a key belongs is named by its kind in the message,
// never written out whole.
TEST_F(MissionsModelTest, DeeplyNestedValuesAreNamedByTheirKind) {
    // The brackets balance, so the text is well-formed JSON and the fault lies only in where the
    // value stands.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // Cells are counted from zero: in [1, deep] the nested value is cell 1.
    EXPECT_FALSE(missions.loadText(R"({"patterns": {"1": [1, )" + deep + "]}}", "cell.json"));
    EXPECT_EQ(missions.error(),
              "cell.json: patterns \"1\": cell 1 holds an array, not a valid cell code");
    EXPECT_FALSE(missions.loadText(
        R"({"patterns": {"1": [1]}, "levels": [{"pattern": )" + deep + "}]}", "key.json"));
    EXPECT_EQ(missions.error(), "key.json: levels[0]: \"pattern\" an array is not an integer");
}

TEST_F(MissionsModelTest, AFileCanBeCheckedWithoutLoadingIt) {
    std::string error;
    auto file =
        MissionsModel::read(nlohmann::json::parse(fixture("no_limit.json")), "x.json", error);
    EXPECT_EQ(file, std::nullopt);
    EXPECT_EQ(error, "x.json: levels[0]: needs \"seconds\" or \"bubbles\"");
    // The faulty file was only checked, so the missions from SetUp are still there.
    EXPECT_EQ(missions.getMissionCount(), 12);
}

// A pattern may hold up to the cells of a wall of 64 rows; one more cell and the file is
// refused, before the field would make an item for each.
TEST_F(MissionsModelTest, APatternLargerThanAWallIsRefused) {
    // Builds a file that is valid apart from its number of cells, so that a refusal can only come
    // from the size. For n = 3 the cells read "1,1,1".
    auto withCells = [](size_t n) {
        std::string cells;
        for (size_t i = 0; i < n; ++i) {
            cells += i ? ",1" : "1";
        }
        return R"({"patterns": {"1": [)" + cells +
               R"(]}, "levels": [{"pattern": "1", "seconds": [60, 60, 60], "stars": [1, 2, 3]}]})";
    };
    // The sizes and the message below are written for a limit of 480, so a changed limit stops the
    // test here.
    ASSERT_EQ(MissionsModel::MAX_PATTERN_CELLS, 480u);
    EXPECT_TRUE(missions.loadText(withCells(480), "full.json")) << missions.error();
    EXPECT_EQ(missions.getPattern(1)->size(), 480u);
    // 481 is the first size over the limit; the million shows that a far larger pattern gets the
    // same plain message.
    for (size_t n : {481, 1'000'000}) {
        EXPECT_FALSE(missions.loadText(withCells(n), "big.json"));
        EXPECT_EQ(missions.error(), "big.json: patterns \"1\": holds " + std::to_string(n) +
                                        " cells, more than a wall can (480)");
    }
}
