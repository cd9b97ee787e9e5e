// The game program itself, run headless on save folders and data folders in bad shape.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <random>
#include <thread>

#include "engine/platform/RecordStoreTestSupport.h"
#include "support/Program.h"

namespace {

namespace fs = std::filesystem;
using e2e::Program;
using testsupport::fileNames;
using testsupport::readFile;
using testsupport::writeFile;

// Names without the ".json" ending, because the tests build both the record's file name and the
// ".corrupt-" prefix from them. The order counts too: the first test pairs each entry with the
// damaged text at the same index.
const std::vector<std::string> RECORDS{"game_progress", "high_scores", "userSettings"};

// Counts overlapping matches as well, since each search resumes one character after the last hit:
// "aa" is found twice in "aaa".
size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

TEST(Program, UnreadableRecordsAreKeptAsideByteForByteAndTheGameStarts) {
    testsupport::TempFolder saves;
    fs::create_directories(saves.path());
    // Three kinds of damage, one per record: JSON cut off in the middle, bytes that are not text,
    // and valid JSON with a list at the top instead of an object. The second needs its explicit
    // length of 11 (three raw bytes, a space, seven letters); without it the leading zero byte
    // would end the string at once.
    const std::vector<std::string> broken{"{\"Tom\": {\"displayName\": \"Tom\", \"subG",
                                          std::string("\x00\xff\xfe garbage", 11), "[1, 2, 3]"};
    for (size_t i = 0; i < RECORDS.size(); ++i) {
        writeFile(saves.path() / (RECORDS[i] + ".json"), broken[i]);
    }
    Program::Result r = Program::run(
        {"--headless", "--frames", "120", "--window", "480x320", "--save-dir", saves.path()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find(", loaded,"), std::string::npos) << r.out;
    EXPECT_EQ(count(r.err, "could not be read"), 3u) << r.err;

    std::vector<std::string> files = fileNames(saves.path());
    // Three files in all means each record was renamed, not copied, and that the run put no fresh
    // record in its place.
    ASSERT_EQ(files.size(), 3u);
    for (size_t i = 0; i < RECORDS.size(); ++i) {
        SCOPED_TRACE(RECORDS[i]);
        // What follows the prefix varies, so the file is looked up by its start. With position 0,
        // rfind can match only at the beginning of the name.
        auto aside = std::find_if(files.begin(), files.end(), [&](const std::string& f) {
            return f.rfind(RECORDS[i] + ".corrupt-", 0) == 0;
        });
        ASSERT_NE(aside, files.end());
        EXPECT_EQ(readFile(saves.path() / *aside), broken[i]);
    }
}

TEST(Program, ASaveFolderThatCannotExistDoesNotStopTheGame) {
    // Works as root too: no permission can help a folder whose parent is a plain file.
    testsupport::TempFolder temp;
    fs::create_directories(temp.path());
    writeFile(temp.path() / "file", "x");
    Program::Result r = Program::run({"--headless", "--frames", "120", "--window", "480x320",
                                      "--save-dir", (temp.path() / "file" / "saves").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find(", loaded,"), std::string::npos) << r.out;
    // The plain file must not be replaced to make room for the folder.
    EXPECT_EQ(readFile(temp.path() / "file"), "x");
}

TEST(Program, ARecordWhoseNameIsTakenByAFolderDoesNotStopTheGame) {
    testsupport::TempFolder saves;
    fs::create_directories(saves.path() / "game_progress.json");
    Program::Result r = Program::run(
        {"--headless", "--frames", "60", "--window", "480x320", "--save-dir", saves.path()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find(", loaded,"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::is_directory(saves.path() / "game_progress.json"));
}

TEST(Program, AMissingOrEmptyDataFolderEndsOnTheErrorScreenWithItsOwnExitCode) {
    testsupport::TempFolder temp;
    fs::create_directories(temp.path() / "empty");
    // One folder exists but holds nothing, the other was never created; both must end the same
    // way.
    for (const fs::path& data : {temp.path() / "empty", temp.path() / "nowhere"}) {
        SCOPED_TRACE(data.string());
        Program::Result r = Program::run({"--headless", "--frames", "60", "--data", data.string(),
                                          "--save-dir", (temp.path() / "saves").string()});
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_NE(r.out.find("data error"), std::string::npos) << r.out;
        EXPECT_NE(r.err.find("Shard Mine cannot start"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("images/menu_bg_sd.png - missing or unreadable"), std::string::npos);
        EXPECT_NE(r.err.find("Looked in: " + data.string()), std::string::npos);
    }
    // A start that fails on its data must not leave a progress record behind.
    EXPECT_FALSE(fs::exists(temp.path() / "saves" / "game_progress.json"));
}

TEST(Program, KilledAtRandomMomentsOfItsStartUpItLeavesTheRecordsAsTheyWere) {
    testsupport::TempFolder saves;
    fs::create_directories(saves.path());
    const std::string progress =
        "{\n  \"Ana\": {\n    \"displayName\": \"Ana\",\n    \"subGames\": []\n  }\n}\n";
    const std::string settings = "{\n  \"sfxActive\": false\n}\n";
    writeFile(saves.path() / "game_progress.json", progress);
    writeFile(saves.path() / "userSettings.json", settings);

    // The kills land within the time a short run takes from start to end, which is loading
    // and the first frames: under a second with sanitizers, a few tens of milliseconds in an
    // optimised build. A long run outlives that span, so every kill finds it running.
    testsupport::TempFolder timed;
    // The timed run gets its own copy, so nothing it saves can alter the records the killed runs
    // are compared with.
    fs::copy(saves.path(), timed.path(), fs::copy_options::recursive);
    const auto shortRunStart = std::chrono::steady_clock::now();
    Program::Result shortRun = Program::run(
        {"--headless", "--frames", "30", "--window", "480x320", "--save-dir", timed.path()});
    ASSERT_EQ(shortRun.exitCode, 0) << shortRun.err;
    const auto startUp = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - shortRunStart);

    // The fixed seed repeats the random sequence, but the delays still scale with the measured
    // span: 40 ms gives 0 to 40000 microseconds, both ends included.
    std::mt19937 random(7);
    std::uniform_int_distribution<int64_t> delayUs(0, startUp.count());
    // All six runs share one folder, so a leftover from one kill would also show in the rounds
    // after it.
    for (int kill = 0; kill < 6; ++kill) {
        Program game({"--headless", "--frames", "10000000", "--window", "480x320", "--save-dir",
                      saves.path().string()});
        ASSERT_GT(game.pid(), 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        int status = game.kill();
        // Death by SIGKILL proves the game was still running when the kill landed; had it ended
        // earlier, the checks below would say nothing about an interrupted start.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        EXPECT_EQ(readFile(saves.path() / "game_progress.json"), progress);
        EXPECT_EQ(readFile(saves.path() / "userSettings.json"), settings);
        // The exact list also rules out half-written temporary files and records set aside as
        // corrupt.
        EXPECT_EQ(fileNames(saves.path()),
                  (std::vector<std::string>{"game_progress.json", "userSettings.json"}));
    }
    // Last, an undisturbed run shows that the folder still loads after all the kills.
    Program::Result r =
        Program::run({"--headless", "--frames", "30", "--save-dir", saves.path().string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("could not be read"), std::string::npos) << r.err;
}

}  // namespace
