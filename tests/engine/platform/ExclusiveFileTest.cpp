/*
 * Checks replaceFile and createExclusiveTemporary against a real folder: what the target holds
 * afterwards, what happens to a link in its place, how temporary files are named and what a
 * failure reports. Every test gets a fresh folder that is deleted at the end, so it can count on
 * finding nothing but its own files there.
 */
#include "engine/platform/ExclusiveFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, not as an error.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ExclusiveFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps runs at the same time apart, the test name keeps tests within a run
        // apart.
        _folder = fs::temp_directory_path() /
                  ("exclusive-file-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a run that was cut short may have left a folder of this name.
        fs::remove_all(_folder);
        fs::create_directories(_folder);
    }
    void TearDown() override { fs::remove_all(_folder); }

    // Counts hidden entries too, so a leftover temporary file, whose name starts with a dot, would
    // show.
    size_t entries() const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(_folder), {}));
    }

    fs::path _folder;
};

TEST_F(ExclusiveFileTest, ReplacesTheTargetWholeAndLeavesNoTemporaryFileBehind) {
    const fs::path target = _folder / "report.csv";
    std::string error;
    ASSERT_TRUE(eng::replaceFile(target, "first\n", error)) << error;
    ASSERT_TRUE(eng::replaceFile(target, "second, longer\n", error)) << error;
    EXPECT_EQ(readAll(target), "second, longer\n");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(ExclusiveFileTest, ALinkAtTheTargetIsReplacedNotWrittenThrough) {
    const fs::path victim = _folder / "victim.txt";
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // link is used.
    std::ofstream(victim) << "keep me";
    const fs::path target = _folder / "report.csv";
    fs::create_symlink(victim, target);
    std::string error;
    ASSERT_TRUE(eng::replaceFile(target, "report", error)) << error;
    EXPECT_EQ(readAll(victim), "keep me");
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(readAll(target), "report");
}

TEST_F(ExclusiveFileTest, TemporaryNamesAreUniqueAndNeverOpenAnExistingEntry) {
    fs::path first;
    fs::path second;
    // Returns an open file descriptor, negative on failure, which the caller has to close.
    const int a = eng::createExclusiveTemporary(_folder, "rec.json", first);
    const int b = eng::createExclusiveTemporary(_folder, "rec.json", second);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_NE(first, second);
    // rfind with position 0 matches at the start alone, which makes this a prefix check.
    EXPECT_EQ(first.filename().string().rfind(".rec.json.", 0), 0u);
    ::close(a);
    ::close(b);
}

TEST_F(ExclusiveFileTest, AMissingFolderIsAFailureWithItsReason) {
    std::string error;
    EXPECT_FALSE(eng::replaceFile(_folder / "no" / "such" / "report.csv", "x", error));
    EXPECT_NE(error.find("could not create a file in"), std::string::npos) << error;
}

}  // namespace
