// A save folder in the hands of someone hostile or unlucky: links planted where the store
// writes its temporary files, special files under a record's name, records the program may
// not read. Anything that could hang runs in a forked child with a time limit.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/platform/FileRecordStore.h"
#include "engine/platform/RecordStoreTestSupport.h"
#include "support/FailingFolderLock.h"

using testsupport::fileNames;
using testsupport::readFile;
using testsupport::TempFolder;
using testsupport::writeFile;
namespace fs = std::filesystem;

namespace {

constexpr int TIMED_OUT = -1;

// Runs fn in a child process; its result is the child's exit code, TIMED_OUT when it had not
// ended within the limit (it is killed then).
int inChild(const std::function<int()>& fn, std::chrono::milliseconds limit) {
    pid_t child = ::fork();
    if (child == 0) {
        ::_exit(fn());
    }
    if (child < 0) {
        return -2;
    }
    auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return TIMED_OUT;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
}

}  // namespace

TEST(FileRecordStoreFaults, ALinkPlantedAtATemporaryNameIsNeverWrittenThrough) {
    TempFolder temp;
    fs::create_directories(temp.path() / "saves");
    writeFile(temp.path() / "victim", "precious");
    // Where the store used to put its temporary file, and a few guesses more.
    for (const std::string name : {".userSettings.json.tmp", ".userSettings.json.0.tmp",
                                   ".userSettings.tmp", "userSettings.json.tmp"}) {
        fs::create_symlink(temp.path() / "victim", temp.path() / "saves" / name);
    }
    eng::FileRecordStore store(temp.path() / "saves");

    ASSERT_TRUE(store.save("userSettings", "{\"sfxActive\":false}"));
    ASSERT_TRUE(store.save("userSettings", "{\"sfxActive\":true}"));

    EXPECT_EQ(readFile(temp.path() / "victim"), "precious");
    EXPECT_EQ(store.load("userSettings"), "{\"sfxActive\":true}");
    EXPECT_FALSE(fs::is_symlink(temp.path() / "saves" / "userSettings.json"));
}

TEST(FileRecordStoreFaults, TemporaryFilesHaveNamesOfTheirOwnAndAreCreatedExclusively) {
    TempFolder temp;
    eng::FileRecordStore store(temp.path());
    ASSERT_TRUE(store.save("game_progress", "{}"));
    std::vector<std::string> seen;
    store.setBeforeReplaceHook([&] {
        for (const std::string& file : fileNames(temp.path())) {
            if (file.ends_with(".tmp")) {
                seen.push_back(file);
            }
        }
    });
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(store.save("game_progress", "{\"n\":" + std::to_string(i) + "}"));
    }
    ASSERT_EQ(seen.size(), 3u);
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(seen[i]);
        EXPECT_TRUE(seen[i].starts_with(".game_progress.json."));
        EXPECT_NE(seen[i], ".game_progress.json.tmp");
        EXPECT_TRUE(seen[i].find(std::to_string(::getpid())) != std::string::npos);
        for (size_t j = 0; j < i; ++j) {
            EXPECT_NE(seen[i], seen[j]);
        }
    }
    EXPECT_EQ(fileNames(temp.path()), std::vector<std::string>{"game_progress.json"});
}

TEST(FileRecordStoreFaults, AFifoUnderARecordsNameNeitherHangsNorIsRead) {
    TempFolder temp;
    fs::create_directories(temp.path());
    ASSERT_EQ(::mkfifo((temp.path() / "high_scores.json").c_str(), 0644), 0);
    int result = inChild(
        [&] {
            eng::FileRecordStore store(temp.path());
            if (store.load("high_scores")) {
                return 1;
            }
            // Kept aside, and the next write makes a proper record.
            if (!store.setAside("high_scores") || !store.save("high_scores", "{}")) {
                return 2;
            }
            return store.load("high_scores") == "{}" ? 0 : 3;
        },
        std::chrono::seconds(10));
    EXPECT_EQ(result, 0) << (result == TIMED_OUT ? "the FIFO hung the store" : "");
    struct stat info {};
    ASSERT_EQ(::lstat((temp.path() / "high_scores.json").c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
}

TEST(FileRecordStoreFaults, ARecordLinkedToADeviceOrTooLargeIsNotRead) {
    TempFolder temp;
    fs::create_directories(temp.path());
    fs::create_symlink("/dev/zero", temp.path() / "game_progress.json");
    fs::create_symlink("/dev/urandom", temp.path() / "userSettings.json");
    // A regular file beyond any record the game writes.
    {
        std::string big(eng::FileRecordStore::MAX_RECORD_BYTES + 1, ' ');
        writeFile(temp.path() / "high_scores.json", big);
    }
    int result = inChild(
        [&] {
            eng::FileRecordStore store(temp.path());
            for (const char* name : {"game_progress", "userSettings", "high_scores"}) {
                eng::RecordStore::Loaded loaded = store.read(name);
                if (loaded.state != eng::RecordStore::State::REJECTED || !loaded.text.empty()) {
                    return 1;
                }
                if (!store.setAside(name)) {
                    return 2;
                }
            }
            return 0;
        },
        std::chrono::seconds(10));
    EXPECT_EQ(result, 0) << (result == TIMED_OUT ? "the device was read on and on" : "");
    // The links themselves were moved aside; what they point at is untouched.
    int asideLinks = 0;
    for (const std::string& file : fileNames(temp.path())) {
        if (fs::is_symlink(temp.path() / file)) {
            ++asideLinks;
            EXPECT_TRUE(file.find(".corrupt-") != std::string::npos) << file;
        }
    }
    EXPECT_EQ(asideLinks, 2);
}

TEST(FileRecordStoreFaults, AnUnreadableRecordReadsAsUnreadableNotAsAbsent) {
    TempFolder temp;
    fs::create_directories(temp.path() / "game_progress.json");
    eng::FileRecordStore store(temp.path());
    EXPECT_EQ(store.read("game_progress").state, eng::RecordStore::State::UNREADABLE);
    EXPECT_EQ(store.read("high_scores").state, eng::RecordStore::State::ABSENT);
    writeFile(temp.path() / "high_scores.json", "{}");
    eng::RecordStore::Loaded read = store.read("high_scores");
    EXPECT_EQ(read.state, eng::RecordStore::State::READ);
    EXPECT_EQ(read.text, "{}");
}

TEST(FileRecordStoreFaults, ASecondStoreOnTheSameFolderReadsButNeverWrites) {
    TempFolder temp;
    fs::create_directories(temp.path());
    auto first = std::make_unique<eng::FileRecordStore>(temp.path());
    ASSERT_TRUE(first->save("game_progress", "{\"a\":1}"));
    EXPECT_FALSE(first->usedElsewhere());

    eng::FileRecordStore second(temp.path());
    EXPECT_EQ(second.load("game_progress"), "{\"a\":1}");
    EXPECT_TRUE(second.usedElsewhere());
    EXPECT_FALSE(second.save("game_progress", "{\"b\":2}"));
    EXPECT_EQ(first->load("game_progress"), "{\"a\":1}");

    // The lock is the sitting's: once the first is gone, a new sitting may write.
    first.reset();
    eng::FileRecordStore third(temp.path());
    EXPECT_FALSE(third.usedElsewhere());
    EXPECT_TRUE(third.save("game_progress", "{\"c\":3}"));
}

TEST(FileRecordStoreFaults, AStoreThatFoundNoFolderWritesNothingOverWhatAnotherWroteMeanwhile) {
    TempFolder temp;
    eng::FileRecordStore late(temp.path() / "saves");
    EXPECT_EQ(late.load("game_progress"), std::nullopt);  // no folder yet

    {
        eng::FileRecordStore early(temp.path() / "saves");
        ASSERT_TRUE(early.save("game_progress", "{\"Mia\":1}"));
    }
    // It read nothing, and something is there now: its picture is stale.
    EXPECT_FALSE(late.save("game_progress", "{}"));
    EXPECT_TRUE(late.usedElsewhere());
    EXPECT_EQ(readFile(temp.path() / "saves" / "game_progress.json"), "{\"Mia\":1}");
}

// Where the folder cannot be locked, two stores on it compare before each write. A record its
// owner merges is refused while changed by the other (changedElsewhere), re-read, and written
// once merged; any other record changed meanwhile stops the store's writes.
TEST(FileRecordStoreFaults, WithoutTheFolderLockAChangedRecordIsMergedOrStopsTheWrites) {
    TempFolder temp;
    fs::create_directories(temp.path());
    testsupport::FailingFolderLock noLock;
    eng::FileRecordStore a(temp.path()), b(temp.path());
    a.allowMerge("game_progress");
    b.allowMerge("game_progress");
    EXPECT_EQ(a.read("game_progress").state, eng::RecordStore::State::ABSENT);
    EXPECT_EQ(b.read("game_progress").state, eng::RecordStore::State::ABSENT);
    ASSERT_TRUE(a.save("game_progress", "{\"Ann\":1}"));
    EXPECT_EQ(a.lastKnown("game_progress"), "{\"Ann\":1}");

    // B still knows the record as absent: refused, told why, nothing written over A's.
    EXPECT_FALSE(b.save("game_progress", "{\"Bob\":1}"));
    EXPECT_TRUE(b.changedElsewhere("game_progress"));
    EXPECT_FALSE(b.usedElsewhere());
    EXPECT_EQ(b.lastKnown("game_progress"), std::nullopt);  // the common record: none
    EXPECT_EQ(readFile(temp.path() / "game_progress.json"), "{\"Ann\":1}");
    // Read again, then merged and written.
    EXPECT_EQ(b.read("game_progress").text, "{\"Ann\":1}");
    EXPECT_FALSE(b.changedElsewhere("game_progress"));
    ASSERT_TRUE(b.save("game_progress", "{\"Ann\":1,\"Bob\":1}"));
    // A's next write finds B's merge: its turn to merge.
    EXPECT_FALSE(a.save("game_progress", "{\"Ann\":2}"));
    EXPECT_TRUE(a.changedElsewhere("game_progress"));
    EXPECT_EQ(a.lastKnown("game_progress"), "{\"Ann\":1}");
    EXPECT_EQ(a.read("game_progress").text, "{\"Ann\":1,\"Bob\":1}");
    EXPECT_TRUE(a.save("game_progress", "{\"Ann\":2,\"Bob\":1}"));

    // A record no one merges: the first write over the other's change stops that store.
    ASSERT_TRUE(a.save("userSettings", "{\"music\":true}"));
    EXPECT_FALSE(b.save("userSettings", "{\"music\":false}"));
    EXPECT_FALSE(b.changedElsewhere("userSettings"));
    EXPECT_TRUE(b.usedElsewhere());
    EXPECT_FALSE(b.save("game_progress", "{\"Ann\":2,\"Bob\":2}"));
    EXPECT_EQ(readFile(temp.path() / "userSettings.json"), "{\"music\":true}");
    EXPECT_EQ(readFile(temp.path() / "game_progress.json"), "{\"Ann\":2,\"Bob\":1}");
    // No turn file or temporary left behind.
    EXPECT_EQ(fileNames(temp.path()),
              (std::vector<std::string>{"game_progress.json", "userSettings.json"}));
}
