// The real start-up on a copy of the real data folder with one file missing or damaged: a
// file the game needs gives the screen that names it; a file it can do without does not stop
// it.
#include <gtest/gtest.h>

#include "controller/AppController.h"
#include "engine/platform/RecordStoreTestSupport.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "model/Assets.h"
#include "support/GameSession.h"
#include "views/AppView.h"
#include "views/LoadingErrorView.h"

namespace {

namespace fs = std::filesystem;

enum class Damage { Remove, Truncate, Garbage, Empty, Replace };

struct Case {
    const char* name;
    const char* file;  // inside the data folder (the small set, "_ld")
    Damage damage;
    const char* replacement;  // for Replace
    bool needed;              // the game cannot start without it
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.name;
}

// The real data folder as links, one link per file, with the one file damaged.
void mirrorWithDamage(const fs::path& from, const fs::path& to, const Case& c) {
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        const fs::path inside = fs::relative(entry.path(), from);
        if (entry.is_directory()) {
            fs::create_directories(to / inside);
        } else {
            fs::create_symlink(entry.path(), to / inside);
        }
    }
    const fs::path target = to / c.file;
    ASSERT_TRUE(fs::is_symlink(target)) << c.file << " is not in the data folder";
    const std::string original = testsupport::readFile(from / c.file);
    fs::remove(target);
    switch (c.damage) {
        case Damage::Remove:
            break;
        case Damage::Truncate:
            testsupport::writeFile(target, original.substr(0, original.size() / 2));
            break;
        case Damage::Garbage: {
            static const char GARBAGE[] = "\x89PNG\r\n\x1a\n<?xml \x00\xff{[";
            testsupport::writeFile(target, std::string(GARBAGE, sizeof GARBAGE - 1));
        } break;
        case Damage::Empty:
            testsupport::writeFile(target, "");
            break;
        case Damage::Replace:
            testsupport::writeFile(target, c.replacement);
            break;
    }
}

class DataFolderFaults : public ::testing::TestWithParam<Case> {};

TEST_P(DataFolderFaults, ANeededFileIsNamedOnTheErrorScreenAndOthersAreDoneWithout) {
    const Case& c = GetParam();
    testsupport::TempFolder temp;
    mirrorWithDamage(SHARDMINE_ASSETS_DIR, temp.path() / "data", c);
    e2e::GameSession game({temp.path() / "saves", temp.path() / "data"});
    ASSERT_TRUE(game.start()) << "loading never ended";
    game.step(120);  // and the program goes on running

    if (!c.needed) {
        EXPECT_TRUE(game.started());
        EXPECT_EQ(game.loadingError(), nullptr);
        return;
    }
    EXPECT_FALSE(game.started());
    LoadingErrorView* screen = game.loadingError();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->visible());
    EXPECT_EQ(screen->parent(), game.root());
    EXPECT_FALSE(game.root()->view()->visible());
    ASSERT_GE(screen->lines().size(), 4u);
    EXPECT_EQ(screen->lines()[0], LoadingErrorView::TITLE);
    const std::string named = std::string(c.file) + " - ";
    bool found = false;
    for (const std::string& line : screen->lines()) {
        found = found || line.rfind(named, 0) == 0;
    }
    EXPECT_TRUE(found) << "no line names " << c.file << "; first problem: " << screen->lines()[2];
    EXPECT_EQ(Assets::model().problems().size(), 1u);
    EXPECT_TRUE(game.saveFiles().empty());
}

INSTANTIATE_TEST_SUITE_P(
    OneFile, DataFolderFaults,
    ::testing::Values(
        Case{"MenuPictureMissing", "images/menu_bg_ld.png", Damage::Remove, "", true},
        Case{"UiAtlasPictureTruncated", "images/kv_ui_ld.png", Damage::Truncate, "", true},
        Case{"UiAtlasDescriptorGarbage", "images/kv_ui_ld.xml", Damage::Garbage, "", true},
        Case{"GameAtlasDescriptorEmpty", "images/game_ld.xml", Damage::Empty, "", true},
        Case{"FontDescriptorTruncated", "fonts/immortal_ld.fnt", Damage::Truncate, "", true},
        Case{"MissionsFileNotJson", "json/missions_4.json", Damage::Replace, "{\"levels\": [",
             true},
        Case{"MissionsFileOfTheWrongShape", "json/missions_9.json", Damage::Replace, "[1, 2]",
             true},
        Case{"MissionWithoutItsPattern", "json/missions_2.json", Damage::Replace,
             "{\"patterns\": {\"1\": [1, 2, 3]}, \"levels\": [{\"pattern\": \"7\", "
             "\"seconds\": [60, 60, 60], \"stars\": [1, 2, 3]}]}",
             true},
        Case{"MissionsFileMissing", "json/missions_13.json", Damage::Remove, "", true},
        Case{"ASoundMissing", "sound/hit.mp3", Damage::Remove, "", false},
        Case{"MusicGarbage", "sound/music_01.mp3", Damage::Garbage, "", false},
        Case{"LanguageFileTruncated", "json/lang.json", Damage::Truncate, "", false},
        Case{"MessagesFileOfTheWrongShape", "json/admessages.json", Damage::Replace,
             "{\"messages\": 5}", false},
        Case{"HelpAnimationGarbage", "help/help.anim", Damage::Garbage, "", false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
