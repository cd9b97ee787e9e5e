// Checks of the shipped missions files: format, fairness of the walls and limits, and that the
// committed files are exactly what the generator makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "missiongen/Generator.h"
#include "missiongen/Grid.h"
#include "missiongen/WallStats.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr int TOPICS = 13;
const fs::path JSON_DIR = fs::path(SHARDMINE_DATA_SRC_DIR) / "json";

// Binary mode keeps the bytes as they are, since the text is compared whole with the generator's
// output. A file that cannot be opened gives an empty string, not an exception.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string fileName(int topic, bool test) {
    return "missions_" + std::to_string(topic) + (test ? "_test.json" : ".json");
}

// A whole integer written as text ("7", "07"), as the game converts pattern keys.
bool parseKey(const std::string& text, int& value) {
    // Nine digits are at most 999,999,999, which fits an int, so stoi below cannot overflow.
    // Signs, spaces and empty text are refused, and value is then left as it was.
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    value = std::stoi(text);
    return true;
}

// The type is tested first because get throws on a string or another non-number. 60.0 is refused,
// as it is stored as a floating-point number.
bool isPositiveInteger(const json& v) {
    return v.is_number_integer() && v.get<long long>() > 0;
}

struct MissionsFile {
    int topic;
    bool test;
    json doc;
    // Keyed by number, so that a mission's "07" finds the pattern stored as "7".
    std::map<int, missiongen::Cells> patterns;
};

// Loads one file for each pair of topic and test flag. A failed ASSERT in SetUp keeps the test
// body from running, so the bodies use the levels array and the parsed patterns without checking
// them again.
class MissionsFiles : public ::testing::TestWithParam<std::tuple<int, bool>> {
  protected:
    void SetUp() override {
        auto [topic, test] = GetParam();
        _file.topic = topic;
        _file.test = test;
        fs::path path = JSON_DIR / fileName(topic, test);
        ASSERT_TRUE(fs::exists(path)) << path;
        // With exceptions turned off, broken JSON gives a discarded value, which the next line
        // reports as a plain failure.
        _file.doc = json::parse(readText(path), nullptr, false);
        ASSERT_FALSE(_file.doc.is_discarded()) << path << " does not parse";
        ASSERT_TRUE(_file.doc.is_object());
        ASSERT_TRUE(_file.doc.contains("patterns") && _file.doc["patterns"].is_object());
        ASSERT_TRUE(_file.doc.contains("levels") && _file.doc["levels"].is_array());
        for (const auto& [key, cells] : _file.doc["patterns"].items()) {
            int id = 0;
            ASSERT_TRUE(parseKey(key, id)) << "pattern key " << key;
            ASSERT_TRUE(cells.is_array()) << "pattern " << key;
            missiongen::Cells codes;
            for (const json& code : cells) {
                ASSERT_TRUE(code.is_number_integer()) << "pattern " << key;
                codes.push_back(code.get<int>());
            }
            // "7" and "07" are different JSON keys but the same id; emplace then inserts nothing
            // and returns false.
            ASSERT_TRUE(_file.patterns.emplace(id, codes).second) << "pattern " << id << " twice";
        }
    }

    MissionsFile _file;
};

TEST_P(MissionsFiles, HasTheMissionCountAndUnlockFlag) {
    const json& doc = _file.doc;
    size_t levels = doc["levels"].size();
    if (_file.test) {
        ASSERT_TRUE(doc.contains("enableall"));
        EXPECT_EQ(doc["enableall"], true);
        EXPECT_GE(levels, 2u);
        EXPECT_LE(levels, 4u);
    } else {
        EXPECT_TRUE(!doc.contains("enableall") || doc["enableall"] == false);
        EXPECT_EQ(levels, 10u);
    }
}

TEST_P(MissionsFiles, PatternsHoldValidCodesAndHang) {
    for (const auto& [id, cells] : _file.patterns) {
        SCOPED_TRACE("pattern " + std::to_string(id));
        EXPECT_LE(cells.size(), static_cast<size_t>(missiongen::grid::MAX_CELLS));
        EXPECT_TRUE(std::all_of(cells.begin(), cells.end(), missiongen::isValidCode));
        // The all_of check holds for an empty pattern and for a wall of obstacles alone; this line
        // refuses both.
        EXPECT_TRUE(std::any_of(cells.begin(), cells.end(), missiongen::isCrystal));
        // An item hanging from nothing would drop at the first hit and hand out free points.
        EXPECT_TRUE(missiongen::floatingItems(cells).empty());
    }
}

TEST_P(MissionsFiles, MissionsNamePatternsAndCarryLimitsAndStars) {
    int index = 0;
    for (const json& mission : _file.doc["levels"]) {
        SCOPED_TRACE("mission " + std::to_string(++index));
        ASSERT_TRUE(mission.is_object());
        ASSERT_TRUE(mission.contains("pattern") && mission["pattern"].is_string());
        int key = 0;
        ASSERT_TRUE(parseKey(mission["pattern"].get<std::string>(), key));
        EXPECT_TRUE(_file.patterns.count(key)) << "no pattern " << key;

        ASSERT_TRUE(mission.contains("stars"));
        const json& stars = mission["stars"];
        ASSERT_TRUE(stars.is_array() && stars.size() == 3);
        ASSERT_TRUE(
            std::all_of(stars.begin(), stars.end(), [](const json& s) { return s.is_number(); }));
        EXPECT_LT(stars[0].get<double>(), stars[1].get<double>());
        EXPECT_LT(stars[1].get<double>(), stars[2].get<double>());

        bool timed = mission.contains("seconds");
        bool counted = mission.contains("bubbles");
        // Two booleans that differ mean one of them is set, so a mission with both limits fails,
        // and so does one with neither.
        EXPECT_NE(timed, counted) << "exactly one of seconds and bubbles";
        for (const char* name : {"seconds", "bubbles"}) {
            if (!mission.contains(name)) {
                continue;
            }
            const json& limit = mission[name];
            ASSERT_TRUE(limit.is_array() && limit.size() == 3) << name;
            EXPECT_TRUE(std::all_of(limit.begin(), limit.end(), isPositiveInteger)) << name;
            // From easy to genius the limit may stay or shrink but not grow: 60, 60, 45 passes and
            // 45, 60, 60 fails.
            EXPECT_GE(limit[0].get<int>(), limit[1].get<int>()) << name;
            EXPECT_GE(limit[1].get<int>(), limit[2].get<int>()) << name;
        }

        if (mission.contains("numberCount")) {
            const json& count = mission["numberCount"];
            bool single = count.is_number() && count.get<double>() > 0;
            bool triple = count.is_array() && count.size() == 3 &&
                          std::all_of(count.begin(), count.end(), [](const json& c) {
                              return c.is_number() && c.get<double>() > 0;
                          });
            EXPECT_TRUE(single || triple);
            // Rounding and multiples make their own number of values.
            EXPECT_NE(_file.topic, 5);
            EXPECT_NE(_file.topic, 12);
        }
    }
}

// Until the bot plays them: a pupil who always answers right clears at least one same-colour
// group per throw, so on every difficulty the limit must cover every group, at a brisk 4
// seconds a throw for timed missions.
TEST_P(MissionsFiles, EveryDifficultyLeavesRoomForTheAlwaysRightPupil) {
    int index = 0;
    for (const json& mission : _file.doc["levels"]) {
        SCOPED_TRACE("mission " + std::to_string(++index));
        int key = 0;
        ASSERT_TRUE(parseKey(mission["pattern"].get<std::string>(), key));
        ASSERT_TRUE(_file.patterns.count(key));
        // Indexing a map with an unknown key would add an empty wall, so the presence check has to
        // come first.
        missiongen::WallStats stats = missiongen::measureWall(_file.patterns[key]);
        ASSERT_LE(stats.bottomUpThrows, stats.groups);
        for (int d = 0; d < 3; ++d) {
            if (mission.contains("bubbles")) {
                // The limit must be greater, not equal: 10 groups need at least 11 bubbles, or 41
                // seconds in the timed check below.
                EXPECT_GT(mission["bubbles"][d].get<int>(), stats.groups) << "difficulty " << d + 1;
            }
            if (mission.contains("seconds")) {
                EXPECT_GT(mission["seconds"][d].get<int>(), 4 * stats.groups)
                    << "difficulty " << d + 1;
            }
        }
        // Easy leaves clear room: at least half as many throws again.
        if (mission.contains("bubbles")) {
            EXPECT_GE(2 * mission["bubbles"][0].get<int>(), 3 * stats.groups);
        }
    }
}

// Test names may hold only letters, digits and underscores and must not repeat within the suite;
// the suffix keeps the two files of a topic apart, as in topic3 and topic3_test.
std::string paramName(const ::testing::TestParamInfo<std::tuple<int, bool>>& info) {
    return "topic" + std::to_string(std::get<0>(info.param)) +
           (std::get<1>(info.param) ? "_test" : "");
}

// Range leaves out its end, hence the + 1: 13 topics with and without the test flag make 26 runs
// of each test.
INSTANTIATE_TEST_SUITE_P(AllTopics, MissionsFiles,
                         ::testing::Combine(::testing::Range(1, TOPICS + 1), ::testing::Bool()),
                         paramName);

TEST(MissionsData, CommittedFilesAreTheGeneratorsOutput) {
    std::set<std::string> generated;
    for (const missiongen::GeneratedFile& file : missiongen::generateMissionFiles()) {
        generated.insert(file.name);
        EXPECT_EQ(readText(JSON_DIR / file.name), file.text)
            << file.name << " differs from the generator; regenerate it (docs/missions.md)";
    }
    // A set keeps a repeated name once, so 26 also means that no two generated files share a name.
    EXPECT_EQ(generated.size(), 2u * TOPICS);
    // The loop above cannot see a file the generator no longer makes, so the folder is searched
    // for those as well.
    for (const fs::directory_entry& entry : fs::directory_iterator(JSON_DIR)) {
        std::string name = entry.path().filename().string();
        // rfind from position 0 can match only at the start, so this is a prefix test.
        if (name.rfind("missions_", 0) == 0) {
            EXPECT_TRUE(generated.count(name)) << name << " is not made by the generator";
        }
    }
}

TEST(MissionsData, SummaryInTheDocsIsUpToDate) {
    std::string doc = readText(fs::path(SHARDMINE_DATA_SRC_DIR) / ".." / "docs" / "missions.md");
    // replaceSummary returns a text without markers unchanged, and the comparison below would then
    // pass with no summary there at all.
    ASSERT_NE(doc.find(missiongen::SUMMARY_BEGIN), std::string::npos);
    EXPECT_EQ(missiongen::replaceSummary(doc, missiongen::generateSummary()), doc);
}

// The walls grow through the ten missions and every topic has its own.
TEST(MissionsData, WallsGrowAndDifferBetweenTopics) {
    std::set<std::string> distinctPatterns;
    for (int topic = 1; topic <= TOPICS; ++topic) {
        SCOPED_TRACE("topic " + std::to_string(topic));
        json doc = json::parse(readText(JSON_DIR / fileName(topic, false)), nullptr, false);
        ASSERT_FALSE(doc.is_discarded());
        // The dump of the whole patterns object stands for the topic's walls; equal dumps merge in
        // the set and leave it smaller than TOPICS.
        distinctPatterns.insert(doc["patterns"].dump());
        std::vector<missiongen::WallStats> walls;
        std::set<std::string> kinds;
        for (const json& mission : doc["levels"]) {
            // The patterns are looked up by text here, so "07" is turned into a number and back to
            // give "7".
            std::string key = std::to_string(std::stoi(mission["pattern"].get<std::string>()));
            walls.push_back(missiongen::measureWall(doc["patterns"][key].get<missiongen::Cells>()));
            kinds.insert(mission.contains("seconds") ? "seconds" : "bubbles");
        }
        ASSERT_EQ(walls.size(), 10u);
        EXPECT_EQ(walls.front().rows, 3);
        EXPECT_EQ(walls.back().rows, 32);
        EXPECT_EQ(kinds.size(), 2u) << "both timed and throw-limited missions";
        for (size_t i = 0; i < walls.size(); ++i) {
            SCOPED_TRACE("mission " + std::to_string(i + 1));
            // Missions 1 to 3 have two or three colours, later ones up to seven.
            EXPECT_LE(walls[i].colours, i < 3 ? 3 : 7);
            EXPECT_GE(walls[i].colours, 2);
            if (i > 0) {
                EXPECT_GE(walls[i].rows, walls[i - 1].rows);
                EXPECT_GE(walls[i].colours, walls[i - 1].colours);
            }
            // Comparing with a condition checks both ways: missions 1 to 3 must have no rock or
            // iron, and from mission 4 on there must be at least one. Bombs follow the same rule
            // from mission 5.
            EXPECT_EQ(walls[i].rocks + walls[i].irons > 0, i >= 3);
            EXPECT_EQ(walls[i].bombs > 0, i >= 4);
        }
        EXPECT_EQ(walls.back().colours, 7);
    }
    EXPECT_EQ(distinctPatterns.size(), static_cast<size_t>(TOPICS));
}

}  // namespace
