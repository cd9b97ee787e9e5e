/*
 * Checks that a pupil's progress survives being written to text and read back, and that unusable
 * texts are refused with a fitting message. sample() builds one filled-in record that the tests
 * start from, either as a struct or, through edited(), as JSON with a single change.
 * readProgress() gives a file or an error text, so tests look at read.file before they use the
 * pupil in it. Pupils are compared in their normalised() form, because that is the form reading
 * produces.
 */
#include "records/ProgressFile.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "records/RecordMerge.h"

using namespace records;
using Json = nlohmann::json;

namespace {

// Fills nearly every kind of record, so that a field lost in writing or reading shows up as a
// difference. The values have to agree with each other: right is never above asked, and the high
// score carries the pupil's own key as playerName, since readProgress() refuses a file that breaks
// either rule. The name has a letter outside ASCII to take UTF-8 through the round trip.
ProgressFile sample() {
    ProgressFile file;
    file.savedAt = "2027-01-04T18:00:00Z";
    file.device = "laptop-7f3a";
    PupilRecords& p = file.pupil;
    p.key = "Zoë_K";
    p.displayName = "Zoë K";
    p.nameAt = "2027-01-01T08:00:00Z";
    SavedGameRecord game;
    game.id = "laptop-7f3a-1";
    game.createdAt = "2027-01-01T08:01:00Z";
    game.subgameId = 7;
    game.levels = std::vector<int32_t>{12, 13};
    game.difficulty = 2;
    game.chosenAt = "2027-01-01T08:02:00Z";
    // The empty middle result is a mission without score or stars; it has to keep its place so
    // that the third result is not read as the second mission's.
    game.results = {{900, 3}, {}, {450, 1}};
    p.savedGames = {game};
    p.deletedGames["laptop-7f3a-0"] = "2027-01-02T08:00:00Z";
    FactRecord fact;
    fact.topic = 7;
    fact.objective = 12;
    fact.question = "7 x 8 = ?";
    fact.byDevice["laptop-7f3a"] = {5, 3, "2027-01-03T09:00:00Z", {}};
    fact.byDevice["tablet-01"] = {2, 2, "2027-01-03T10:00:00Z", {}};
    fact.byDevice["laptop-7f3a"].missedOn = {"2027-01-02", "2027-01-03"};
    fact.lastSeen = "2027-01-03T10:00:00Z";
    fact.lastWrong = "54";
    fact.box = 2;
    fact.numbers = {0, 56, 0, 0, 0, 0, 0, 8};
    p.facts = {fact};
    HighScoreEntry entry;
    entry.id = "laptop-7f3a-h1";
    entry.topic = 7;
    entry.mission = 0;
    entry.difficulty = 2;
    entry.playerName = "Zoë_K";
    entry.playerDisplayName = "Zoë K";
    entry.levels = {12, 13};
    entry.score = 900;
    entry.at = "2027-01-03T09:05:00Z";
    p.highScores = {entry};
    p.played["laptop-7f3a"] = {1260, "2027-01-03T10:00:00Z"};
    return file;
}

// Two round trips are checked: the pupil read equals the normalised one written, and writing it
// again gives the same text to the byte, so saving an unchanged file does not alter it.
TEST(ProgressFile, ReadsBackWhatItWrote) {
    const ProgressFile file = sample();
    const std::string text = writeProgress(file);
    const ProgressRead read = readProgress(text);
    ASSERT_TRUE(read.file) << read.error;
    EXPECT_EQ(read.file->pupil, normalised(file.pupil));
    EXPECT_EQ(read.file->device, "laptop-7f3a");
    EXPECT_EQ(writeProgress(*read.file), text);
    // The totals are written for readers of the file (the teacher's page).
    const Json json = Json::parse(text);
    // The sample holds no totals; they are summed over the devices when written: 5 + 2 = 7 asked,
    // 3 + 2 = 5 right.
    EXPECT_EQ(json["pupil"]["facts"][0]["asked"], 7);
    EXPECT_EQ(json["pupil"]["facts"][0]["right"], 5);
}

// A calm row and the pupil's play-help switches go into the file and back; without them the
// file is as it was before either existed.
TEST(ProgressFile, CalmRowsAndPlayHelpSwitchesTravelAndAreOnlyWrittenWhenThere) {
    const std::string plain = writeProgress(sample());
    EXPECT_EQ(plain.find("calm"), std::string::npos);
    EXPECT_EQ(plain.find("settings"), std::string::npos);

    ProgressFile file = sample();
    file.pupil.highScores[0].calm = true;
    // The first field of a setting is JSON text, not a plain string: the word one needs its own
    // quotes inside the C++ string, while 1.5 comes out as a number. The last of the three has an
    // empty date, which must survive as well.
    file.pupil.settings["readAloud"] = {"true", "2027-01-03T09:00:00Z"};
    file.pupil.settings["switchMode"] = {"\"one\"", "2027-01-03T09:10:00Z"};
    file.pupil.settings["scanSeconds"] = {"1.5", ""};
    const std::string text = writeProgress(file);
    const Json json = Json::parse(text);
    EXPECT_EQ(json["pupil"]["highScores"][0]["calm"], true);
    EXPECT_EQ(json["pupil"]["settings"]["switchMode"]["value"], "one");
    EXPECT_EQ(json["pupil"]["settings"]["scanSeconds"]["value"], 1.5);
    const ProgressRead read = readProgress(text);
    ASSERT_TRUE(read.file) << read.error;
    EXPECT_EQ(read.file->pupil, normalised(file.pupil));
    EXPECT_EQ(writeProgress(*read.file), text);

    // An older file without either reads as before: no calm rows, no switches.
    const ProgressRead old = readProgress(plain);
    ASSERT_TRUE(old.file) << old.error;
    EXPECT_FALSE(old.file->pupil.highScores[0].calm);
    EXPECT_TRUE(old.file->pupil.settings.empty());
}

// Without byDevice, the fact's plain totals become the count of the device named at the top of the
// file, dated with the fact's lastSeen. Here 4 asked and 1 right go to laptop-7f3a at 10:00 on 3
// January, with no missed days.
TEST(ProgressFile, AFileWithoutCountsPerDeviceCountsForItsDevice) {
    Json json = Json::parse(writeProgress(sample()));
    Json& fact = json["pupil"]["facts"][0];
    fact.erase("byDevice");
    fact["asked"] = 4;
    fact["right"] = 1;
    const ProgressRead read = readProgress(json.dump());
    ASSERT_TRUE(read.file) << read.error;
    const FactRecord& f = read.file->pupil.facts.at(0);
    ASSERT_EQ(f.byDevice.size(), 1u);
    EXPECT_EQ(f.byDevice.at("laptop-7f3a"), (DeviceCount{4, 1, "2027-01-03T10:00:00Z", {}}));
}

// The text is a function, so the large inputs are built only when their case runs.
struct Hostile {
    const char* what;
    std::function<std::string()> text;
    const char* message;  // a part of the message expected
};

// Starts from a text that is known to read well, so a refusal can only come from the one change
// made by edit.
std::string edited(const std::function<void(Json&)>& edit) {
    Json json = Json::parse(writeProgress(sample()));
    edit(json);
    return json.dump();
}

// The expected message tells which check refused the text, and so also the order of checks. Five
// megabytes of blanks must fail as too large, not as invalid JSON, and the 10000 nested lists are
// well-formed, so only a limit on depth can refuse them. The score 1e300 is a finite number, so it
// takes a limit on the range to catch it.
TEST(ProgressFile, RefusesDamagedOversizedAndHostileFilesWithAMessage) {
    const std::vector<Hostile> cases = {
        {"empty", [] { return std::string(); }, "not valid JSON"},
        {"not JSON", [] { return std::string("PK\x03\x04 a zip"); }, "not valid JSON"},
        {"cut short", [] { return writeProgress(sample()).substr(0, 200); }, "not valid JSON"},
        {"another document", [] { return std::string(R"({"name":"Week 3"})"); },
         "not a Shard Mine progress file"},
        {"newer", [] { return edited([](Json& j) { j["version"] = 2; }); }, "newer Shard Mine"},
        {"5 MB", [] { return std::string(5 * 1024 * 1024, ' '); }, "too large"},
        {"1 MB name",
         [] {
             // About a million letters still pass the limit on the size of the whole file, so the
             // limit of 100 on the name itself has to stop them.
             return edited([](Json& j) { j["pupil"]["displayName"] = std::string(1 << 20, 'A'); });
         },
         "longer than 100"},
        {"control characters in a name",
         [] { return edited([](Json& j) { j["pupil"]["displayName"] = "Ann\u001b[2J"; }); },
         "control characters"},
        {"deep nesting", [] { return std::string(10000, '[') + std::string(10000, ']'); },
         "nested far too deeply"},
        {"broken UTF-8", [] { return "{\"format\":\"shardmine-progress\",\"x\":\"\xff\"}"; },
         "not valid JSON"},
        {"no pupil", [] { return edited([](Json& j) { j.erase("pupil"); }); }, "no pupil"},
        {"pupil without a name", [] { return edited([](Json& j) { j["pupil"]["key"] = ""; }); },
         "no name"},
        {"more right than asked",
         [] {
             // This device was asked 2 questions, so 9 right is impossible, though 9 alone would
             // be a valid count.
             return edited(
                 [](Json& j) { j["pupil"]["facts"][0]["byDevice"]["tablet-01"]["right"] = 9; });
         },
         "\"right\""},
        {"negative count",
         [] {
             return edited(
                 [](Json& j) { j["pupil"]["facts"][0]["byDevice"]["tablet-01"]["asked"] = -1; });
         },
         "\"asked\""},
        {"four stars",
         [] { return edited([](Json& j) { j["pupil"]["savedGames"][0]["stars"][0] = 4; }); },
         "\"stars\""},
        {"impossible difficulty",
         [] { return edited([](Json& j) { j["pupil"]["savedGames"][0]["difficulty"] = 9; }); },
         "\"difficulty\""},
        {"calm that is not a flag",
         [] { return edited([](Json& j) { j["pupil"]["highScores"][0]["calm"] = "yes"; }); },
         "\"calm\""},
        {"a setting that is an object",
         [] {
             return edited([](Json& j) {
                 j["pupil"]["settings"]["readAloud"] = {{"value", {{"x", 1}}}, {"at", ""}};
             });
         },
         "no possible value"},
        {"a setting's script",
         [] {
             return edited([](Json& j) {
                 j["pupil"]["settings"]["switchMode"] = {{"value", std::string(1 << 20, 'x')},
                                                         {"at", ""}};
             });
         },
         "longer than"},
        {"a thousand settings",
         [] {
             return edited([](Json& j) {
                 for (int i = 0; i < 1000; ++i) {
                     j["pupil"]["settings"]["s" + std::to_string(i)] = {{"value", true},
                                                                        {"at", ""}};
                 }
             });
         },
         "settings are damaged"},
        {"a date that is none", [] { return edited([](Json& j) { j["savedAt"] = "yesterday"; }); },
         "not a date"},
        {"another pupil's high score",
         [] { return edited([](Json& j) { j["pupil"]["highScores"][0]["playerName"] = "Bo"; }); },
         "another pupil"},
        {"a million facts",
         [] {
             // With the one already there this makes 5002 facts, just over the limit. They are
             // copies of one question, so the limit has to count the entries as they stand in the
             // file, before equal facts are joined into one.
             return edited([](Json& j) {
                 Json fact = j["pupil"]["facts"][0];
                 for (int i = 0; i < 5001; ++i) {
                     j["pupil"]["facts"].push_back(fact);
                 }
             });
         },
         "more than 5000"},
        {"a miss on no day",
         [] {
             return edited([](Json& j) {
                 j["pupil"]["facts"][0]["byDevice"]["tablet-01"]["missedOn"] = {"Monday"};
             });
         },
         "not a day"},
        {"infinite score",
         [] { return edited([](Json& j) { j["pupil"]["highScores"][0]["score"] = 1e300; }); },
         "no possible score"},
    };
    // EXPECT, not ASSERT, lets the remaining cases run after a failure, and the trace names the
    // case that failed.
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgressRead read = readProgress(c.text());
        EXPECT_FALSE(read.file);
        EXPECT_NE(read.error.find(c.message), std::string::npos) << read.error;
    }
}

}  // namespace
