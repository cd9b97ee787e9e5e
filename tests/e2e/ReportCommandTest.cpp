// The teacher's report command on a real save folder: it never writes over the records or over
// anything but a report, can write to standard output, and changes nothing in the folder while
// the game is open on it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/platform/RecordStoreTestSupport.h"
#include "tests/support/Program.h"

namespace {

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::writeFile;

const char* FACTS =
    R"({"players":{"x;=HYPERLINK(A1);":[{"topic":1,"objective":1,"question":"11:15",)"
    R"("asked":3,"right":2,"lastWrong":"3/5","lastSeen":"2026-12-24T16:20:05Z","box":2,)"
    R"("numbers":[7,8,0,0,0,0,0,56]}]}})";

struct ReportCommandTest : ::testing::Test {
    testsupport::TempFolder folder;
    fs::path saves = folder.path() / "saves";
    void SetUp() override {
        fs::create_directories(saves);
        writeFile(saves / "game_progress.json", "{}");
        writeFile(saves / "learning_facts.json", FACTS);
    }
    e2e::Program::Result report(const std::string& out) {
        return e2e::Program::run({"--report", "--save-dir", saves.string(), "--out=" + out});
    }
};

TEST_F(ReportCommandTest, TheRecordsAndFoldersAreNeverWrittenOver) {
    for (const std::string name : {"game_progress.json", "learning_facts.json"}) {
        const auto result = report((saves / name).string());
        EXPECT_EQ(result.exitCode, 1) << name;
        EXPECT_NE(result.err.find("The report was not written: " + (saves / name).string() +
                                  " is in the save folder"),
                  std::string::npos)
            << result.err;
        EXPECT_EQ(result.out.find("Report written"), std::string::npos) << result.out;
    }
    const auto intoFolder = report(folder.path().string() + "/");
    EXPECT_EQ(intoFolder.exitCode, 1);
    EXPECT_NE(intoFolder.err.find("is a folder; give a file name"), std::string::npos)
        << intoFolder.err;
    EXPECT_EQ(readFile(saves / "game_progress.json"), "{}");
    EXPECT_EQ(readFile(saves / "learning_facts.json"), FACTS);
}

TEST_F(ReportCommandTest, StandardOutputGetsTheReportAndNothingElse) {
    const auto result = report("-");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(result.out.starts_with("\xEF\xBB\xBF\"player\",\"topic\",")) << result.out;
    EXPECT_NE(result.out.find("\"x;=HYPERLINK(A1);\""), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\"'11:15\""), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\"'3/5\""), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("Report written"), std::string::npos);
}

TEST_F(ReportCommandTest, WhileTheGameIsOpenTheReportIsWrittenAndTheFolderLeftAlone) {
    // The game's lock on the folder, held here.
    const int lock = ::open(saves.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
    writeFile(saves / "high_scores.json", "not JSON");  // damaged: the game sets it aside
    const auto result = report((saves / "teacher.csv").string());
    ::close(lock);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err.find("nothing will be saved"), std::string::npos) << result.err;
    EXPECT_NE(result.out.find("Report written to"), std::string::npos);
    EXPECT_EQ(readFile(saves / "high_scores.json"), "not JSON");  // not set aside by the report
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(saves)) {
        ++files;
    }
    EXPECT_EQ(files, 4u);  // the three records and the report
}

}  // namespace
