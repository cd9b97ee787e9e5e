/*
 * Checks how the settings model reads, writes and announces the pupil's switches, against a folder
 * of records that the fixture sets up for each test. Tests write a text into userSettings.json and
 * call load(), or change a switch and look at the file. The model is one shared object, so load()
 * is what brings it in line with the store in use. The last test combines classroom sets with the
 * pupil's own switches.
 */
#include "model/UserSettingsModel.h"

#include <gtest/gtest.h>

#include "engine/platform/MemoryRecordStore.h"
#include "engine/platform/RecordStoreTestSupport.h"
#include "general/SubGameIds.h"
#include "model/AppModel.h"
#include "model/ClassroomModel.h"
#include "records/TeacherSet.h"
#include "src/model/ModelTestSupport.h"

using testsupport::readFile;
using testsupport::writeFile;

namespace {

// The members are built before SetUp() runs, so load() comes after the file fixture is in place
// and replaces switches left over from the test before.
class UserSettingsModelTest : public ::testing::Test {
  protected:
    void SetUp() override { settings.load(); }

    testsupport::FileStoreFixture files;
    UserSettingsModel& settings = UserSettingsModel::model();
};

}  // namespace

TEST_F(UserSettingsModelTest, BothSwitchesAreOnWithoutARecord) {
    EXPECT_EQ(settings.getSetting(UserSettingsModel::SFX_ACTIVE), true);
    EXPECT_EQ(settings.getSetting(UserSettingsModel::MUSIC_ACTIVE), true);
    EXPECT_TRUE(settings.isOn(UserSettingsModel::MUSIC_ACTIVE));
    EXPECT_TRUE(settings.getSetting("other").is_null());
    EXPECT_EQ(settings.getSetting("other", 5), 5);
}

TEST_F(UserSettingsModelTest, ASwitchIsWrittenAnnouncedAndKeptOverARestart) {
    testsupport::KeyRecorder recorder;
    bool onDisk = false;
    // The file is read inside the callback, not after setSetting() returns, so onDisk turns true
    // only if the value was already written by then.
    recorder.onAfter = [&](const std::string&) {
        onDisk = readFile(files.folder() / "userSettings.json").find("false") != std::string::npos;
    };
    {
        testsupport::Listening listening(settings, recorder);
        settings.setSetting(UserSettingsModel::MUSIC_ACTIVE, false);
    }
    EXPECT_EQ(recorder.keys, std::vector<std::string>{"settings"});
    EXPECT_TRUE(onDisk);

    settings.load();
    EXPECT_FALSE(settings.isOn(UserSettingsModel::MUSIC_ACTIVE));
    EXPECT_TRUE(settings.isOn(UserSettingsModel::SFX_ACTIVE));
    // Only the changed switch is stored; sfxActive is absent and reads as on by default.
    EXPECT_EQ(readFile(files.folder() / "userSettings.json"), "{\n  \"musicActive\": false\n}\n");
}

TEST_F(UserSettingsModelTest, NullOrOddValuesReadAsOn) {
    writeFile(files.folder() / "userSettings.json", R"({"sfxActive": null, "musicActive": "x"})");
    settings.load();
    EXPECT_EQ(settings.getSetting(UserSettingsModel::SFX_ACTIVE), true);
    EXPECT_TRUE(settings.isOn(UserSettingsModel::MUSIC_ACTIVE));
}

// A list is valid JSON but no object of switches, so both stay on. The two files counted are the
// one set aside and the fresh record written by setSetting().
TEST_F(UserSettingsModelTest, AnUnreadableRecordIsKeptAside) {
    writeFile(files.folder() / "userSettings.json", "[false]");
    settings.load();
    EXPECT_TRUE(settings.isOn(UserSettingsModel::SFX_ACTIVE));
    settings.setSetting(UserSettingsModel::SFX_ACTIVE, false);
    EXPECT_EQ(testsupport::fileNames(files.folder()).size(), 2u);
}

TEST_F(UserSettingsModelTest, ARefusedWriteKeepsTheSwitchForTheRun) {
    eng::MemoryRecordStore refusing;
    refusing.setRefuseWrites(true);
    testsupport::useRecords(refusing);
    settings.load();
    settings.setSetting(UserSettingsModel::SFX_ACTIVE, false);
    EXPECT_FALSE(settings.isOn(UserSettingsModel::SFX_ACTIVE));
    // Puts the file store back before refusing is destroyed at the end of the test.
    testsupport::useRecords(files.store());
}

TEST_F(UserSettingsModelTest, ASetThatReadsAloudTurnsEachPupilsReadingOnNeverOff) {
    records::TeacherSet set;
    set.name = "Week 1: sums to 10";
    set.topic = SubGameIds::ADDITION;
    set.objectives = {*AppModel::objectiveIdsOf(set.topic)->begin()};
    ClassroomModel& classroom = ClassroomModel::model();
    // A set can only add reading: with its flag on, isOptedIn() is true while getSetting() still
    // gives the pupil's false. Each pass ends with the flag off, so the second key starts alike.
    for (const char* key : {UserSettingsModel::READ_ALOUD, UserSettingsModel::READ_EACH_QUESTION}) {
        SCOPED_TRACE(key);
        settings.setSetting(key, false);
        ASSERT_EQ(classroom.openSet(records::writeSet(set)), "");
        EXPECT_FALSE(settings.isOptedIn(key)) << "a set that does not read leaves it to the pupil";
        set.readAloud = true;
        ASSERT_EQ(classroom.openSet(records::writeSet(set)), "");
        EXPECT_TRUE(settings.isOptedIn(key));
        EXPECT_EQ(UserSettingsModel::fixedByClassroom(key), true);
        EXPECT_EQ(settings.getSetting(key), false) << "the pupil's own switch is kept as it was";
        set.readAloud = false;
        settings.setSetting(key, true);
        ASSERT_EQ(classroom.openSet(records::writeSet(set)), "");
        EXPECT_TRUE(settings.isOptedIn(key)) << "the pupil's own reading stays on";
    }
}
