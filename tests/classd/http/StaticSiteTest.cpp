/*
 * Builds a real folder tree on disk for each test and asks StaticSite to turn request paths into
 * files. A path counts as served when resolve returns a file, whose canonical path and content
 * type are then compared. The refusals cover dot segments, encoded separators, hidden files, links
 * that lead out and a root that does not exist.
 */
#include "classd/http/StaticSite.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// A site folder beside a secret file, with a link inside that leads out and one that stays in.
class StaticSiteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "classd-site-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so pattern holds the real folder name only after
        // this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        base_ = pattern;
        fs::create_directories(base_ / "site/sub");
        write(base_ / "secret.txt", "SECRET");
        write(base_ / "site/index.html", "<p>home</p>");
        write(base_ / "site/sub/index.html", "<p>sub</p>");
        write(base_ / "site/app.js", "ok()");
        write(base_ / "site/.env", "HIDDEN");
        fs::create_symlink(base_ / "secret.txt", base_ / "site/out.txt");
        // This link points at the parent of the site, so up/secret.txt names an existing file with
        // no dot segments in the path.
        fs::create_symlink(base_, base_ / "site/up");
        fs::create_symlink(base_ / "site/app.js", base_ / "site/in.js");
    }
    // remove_all deletes links themselves and does not follow them, so the link back to base_
    // causes no loop.
    void TearDown() override { fs::remove_all(base_); }

    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // test reads it.
    static void write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

    fs::path base_;
};

TEST_F(StaticSiteTest, ServesFilesUnderTheFolder) {
    classd::StaticSite site((base_ / "site").string());
    ASSERT_TRUE(site.valid());
    struct Case {
        const char* path;
        const char* file;
        const char* type;
    } cases[] = {
        {"/", "site/index.html", "text/html; charset=utf-8"},
        {"/app.js", "site/app.js", "text/javascript; charset=utf-8"},
        {"/sub", "site/sub/index.html", "text/html; charset=utf-8"},
        {"/sub/", "site/sub/index.html", "text/html; charset=utf-8"},
        {"/in.js", "site/app.js", "text/javascript; charset=utf-8"},
    };
    for (const Case& c : cases) {
        // These paths hold no escapes, so the raw and decoded forms are the same string.
        auto f = site.resolve(c.path, c.path);
        ASSERT_TRUE(f) << c.path;
        // Canonical paths have their links resolved, which is why /in.js is expected to give
        // site/app.js. It also keeps the comparison valid where the temporary folder is itself
        // reached through a link.
        EXPECT_EQ(f->path, fs::canonical(base_ / c.file).string()) << c.path;
        EXPECT_EQ(f->contentType, c.type) << c.path;
    }
}

TEST_F(StaticSiteTest, FindsNothingOutsideTheFolder) {
    classd::StaticSite site((base_ / "site").string());
    // raw target as sent, path as decoded
    const std::pair<std::string, std::string> cases[] = {
        {"/../secret.txt", "/../secret.txt"},
        {"/sub/../../secret.txt", "/sub/../../secret.txt"},
        {"/%2e%2e/secret.txt", "/../secret.txt"},
        {"/sub%2f..%2f..%2fsecret.txt", "/sub/../../secret.txt"},
        {"/sub%2Findex.html", "/sub/index.html"},
        {"/..%5csecret.txt", "/..\\secret.txt"},
        {"/out.txt", "/out.txt"},
        {"/up/secret.txt", "/up/secret.txt"},
        {"/.env", "/.env"},
        {"/./app.js", "/./app.js"},
        {"//etc/passwd", "//etc/passwd"},
        {"/app.js%00.png", std::string("/app.js\0.png", 12)},
        {"/nothing.html", "/nothing.html"},
        {"app.js", "app.js"},
    };
    for (const auto& [raw, path] : cases) {
        EXPECT_FALSE(site.resolve(raw, path)) << raw;
    }
}

TEST_F(StaticSiteTest, AMissingFolderServesNothing) {
    classd::StaticSite site((base_ / "none").string());
    EXPECT_FALSE(site.valid());
    EXPECT_FALSE(site.resolve("/", "/"));
}

}  // namespace
