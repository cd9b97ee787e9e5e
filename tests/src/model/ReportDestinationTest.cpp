/*
 * Checks where a report may be written: choose judges a path against the save folder, and the
 * result tells through ok, problem and toStandardOutput what was decided. The fixture builds a
 * save folder and a second folder with records, reports, a link and a pipe, so that each test can
 * try paths on real files. A refused destination must also fail in write, and the files are read
 * afterwards to see that they are unchanged.
 */
#include "model/ReportDestination.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/platform/RecordStoreTestSupport.h"

namespace {

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::writeFile;

// Starts with the UTF-8 byte order mark and quotes its columns, unlike old.csv in the fixture, so
// both forms of the header are tried.
const std::string REPORT =
    "\xEF\xBB\xBF\"player\",\"topic\",\"objective\",\"question\",\"asked\"\r\n";

int modeOf(const fs::path& path) {
    // lstat looks at a link itself, not its target. The mask keeps the permission bits with
    // setuid, setgid and sticky; -1 cannot equal a real mode.
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

struct ReportDestinationTest : ::testing::Test {
    // Must stay above saves and other: members are initialised in the order of declaration, and
    // both paths are built from this one.
    testsupport::TempFolder folder;
    fs::path saves = folder.path() / "saves";
    fs::path other = folder.path() / "other";
    void SetUp() override {
        fs::create_directories(saves);
        fs::create_directories(other);
        writeFile(saves / "game_progress.json", "{\"Ann\":{}}");
        writeFile(saves / "learning_facts.json", "{\"players\":{}}");
        writeFile(other / "notes.txt", "not a report");
        writeFile(other / "copy.csv", "{\"Ann\":{}}");  // a record under a report's name
        writeFile(other / "empty.csv", "");
        writeFile(other / "old.csv", "player,topic,objective,question,asked\r\n");
        writeFile(saves / "shardmine-report.csv", REPORT);
        // The link lies outside the save folder but leads to a record inside it. The pipe has to
        // be known by its type, since opening a pipe for reading normally blocks until a writer
        // comes.
        fs::create_symlink(saves / "game_progress.json", other / "link.csv");
        ::mkfifo((other / "fifo.csv").c_str(), 0644);
    }
};

TEST_F(ReportDestinationTest, RefusesEverythingButANewFileOrAReportOfItsOwn) {
    struct Case {
        fs::path path;
        const char* problem;  // a part of the reason, "" when taken
    };
    // Inside the save folder a new march.csv is taken, while notes and .hidden.csv are refused;
    // elsewhere new.txt will do. Paths through "." and ".." show that spelling a folder
    // differently does not get round the rule, and copy.csv that the content counts, not the
    // extension.
    for (const Case& c : {
             // The save folder's records and the store's own files.
             Case{saves / "game_progress.json", "is in the save folder"},
             Case{saves / "learning_facts.json", "is in the save folder"},
             Case{saves / "high_scores.json", "is in the save folder"},
             Case{saves / ".game_progress.json.1-1-0.tmp", "is in the save folder"},
             Case{saves / ".hidden.csv", "is in the save folder"},
             Case{saves / "." / "game_progress.json", "is in the save folder"},
             Case{other / ".." / "saves" / "notes", "is in the save folder"},
             // Anything but a regular file of a report.
             Case{other / "notes.txt", "holds something other than a Shard Mine report"},
             Case{other / "copy.csv", "holds something other than a Shard Mine report"},
             Case{other / "link.csv", "is a link"},
             Case{other / "fifo.csv", "is not a regular file"},
             Case{"/dev/null", "is not a regular file"},
             Case{other, "is a folder; give a file name, for example"},
             Case{fs::path(other.string() + "/"), "is a folder; give a file name, for example"},
             Case{folder.path() / "missing" / "r.csv", "does not exist"},
             Case{"", "no file was given"},
             // Taken: new files, reports (this version's and an earlier one's), empty files.
             Case{saves / "shardmine-report.csv", ""},
             Case{saves / "march.csv", ""},
             Case{other / "new.txt", ""},
             Case{other / "empty.csv", ""},
             Case{other / "old.csv", ""},
         }) {
        const ReportDestination where = ReportDestination::choose(c.path, saves);
        if (*c.problem == '\0') {
            EXPECT_TRUE(where.ok()) << c.path << ": " << where.problem();
        } else {
            EXPECT_NE(where.problem().find(c.problem), std::string::npos)
                << c.path << ": " << where.problem();
            // Writing is tried even after a refusal, so the checks below the loop also prove that
            // write left the files alone.
            std::string error;
            EXPECT_FALSE(where.write("x", error)) << c.path;
        }
    }
    // Nothing refused was touched.
    EXPECT_EQ(readFile(saves / "game_progress.json"), "{\"Ann\":{}}");
    EXPECT_EQ(readFile(other / "copy.csv"), "{\"Ann\":{}}");
    // Asks about the link itself, so a link replaced by a regular file would be noticed.
    EXPECT_TRUE(fs::is_symlink(other / "link.csv"));
    EXPECT_TRUE(fs::is_fifo(other / "fifo.csv"));
}

TEST_F(ReportDestinationTest, AReportReplacedKeepsItsPermissions) {
    ::chmod((saves / "shardmine-report.csv").c_str(), 0600);
    // The mode 0600 set above differs from the 0644 a new file commonly gets, so a replacement
    // that lost the old permissions would show.
    const ReportDestination where =
        ReportDestination::choose(saves / "shardmine-report.csv", saves);
    std::string error;
    ASSERT_TRUE(where.write(REPORT + "\"Ann\"\r\n", error)) << error;
    EXPECT_EQ(readFile(saves / "shardmine-report.csv"), REPORT + "\"Ann\"\r\n");
    EXPECT_EQ(modeOf(saves / "shardmine-report.csv"), 0600);
}

TEST_F(ReportDestinationTest, StandardOutputByDashOrByItsOwnName) {
    EXPECT_TRUE(ReportDestination::choose("-", saves).toStandardOutput());
    EXPECT_TRUE(ReportDestination::choose("/dev/stdout", saves).toStandardOutput());
    EXPECT_TRUE(ReportDestination::choose("/proc/self/fd/1", saves).toStandardOutput());
    // An ordinary file path is the counter-case.
    EXPECT_FALSE(ReportDestination::choose(other / "new.csv", saves).toStandardOutput());
}

TEST(ReportDestination, KnowsAReportByItsFirstLine) {
    EXPECT_TRUE(ReportDestination::isReport(REPORT));
    // Further columns after the known ones are accepted, whereas starting with "player" alone is
    // not enough, as the last case shows.
    EXPECT_TRUE(ReportDestination::isReport("player,topic,objective,question,asked,right\r\n"));
    EXPECT_FALSE(ReportDestination::isReport("{\"players\":{}}"));
    EXPECT_FALSE(ReportDestination::isReport("player,name\r\n"));
}

}  // namespace
