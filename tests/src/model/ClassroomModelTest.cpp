/*
 * Checks how a classroom's settings reach the game, from a machine's defaults file and from a set
 * or class list opened by hand. Tests write JSON into a temporary store folder and pass it to the
 * shared ClassroomModel, whose reading and opening calls return an empty string on success and a
 * reason otherwise. What the defaults file sets outranks the pupil's own choice in
 * UserSettingsModel, while what is opened by hand is stored and comes back with load.
 */
#include "model/ClassroomModel.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/RecordStoreTestSupport.h"
#include "model/UserSettingsModel.h"

namespace {

// Used alone as a set file and also spliced into the defaults file, so it has to remain one
// complete JSON object.
const std::string WEEK3 =
    R"({"format":"shardmine-set","version":1,"name":"Week 3","topic":7,"objectives":[11,8],)"
    R"("options":{"timeLimits":"off","workedLines":false}})";

class ClassroomModelTest : public ::testing::Test {
  protected:
    // Replaces the whole file. The temporary stream closes at the end of the statement, so the
    // text is on disk before readDefaults looks at it.
    void write(const std::string& text) { std::ofstream(path(), std::ios::binary) << text; }
    std::string path() const { return (files.folder() / "defaults.json").string(); }
    testsupport::FileStoreFixture files;
    ClassroomModel& room = ClassroomModel::model();
};

TEST_F(ClassroomModelTest, TheMachinesDefaultsSetTheClassListTheSetAndLockedSwitches) {
    write(
        R"({"format":"shardmine-defaults","version":1,)"
        R"("classList":{"format":"shardmine-class","version":1,"names":["Ann","Bo"],"locked":true},)"
        R"("set":)" +
        WEEK3 + R"(,"settings":{"reviewActive":true,"musicActive":false},"kiosk":true})");
    EXPECT_EQ(room.readDefaults(path()), "");
    ASSERT_TRUE(room.activeSet());
    EXPECT_EQ(room.activeSet()->name, "Week 3");
    ASSERT_TRUE(room.classList());
    EXPECT_FALSE(room.newPlayersAllowed());
    EXPECT_TRUE(room.kiosk());
    // The set is for topic 7, so its "off" applies there, while topic 2 keeps the normal limits.
    EXPECT_EQ(room.timeLimitsFor(7), records::TeacherSet::TimeLimits::OFF);
    EXPECT_EQ(room.timeLimitsFor(2), records::TeacherSet::TimeLimits::NORMAL);
    // The pupil's own switch does not count against the machine's.
    UserSettingsModel::model().setSetting(UserSettingsModel::MUSIC_ACTIVE, true);
    EXPECT_FALSE(UserSettingsModel::model().isOn(UserSettingsModel::MUSIC_ACTIVE));
    // This one is turned off by the set's workedLines option, not by the settings block.
    EXPECT_FALSE(UserSettingsModel::model().isOn(UserSettingsModel::WORKED_LINES));
    EXPECT_TRUE(room.settingLocked(UserSettingsModel::MUSIC_ACTIVE));
    // Nor can the machine's set and list be replaced on it.
    EXPECT_NE(room.openSet(WEEK3), "");
    room.closeSet();
    EXPECT_TRUE(room.activeSet());
}

TEST_F(ClassroomModelTest, ADefaultsFileThatDoesNotReadIsNotUsedAndSaysWhy) {
    EXPECT_EQ(room.readDefaults(path()), "");  // none: nothing to say
    // Cut-off JSON, a foreign format, and a defaults file around a set whose name holds markup.
    // After each one neither a set nor a class list may be left behind.
    for (const std::string& text :
         {std::string("{"), std::string(R"({"format":"other"})"),
          std::string(R"({"format":"shardmine-defaults","set":{"format":"shardmine-set",)"
                      R"("version":1,"name":"<b>","topic":7,"objectives":[11]}})")}) {
        write(text);
        EXPECT_NE(room.readDefaults(path()), "") << text;
        EXPECT_FALSE(room.activeSet());
        EXPECT_FALSE(room.classList());
    }
}

TEST_F(ClassroomModelTest, ASetAndAListStayForTheNextStartAndAPlainStartWritesNothing) {
    room.load();
    EXPECT_FALSE(std::filesystem::exists(files.folder() / "classroom.json"));
    ASSERT_EQ(room.openSet(WEEK3), "");
    classroom::ClassList list;
    list.names = {"Ann"};
    ASSERT_EQ(room.setClassList(list), "");
    // Loading again plays the part of the next start: the set and the list must come back from the
    // store.
    room.load();
    ASSERT_TRUE(room.activeSet());
    EXPECT_EQ(room.activeSet()->objectives, (std::vector<int32_t>{11, 8}));
    ASSERT_TRUE(room.classList());
    EXPECT_EQ(room.classList()->names, (std::vector<std::string>{"Ann"}));
    // A set the game refuses leaves the open one as it was.
    EXPECT_NE(room.openSet(R"({"format":"shardmine-set","version":1,"name":"X","topic":7,)"
                           R"("objectives":[999]})"),
              "");
    EXPECT_EQ(room.activeSet()->name, "Week 3");
}

}  // namespace
