/*
 * Checks that a teacher's set survives being written and read back, both as JSON text and as a
 * link fragment, and that the readers turn down bad input with a telling message. week3() supplies
 * one good set; edited() writes it out, lets a test change the JSON and returns the text. The
 * readers take objectives() as a callback, so the tests decide which topics and objectives exist.
 * A read yields either a set or an error text, and the tests look at the set before using it.
 */
#include "records/TeacherSet.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace records;
using Json = nlohmann::json;

namespace {

// Two topics with a few objectives, as the game's registry would answer.
std::optional<std::set<int32_t>> objectives(int32_t topic) {
    // Topic 7 is the one week3() uses. Objective 1 is left out here but present in topic 2, so a
    // refusal of 1 shows that objectives are checked within their own topic.
    if (topic == 7) {
        return std::set<int32_t>{12, 13, 14};
    }
    if (topic == 2) {
        return std::set<int32_t>{1, 2};
    }
    // No value means the topic is unknown, which the reader reports differently from a known topic
    // lacking an objective.
    return std::nullopt;
}

// Worked lines, time limits and reading aloud all differ from their defaults here, so a field lost
// in writing would come back as its default and break the comparison. Practice stays unset,
// because a set with both missions and practice is refused.
TeacherSet week3() {
    TeacherSet set;
    set.name = "Week 3: the 6 and 8 times tables";
    set.topic = 7;
    set.objectives = {12, 14};
    set.difficulty = 1;
    set.missions = {0, 1, 2};
    set.workedLines = false;
    set.timeLimits = TeacherSet::TimeLimits::RELAXED;
    set.readAloud = true;
    return set;
}

TEST(TeacherSet, ReadsBackWhatItWroteFromAFileAndALink) {
    const TeacherSet set = week3();
    SetRead read = readSet(writeSet(set), objectives);
    ASSERT_TRUE(read.set) << read.error;
    EXPECT_EQ(*read.set, set);
    const std::string link = setLinkFragment(set);
    // Searching backwards from position 0 can only match at the very start.
    EXPECT_EQ(link.rfind("#set=", 0), 0u);
    // The search starts at 5 to skip the prefix, whose own "=" at index 4 would match. The rest
    // must avoid the base64 characters that have a meaning of their own in URLs.
    EXPECT_EQ(link.find_first_of("+/=", 5), std::string::npos);
    read = readSetLink(link, objectives);
    ASSERT_TRUE(read.set) << read.error;
    EXPECT_EQ(*read.set, set);
}

TEST(TeacherSet, AMinimalSetTakesTheDefaults) {
    const SetRead read = readSet(
        R"({"format":"shardmine-set","version":1,"name":"Sums","topic":2,"objectives":[1]})",
        objectives);
    ASSERT_TRUE(read.set) << read.error;
    EXPECT_FALSE(read.set->difficulty);
    EXPECT_TRUE(read.set->missions.empty());
    EXPECT_FALSE(read.set->practice);
    // Worked lines are the one flag here that is on when left out.
    EXPECT_TRUE(read.set->workedLines);
    EXPECT_EQ(read.set->timeLimits, TeacherSet::TimeLimits::NORMAL);
    EXPECT_FALSE(read.set->pupilMayChangeObjectives);
    EXPECT_FALSE(read.set->readAloud);
    // Written back, a set without reading aloud says nothing of it, as sets did before.
    EXPECT_EQ(writeSet(*read.set).find("readAloud"), std::string::npos);
}

// Starting from a valid set means the edit alone can cause the refusal. The JSON is passed as
// mutable, so assigning to an absent key such as "practice" adds it.
std::string edited(const std::function<void(Json&)>& edit) {
    Json json = Json::parse(writeSet(week3()));
    edit(json);
    return json.dump();
}

TEST(TeacherSet, RefusesDamagedOversizedAndHostileSetsWithAMessage) {
    // Each case holds a label, the input and a part of the expected message. The 1 MB name must
    // report the size, not the 80 character limit it also breaks, so the size check has to come
    // first.
    const std::vector<std::tuple<const char*, std::string, const char*>> cases = {
        {"not JSON", "{\"format\":\"shardmine-set\",", "not valid JSON"},
        {"a progress file", R"({"format":"shardmine-progress","version":1})",
         "not a Shard Mine set"},
        {"1 MB of text", edited([](Json& j) { j["name"] = std::string(1 << 20, 'x'); }),
         "too large"},
        {"script in the name", edited([](Json& j) { j["name"] = "<script>alert(1)</script>"; }),
         "plain name"},
        {"a script address", edited([](Json& j) { j["name"] = "JavaScript:alert(1)"; }),
         "plain name"},
        {"control characters", edited([](Json& j) { j["name"] = "Week\u0007 3"; }),
         "control characters"},
        {"long name", edited([](Json& j) { j["name"] = std::string(81, 'x'); }), "longer than 80"},
        {"no name", edited([](Json& j) { j.erase("name"); }), "\"name\" is missing"},
        {"unknown topic", edited([](Json& j) { j["topic"] = 99; }), "topic the game does not have"},
        {"impossible objective", edited([](Json& j) {
             // 12 is valid for topic 7, so the message has to pick out 999.
             j["objectives"] = {12, 999};
         }),
         "objective its topic does not have (999)"},
        {"objective of another topic", edited([](Json& j) { j["objectives"] = {1}; }),
         "objective its topic does not have (1)"},
        {"no objectives", edited([](Json& j) { j["objectives"] = Json::array(); }),
         "no objectives"},
        {"an objective twice", edited([](Json& j) {
             j["objectives"] = {12, 12};
         }),
         "twice"},
        {"objectives not numbers", edited([](Json& j) { j["objectives"] = {"12"}; }),
         "not a possible number"},
        {"difficulty 4", edited([](Json& j) { j["difficulty"] = 4; }), "\"difficulty\""},
        {"mission -1", edited([](Json& j) { j["missions"] = {-1}; }), "\"missions\""},
        {"missions and practice", edited([](Json& j) { j["practice"] = true; }), "choose one"},
        {"time limits unknown", edited([](Json& j) { j["options"]["timeLimits"] = "none"; }),
         "\"timeLimits\""},
        {"read aloud not a flag", edited([](Json& j) { j["options"]["readAloud"] = "yes"; }),
         "\"readAloud\" is not true or false"},
        {"newer", edited([](Json& j) { j["version"] = 7; }), "newer Shard Mine"},
    };
    for (const auto& [what, text, message] : cases) {
        SCOPED_TRACE(what);
        const SetRead read = readSet(text, objectives);
        EXPECT_FALSE(read.set);
        EXPECT_NE(read.error.find(message), std::string::npos) << read.error;
    }
    // For links only the refusal is checked, not the reason: text that does not decode, an
    // overlong payload, and a fragment with another prefix.
    EXPECT_FALSE(readSetLink("#set=%%%", objectives).set);
    EXPECT_FALSE(readSetLink("#set=" + std::string(40000, 'A'), objectives).set);
    EXPECT_FALSE(readSetLink("#play=1", objectives).set);
}

}  // namespace
