/*
 * Runs the disk-backed record store against real folders and checks both its return values and the
 * files it leaves. A record lives in a file of its name plus .json; a save writes a hidden
 * temporary file beside it and then renames that over the record, so a failure before the rename
 * leaves the earlier text readable. Setting aside moves a record to a name with a UTC time stamp.
 * Each test declares its TempFolder before the store, so the folder is deleted only after the
 * store is gone.
 */
#include "engine/platform/FileRecordStore.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "engine/platform/RecordStoreTestSupport.h"

using testsupport::fileNames;
using testsupport::readFile;
using testsupport::TempFolder;
using testsupport::writeFile;

namespace {

// Passed to the store as its clock, so that the stamp in set-aside names is predictable and
// several copies fall in the same second.
std::chrono::system_clock::time_point fixedTime() {
    // 2024-03-05 06:07:08 UTC
    return std::chrono::system_clock::time_point(std::chrono::seconds(1709618828));
}

}  // namespace

TEST(FileRecordStore, SavesIntoAMissingFolderAndReadsTheExactBytesBack) {
    TempFolder temp;
    eng::FileRecordStore store(temp.path() / "nested" / "saves");
    // The zero byte is added as a char because a string built from a literal would end there; the
    // tail shows that nothing is cut off at it.
    const std::string text = std::string("{\"n\":\"Zoë \\\"😀\\\" \\\\ \\n\"}") + '\0' + "tail";

    ASSERT_TRUE(store.save("game_progress", text));

    EXPECT_EQ(readFile(temp.path() / "nested" / "saves" / "game_progress.json"), text);
    EXPECT_EQ(store.load("game_progress"), text);
    EXPECT_EQ(fileNames(store.folder()), std::vector<std::string>{"game_progress.json"});
}

TEST(FileRecordStore, AMissingRecordLoadsAsNothing) {
    TempFolder temp;
    eng::FileRecordStore store(temp.path());
    EXPECT_EQ(store.load("high_scores"), std::nullopt);
    EXPECT_FALSE(store.setAside("high_scores"));
}

TEST(FileRecordStore, ASecondSaveReplacesTheFirstAndLeavesNoTemporaryFile) {
    TempFolder temp;
    eng::FileRecordStore store(temp.path());
    ASSERT_TRUE(store.save("userSettings", "{\"sfxActive\":true}"));
    ASSERT_TRUE(store.save("userSettings", "{}"));
    EXPECT_EQ(store.load("userSettings"), "{}");
    EXPECT_EQ(fileNames(temp.path()), std::vector<std::string>{"userSettings.json"});
}

TEST(FileRecordStore, RefusesNamesThatCouldLeaveTheFolder) {
    TempFolder temp;
    eng::FileRecordStore store(temp.path() / "records");
    // TempFolder only picks a path and creates nothing, and writeFile does not create parents, so
    // the folder must be made first.
    std::filesystem::create_directories(temp.path());
    // This is the path that ../outside plus .json would spell from the records folder, so a
    // changed text would show an escape.
    writeFile(temp.path() / "outside.json", "old");
    for (const std::string name :
         {"", "../outside", "a/b", "a.b", "..", ".", "with space", "back\\slash", "/abs"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(eng::FileRecordStore::isValidName(name));
        EXPECT_FALSE(store.save(name, "new"));
        EXPECT_EQ(store.load(name), std::nullopt);
        EXPECT_FALSE(store.setAside(name));
    }
    EXPECT_EQ(readFile(temp.path() / "outside.json"), "old");
    EXPECT_TRUE(eng::FileRecordStore::isValidName("game_progress"));
    EXPECT_TRUE(eng::FileRecordStore::isValidName("user-Settings2"));
}

TEST(FileRecordStore, AWriteThatCannotHappenReturnsFalseWithoutThrowing) {
    TempFolder temp;
    std::filesystem::create_directories(temp.path());
    // The folder's place is taken by a plain file.
    writeFile(temp.path() / "blocked", "x");
    eng::FileRecordStore blocked(temp.path() / "blocked");
    EXPECT_FALSE(blocked.save("game_progress", "{}"));

    // The record's own name is taken by a folder: the rename fails and the temporary goes.
    eng::FileRecordStore store(temp.path() / "ok");
    std::filesystem::create_directories(temp.path() / "ok" / "high_scores.json");
    EXPECT_FALSE(store.save("high_scores", "{}"));
    EXPECT_EQ(fileNames(temp.path() / "ok"), std::vector<std::string>{"high_scores.json"});
}

TEST(FileRecordStore, AHalfWrittenTemporaryFileLeavesTheOldRecordReadable) {
    TempFolder temp;
    eng::FileRecordStore store(temp.path());
    ASSERT_TRUE(store.save("game_progress", "{\"old\":1}"));
    // What a power cut in the middle of the next write leaves behind.
    writeFile(temp.path() / ".game_progress.json.tmp", "{\"new\":");

    EXPECT_EQ(store.load("game_progress"), "{\"old\":1}");
    ASSERT_TRUE(store.save("game_progress", "{\"new\":2}"));
    EXPECT_EQ(store.load("game_progress"), "{\"new\":2}");
    // The exact listing shows that the leftover temporary is gone too, not merely ignored.
    EXPECT_EQ(fileNames(temp.path()), std::vector<std::string>{"game_progress.json"});
}

TEST(FileRecordStore, AProcessThatDiesBeforeTheRenameLeavesTheOldRecordIntact) {
    TempFolder temp;
    eng::FileRecordStore store(temp.path());
    ASSERT_TRUE(store.save("game_progress", "{\"old\":1}"));

    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The hook is set only in the child's copy of the store, so the parent can go on using its
        // own. _exit skips destructors; otherwise the child's TempFolder would delete the folder
        // the parent is about to inspect.
        store.setBeforeReplaceHook([] { ::_exit(42); });
        store.save("game_progress", "{\"new\":2}");
        ::_exit(0);  // not reached when the hook runs
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // 42 comes from the hook; 0 would mean that save returned without calling it.
    ASSERT_EQ(WEXITSTATUS(status), 42);

    // The new text reached the temporary file only.
    std::vector<std::string> files = fileNames(temp.path());
    // Names are sorted by byte, and a dot comes before g, so the hidden temporary is first. The
    // size is asserted because both indexes below depend on it.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[1], "game_progress.json");
    EXPECT_TRUE(files[0].starts_with(".game_progress.json.") && files[0].ends_with(".tmp"));
    EXPECT_EQ(readFile(temp.path() / files[0]), "{\"new\":2}");
    EXPECT_EQ(store.load("game_progress"), "{\"old\":1}");
}

TEST(FileRecordStore, SetAsideKeepsEveryEarlierCopy) {
    TempFolder temp;
    eng::FileRecordStore store(temp.path(), fixedTime);
    ASSERT_TRUE(store.save("game_progress", "broken one"));
    ASSERT_TRUE(store.setAside("game_progress"));
    EXPECT_EQ(store.load("game_progress"), std::nullopt);

    ASSERT_TRUE(store.save("game_progress", "broken two"));
    ASSERT_TRUE(store.setAside("game_progress"));
    ASSERT_TRUE(store.save("game_progress", "broken three"));
    ASSERT_TRUE(store.setAside("game_progress"));

    const std::string base = "game_progress.corrupt-20240305T060708Z";
    // A hyphen sorts before a dot, so the plain name, which is the oldest copy, comes last.
    EXPECT_EQ(fileNames(temp.path()),
              (std::vector<std::string>{base + "-1.json", base + "-2.json", base + ".json"}));
    EXPECT_EQ(readFile(temp.path() / (base + ".json")), "broken one");
    EXPECT_EQ(readFile(temp.path() / (base + "-1.json")), "broken two");
    EXPECT_EQ(readFile(temp.path() / (base + "-2.json")), "broken three");
}

TEST(FileRecordStore, ARecordWhoseNameIsTakenByAFolderReadsAsNothingAndIsNotReplaced) {
    TempFolder temp;
    std::filesystem::create_directories(temp.path() / "game_progress.json");
    eng::FileRecordStore store(temp.path());
    EXPECT_EQ(store.load("game_progress"), std::nullopt);
    EXPECT_FALSE(store.save("game_progress", "{}"));
    // Something does exist under that name, but a folder is no record, so it is not moved either.
    EXPECT_FALSE(store.setAside("game_progress"));
    EXPECT_TRUE(std::filesystem::is_directory(temp.path() / "game_progress.json"));
}
