/*
 * Checks the set of data files that webDataFiles names for a web build: one topic's missions by
 * its number, or those of all topics for 0, with pictures, fonts and sound. The tests also watch
 * that the call leaves the shared Settings unchanged. The last one looks the names up on disk, so
 * it needs the data folder to be built.
 */
#include "webdata/WebDataFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "general/Settings.h"

namespace {

TEST(WebDataFiles, OnlyTheTopicsOwnMissionsFilesAndEverySet) {
    const std::set<std::string> files = webDataFiles(5);
    int missions = 0;
    for (const std::string& f : files) {
        if (f.rfind("json/missions_", 0) == 0) {
            ++missions;
        }
    }
    EXPECT_EQ(missions, 2);
    EXPECT_TRUE(files.count("json/missions_5.json"));
    EXPECT_TRUE(files.count("json/missions_5_test.json"));
    for (const char* set : {"ld", "sd", "hd"}) {
        // An atlas comes with its descriptor, a font with its glyph table.
        EXPECT_TRUE(files.count(std::string("images/kv_ui_") + set + ".png")) << set;
        EXPECT_TRUE(files.count(std::string("images/kv_ui_") + set + ".xml")) << set;
        EXPECT_TRUE(files.count(std::string("fonts/calibri_") + set + ".fnt")) << set;
    }
    EXPECT_TRUE(files.count("sound/music_01.mp3"));
    EXPECT_TRUE(files.count("json/lang.json"));
    EXPECT_FALSE(Settings::isWeb);  // the settings are left as they were
}

TEST(WebDataFiles, AllTopicsTakeEveryTopicsMissionsFiles) {
    const std::set<std::string> files = webDataFiles(0);
    for (int topic = 1; topic <= 13; ++topic) {
        EXPECT_TRUE(files.count("json/missions_" + std::to_string(topic) + ".json")) << topic;
        EXPECT_TRUE(files.count("json/missions_" + std::to_string(topic) + "_test.json")) << topic;
    }
    // Topic 5 alone already has its two missions files, so the other 12 topics add 24 and nothing
    // else may differ.
    EXPECT_EQ(files.size(), webDataFiles(5).size() + 2 * 12);
    EXPECT_EQ(Settings::webTopic, Settings::WEB_SUB_GAME);
}

TEST(WebDataFiles, EveryFileIsInTheDataFolder) {
    for (const std::string& f : webDataFiles(Settings::WEB_SUB_GAME)) {
        EXPECT_TRUE(
            std::filesystem::is_regular_file(std::filesystem::path(SHARDMINE_ASSETS_DIR) / f))
            << f;
    }
}

}  // namespace
