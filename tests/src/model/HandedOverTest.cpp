/*
 * Checks what the game does with text handed to it as a link fragment or a file: a teacher's set,
 * a class list or a pupil's progress. The tests set up a FileStoreFixture first, pass text to
 * openFragment or openFile, and then compare the returned outcome with the state of the singleton
 * models. Where nothing may change, the fixture folder's contents are compared before and after.
 * For links that name a server, ClassJoinModel is asked as well: takeJoin gives a server to join
 * at once, offered one that still waits for a yes.
 */
#include "model/HandedOver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "classroom/ClassList.h"
#include "classroom/TeacherPin.h"
#include "engine/platform/RecordStoreTestSupport.h"
#include "general/SubGameIds.h"
#include "model/AppModel.h"
#include "model/ClassJoinModel.h"
#include "model/ClassroomModel.h"
#include "model/FactsModel.h"
#include "model/PlayerModel.h"
#include "model/ProgressTransfer.h"
#include "records/TeacherSet.h"

using testsupport::readFile;

namespace {

constexpr int32_t TOPIC = SubGameIds::MULTIPLICATION;

// Both dereferences are unchecked, so TOPIC must be known to AppModel and have at least one
// objective.
int32_t firstObjective() {
    return *AppModel::objectiveIdsOf(TOPIC)->begin();
}

// A set that is accepted as it stands; other tests change one field of it, so a refusal can only
// come from that field.
records::TeacherSet weekThree() {
    records::TeacherSet set;
    set.name = "Week 3: the 6 and 8 times tables";
    set.topic = TOPIC;
    set.objectives = {firstObjective()};
    return set;
}

std::string classListLink(const classroom::ClassList& list) {
    // The page's link: the list's JSON in base64url after "#class=".
    const std::string json = classroom::writeClassList(list);
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out = "#class=";
    uint32_t bits = 0;
    int count = 0;
    for (unsigned char c : json) {
        // Bytes enter at the low end and six-bit groups leave from the top of what is unread. A
        // text starting with { (01111011) gives 011110 = 30, the digit e, and keeps 11 for the
        // next group. Bits already used are shifted upwards and masked off by the 63.
        bits = (bits << 8) | c;
        count += 8;
        while (count >= 6) {
            out += digits[(bits >> (count - 6)) & 63];
            count -= 6;
        }
    }
    // Two or four bits can be left over; they are filled with zeros on the right to make a last
    // digit. One byte leaves 2 bits, shifted by 4; two bytes leave 4, shifted by 2. No = padding
    // follows.
    if (count > 0) {
        out += digits[(bits << (6 - count)) & 63];
    }
    return out;
}

// Maps each file name to its whole text, so comparing two results shows a file added, removed or
// altered. A file rewritten with the same bytes counts as unchanged.
std::map<std::string, std::string> folderContents(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files[entry.path().filename().string()] = readFile(entry.path());
    }
    return files;
}

}  // namespace

TEST(HandedOver, ASetLinkOrFileOpensTheSetAndSaysSo) {
    testsupport::FileStoreFixture device;
    // The first character is swapped for a #, so the fragment starts with one whatever
    // setLinkFragment puts there.
    const handedover::Outcome link =
        handedover::openFragment("#" + records::setLinkFragment(weekThree()).substr(1));
    EXPECT_TRUE(link.handled);
    EXPECT_TRUE(link.ok) << link.message;
    EXPECT_EQ(link.message, "Today: Week 3: the 6 and 8 times tables");
    ASSERT_TRUE(ClassroomModel::model().activeSet());
    EXPECT_EQ(ClassroomModel::model().activeSet()->name, weekThree().name);

    records::TeacherSet other = weekThree();
    other.name = "Week 4";
    // A second set replaces the active one without being refused or needing the first to be
    // closed.
    const handedover::Outcome file = handedover::openFile(records::writeSet(other));
    EXPECT_TRUE(file.ok) << file.message;
    EXPECT_EQ(ClassroomModel::model().activeSet()->name, "Week 4");
}

TEST(HandedOver, AFragmentOfAnotherKindIsLeftAlone) {
    testsupport::FileStoreFixture device;
    // "#settings=1" shares its first letters with "#set=", so the match has to include the equals
    // sign. Not handled is different from failed: there is no message to show.
    for (const char* fragment : {"", "#", "#top", "#settings=1"}) {
        const handedover::Outcome outcome = handedover::openFragment(fragment);
        EXPECT_FALSE(outcome.handled) << fragment;
        EXPECT_TRUE(outcome.message.empty());
    }
    EXPECT_FALSE(ClassroomModel::model().activeSet());
}

// Damaged, hostile or foreign: a message that says so, and the device exactly as it was.
TEST(HandedOver, WhatCannotBeReadIsRefusedWithAMessageAndChangesNothing) {
    testsupport::FileStoreFixture device;
    // A player and an accepted set come first, so the snapshot has real records in it that a bad
    // file could spoil.
    ASSERT_TRUE(PlayerModel::model().newUserData("Ann"));
    ASSERT_TRUE(handedover::openFile(records::writeSet(weekThree())).ok);
    const auto before = folderContents(device.folder());

    // writeSet writes an unknown topic or objective without complaint; the refusal has to come
    // when the text is read.
    records::TeacherSet unknownTopic = weekThree();
    unknownTopic.topic = 99;
    records::TeacherSet impossible = weekThree();
    impossible.objectives = {424242};
    std::string script = records::writeSet(weekThree());
    // The doubled backslash puts a JSON escape in the text, so it still parses and the control
    // character only appears in the decoded name. The 6 is the length of "Week 3", which must
    // occur in the text or replace throws.
    script.replace(script.find("Week 3"), 6, "<script>alert(1)</script>\\u0007");
    const std::string megabyte = "{\"format\":\"shardmine-set\",\"version\":1,\"name\":\"" +
                                 std::string(1024 * 1024, 'x') + "\"}";
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"unknown topic", records::writeSet(unknownTopic)},
        {"impossible objective", records::writeSet(impossible)},
        {"control character in the name", script},
        {"1 MB of text", megabyte},
        {"not JSON", "{\"format\": \"shardmine-set\", \"vers"},
        {"nested deeply", std::string(100000, '[')},
        {"another kind", "{\"format\":\"something-else\"}"},
        {"a newer progress file", "{\"format\":\"shardmine-progress\",\"version\":7}"},
        {"a class list with a name far too long",
         "{\"format\":\"shardmine-class\",\"version\":1,\"names\":[\"" + std::string(300, 'a') +
             "\"]}"},
    };
    for (const Case& c : cases) {
        const handedover::Outcome outcome = handedover::openFile(c.text);
        // A refused file still counts as handled, even one of another kind, unlike a fragment of
        // another kind, which is left alone.
        EXPECT_TRUE(outcome.handled) << c.what;
        EXPECT_FALSE(outcome.ok) << c.what;
        EXPECT_FALSE(outcome.message.empty()) << c.what;
        EXPECT_EQ(folderContents(device.folder()), before) << c.what;
    }
    // The folder comparison cannot see the set held in memory, so that is checked separately.
    EXPECT_EQ(ClassroomModel::model().activeSet()->name, weekThree().name);

    // The prefix is right but % is not a base64url digit, so this fails in decoding and not in
    // recognising the link.
    const handedover::Outcome badLink = handedover::openFragment("#set=%%%not-base64");
    EXPECT_FALSE(badLink.ok);
    EXPECT_EQ(folderContents(device.folder()), before);
}

TEST(HandedOver, AClassListIsTakenUnlessAnotherTeachersPinGuardsTheDevice) {
    testsupport::FileStoreFixture device;
    classroom::ClassList mine;
    mine.names = {"Amira", "Ben"};
    mine.pin = *classroom::TeacherPin::hash("2468", 10000);
    const handedover::Outcome taken = handedover::openFragment(classListLink(mine));
    EXPECT_TRUE(taken.ok) << taken.message;
    EXPECT_EQ(taken.message, "The class list is ready: 2 names.");
    EXPECT_TRUE(ClassroomModel::model().hasPin());

    // The same teacher's new list (same PIN) replaces it; another PIN or none does not.
    mine.names.push_back("Chlo\xc3\xa9");
    // mine still carries the very same pin value as the stored list; only the names differ.
    EXPECT_TRUE(handedover::openFragment(classListLink(mine)).ok);
    ASSERT_TRUE(ClassroomModel::model().classList());
    EXPECT_EQ(ClassroomModel::model().classList()->names.size(), 3u);
    classroom::ClassList other;
    other.names = {"Mallory"};
    // other has no PIN yet, which covers the "none" case; the next attempt gives it a different
    // one.
    const handedover::Outcome refused = handedover::openFile(classroom::writeClassList(other));
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(ClassroomModel::model().classList()->names.size(), 3u);
    other.pin = *classroom::TeacherPin::hash("1111", 10000);
    EXPECT_FALSE(handedover::openFile(classroom::writeClassList(other)).ok);
    EXPECT_EQ(ClassroomModel::model().classList()->names[0], "Amira");
}

TEST(HandedOver, AProgressFileLoadsOnceAndAgainChangesNothing) {
    std::string file;
    {
        // The block ends the laptop's fixture before the second one begins, so the file's text is
        // all that passes between the two devices.
        testsupport::FileStoreFixture laptop;
        ASSERT_TRUE(PlayerModel::model().newUserData("Zo\xc3\xab"));
        PlayerModel::model().setSubgame(PlayerModel::model().addSubGame(TOPIC));
        PlayerModel::model().setGameProgress(0, 700, 2);
        file = *progresstransfer::progressText("Zo\xc3\xab");
    }
    testsupport::FileStoreFixture chromebook;
    const handedover::Outcome first = handedover::openFile(file);
    EXPECT_TRUE(first.ok) << first.message;
    EXPECT_EQ(first.message, "Zo\xc3\xab's progress is loaded.");
    const auto after = folderContents(chromebook.folder());
    // Loading the same file twice is a success with its own message, not an error, and leaves
    // every file's text as it was.
    const handedover::Outcome again = handedover::openFile(file);
    EXPECT_TRUE(again.ok);
    EXPECT_EQ(again.message, "This device already had all of Zo\xc3\xab's progress.");
    EXPECT_EQ(folderContents(chromebook.folder()), after);
}

TEST(HandedOver, AClassLinksServerIsJoinedOnlyWhenItIsThePagesOwnAndItsCodeIsNotKept) {
    testsupport::FileStoreFixture device;
    ClassJoinModel& joins = ClassJoinModel::model();
    joins.setPageOrigin("https://games.school.example");
    classroom::ClassList list;
    list.names = {"Amira", "Ben"};
    list.code = "ABCDE-23456";
    const struct {
        const char* server;
        bool joined;
        bool offered;
        const char* said;
    } cases[] = {
        {"https://games.school.example/", true, false, ClassJoinModel::JOINING_MESSAGE},
        {"https://classes.other.example", false, true, ClassJoinModel::CONFIRM_MESSAGE},
        {"http://games.school.example", false, false, ClassJoinModel::REFUSED_MESSAGE},
        {"http://192.168.1.20:8080", false, false, ClassJoinModel::REFUSED_MESSAGE},
    };
    for (const auto& c : cases) {
        list.server = c.server;
        const handedover::Outcome outcome = handedover::openFragment(classListLink(list));
        // The names are taken in all four cases; only the sentence about the server differs.
        EXPECT_TRUE(outcome.ok) << outcome.message;
        EXPECT_EQ(outcome.message, std::string("The class list is ready: 2 names. ") + c.said);
        // Taking the request also clears it, so the first case's join does not turn up in the
        // second.
        const std::optional<ClassJoinModel::Request> join = joins.takeJoin();
        EXPECT_EQ(join.has_value(), c.joined) << c.server;
        if (join) {
            EXPECT_EQ(join->server, "https://games.school.example");
            EXPECT_EQ(join->code, "ABCDE-23456");
        }
        EXPECT_EQ(joins.offered().has_value(), c.offered) << c.server;
        // The second case leaves an offer open; dropping it keeps the next case's check
        // independent of it.
        joins.dropOffer();
        ASSERT_TRUE(ClassroomModel::model().classList());
        EXPECT_EQ(ClassroomModel::model().classList()->server, "");
        EXPECT_EQ(ClassroomModel::model().classList()->code, "");
    }
    for (const auto& [name, text] : folderContents(device.folder())) {
        EXPECT_EQ(text.find("ABCDE-23456"), std::string::npos) << name << " keeps the code";
    }

    // A device guarded by a teacher's PIN takes neither the list nor the server of a link
    // without that PIN.
    list.pin = *classroom::TeacherPin::hash("2468", 10000);
    list.server = "https://games.school.example";
    // The stored list has no PIN at this point, so a list that brings one is accepted and guards
    // the device from then on.
    ASSERT_TRUE(handedover::openFragment(classListLink(list)).ok);
    // Emptied here, so a request found after the refused link could only have come from that link.
    ASSERT_TRUE(joins.takeJoin());
    classroom::ClassList foreign;
    foreign.names = {"Mallory"};
    foreign.server = "https://games.school.example";
    foreign.code = "ZZZZZ-99999";
    EXPECT_FALSE(handedover::openFragment(classListLink(foreign)).ok);
    EXPECT_FALSE(joins.takeJoin());
    EXPECT_FALSE(joins.offered());
}

TEST(HandedOver, ASetsServerIsOfferedAsAClassListsAndNotKept) {
    testsupport::FileStoreFixture device;
    ClassJoinModel& joins = ClassJoinModel::model();
    joins.setPageOrigin("https://games.school.example");
    // The server and code are added to the written JSON by hand, then sent once as a base64url
    // link and once as plain file text.
    nlohmann::json set = nlohmann::json::parse(records::writeSet(weekThree()));
    set["server"] = "https://games.school.example";
    set["code"] = "ABCDE-23456";
    const handedover::Outcome link =
        handedover::openFragment("#set=" + records::toBase64url(set.dump()));
    ASSERT_TRUE(link.ok) << link.message;
    EXPECT_EQ(link.message, std::string("Today: Week 3: the 6 and 8 times tables ") +
                                ClassJoinModel::JOINING_MESSAGE);
    // This takes the link's request away, so the check after the file speaks for the file alone.
    ASSERT_TRUE(joins.takeJoin());

    set["server"] = "https://classes.other.example";
    const handedover::Outcome file = handedover::openFile(set.dump());
    ASSERT_TRUE(file.ok) << file.message;
    EXPECT_FALSE(joins.takeJoin());
    ASSERT_TRUE(joins.offered());
    EXPECT_EQ(joins.offered()->server, "https://classes.other.example");
    for (const auto& [name, text] : folderContents(device.folder())) {
        EXPECT_EQ(text.find("ABCDE-23456"), std::string::npos) << name << " keeps the code";
    }
}
