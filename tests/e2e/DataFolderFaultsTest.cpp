// The real start-up on a copy of the real data folder with one file missing or damaged: a
// file the game needs gives the screen that names it; a file it can do without does not stop
// it.
#include <gtest/gtest.h>

#include "controller/AppController.h"
#include "engine/platform/RecordStoreTestSupport.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "model/Assets.h"
#include "src/support/FakeFiles.h"
#include "support/GameSession.h"
#include "support/Program.h"
#include "views/AppView.h"
#include "views/LoadingErrorView.h"

namespace {

namespace fs = std::filesystem;

enum class Damage { Remove, Truncate, Garbage, Empty, Replace, Edit };

using Edit = std::string (*)(const std::string& original);

// One damaged file and what the start-up must make of it. Which of replacement and edit is read
// depends on damage, so an Edit row has to supply a function.
struct Case {
    const char* name;
    const char* file;  // inside the data folder (the small set, "_ld")
    Damage damage;
    const char* replacement;  // for Replace
    bool needed;              // the game cannot start without it
    Edit edit = nullptr;      // for Edit: the new content made from the original
    const char* reason = "";  // a part of the reason the screen gives
};

// The original with the first `attribute="..."` value after `after` replaced by value.
std::string withAttribute(const std::string& original, const std::string& after,
                          const std::string& attribute, const std::string& value) {
    // The search for the attribute starts at the marker, or at the beginning of the text if the
    // marker is not found. That lets a case change one named frame and not the first in the file.
    size_t at = original.find(after);
    at = original.find(attribute + "=\"", at == std::string::npos ? 0 : at);
    if (at == std::string::npos) {
        return original;
    }
    // Steps over the name, the equals sign and the opening quote, 3 characters for x. The old
    // value ends at the next quote, which is kept: x="12" with 100000 becomes x="100000".
    at += attribute.size() + 2;
    return original.substr(0, at) + value + original.substr(original.find('"', at));
}

// The original with the frame of that name under another name.
std::string renamed(const std::string& original, const std::string& name) {
    // The quotes make the search match a whole attribute value, not part of a longer name. An x
    // goes in behind the opening quote, so "rock0000" becomes "xrock0000" and the rest of the
    // frame's entry stays as it was.
    std::string quoted = "\"" + name + "\"";
    size_t at = original.find(quoted);
    return at == std::string::npos ? original
                                   : original.substr(0, at) + "\"x" + original.substr(at + 1);
}

// Elements nested `depth` deep inside the document's root, as a damaged or hostile file
// might hold: 40,000 used to overflow the parser's stack.
std::string deeplyNested(const std::string& original, int depth) {
    std::string inner;
    for (int i = 0; i < depth; ++i) {
        inner += "<a>";
    }
    for (int i = 0; i < depth; ++i) {
        inner += "</a>";
    }
    // The elements go in front of the last closing tag, taken as the root's, so the tags stay
    // balanced and depth is what is wrong with the file. A text with no closing tag makes the
    // second substr throw.
    size_t close = original.rfind("</");
    return original.substr(0, close) + inner + original.substr(close);
}

std::string pngText(int w, int h) {
    // Built from both ends of the vector because the image holds zero bytes, at which a C string
    // would stop.
    std::vector<uint8_t> png = testsupport::pngBytes(w, h);
    return std::string(png.begin(), png.end());
}

// The start of a PNG whose header promises 16000 x 16000 pixels (a gigabyte decoded).
std::string hugePngHeader() {
    std::string png = pngText(1, 1);
    // PNG numbers are stored with the highest byte first: 16000 is 0x3E80 and is written as 00 00
    // 3E 80.
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            png[at + i] = char(v >> (24 - 8 * i));
        }
    };
    // Eight bytes of signature, four of chunk length and four of chunk type come before the width,
    // hence 16; the height follows four bytes on. The file stays as small as a 1 x 1 picture, so
    // the promised size shows in the header alone.
    put(16, 16000);  // width and height in the IHDR chunk
    put(20, 16000);
    return png;
}

// GoogleTest prints a parameter through this operator when a test fails; without it the struct
// would appear as raw bytes. It has to be in the namespace of Case to be found.
std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.name;
}

// The real data folder as links, one link per file, with the one file damaged.
void mirrorWithDamage(const fs::path& from, const fs::path& to, const Case& c) {
    // A folder is visited before what is in it, so it exists by the time its files are linked.
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        const fs::path inside = fs::relative(entry.path(), from);
        if (entry.is_directory()) {
            fs::create_directories(to / inside);
        } else {
            fs::create_symlink(entry.path(), to / inside);
        }
    }
    const fs::path target = to / c.file;
    // Catches a misspelt or renamed file, which would otherwise leave the real files undamaged in
    // the copy. ASSERT returns from the function it is in, so this one must return void.
    ASSERT_TRUE(fs::is_symlink(target)) << c.file << " is not in the data folder";
    const std::string original = testsupport::readFile(from / c.file);
    // The link has to go before anything is written: writing through it would change the file in
    // the real data folder.
    fs::remove(target);
    switch (c.damage) {
        case Damage::Remove:
            break;
        case Damage::Truncate:
            testsupport::writeFile(target, original.substr(0, original.size() / 2));
            break;
        case Damage::Garbage: {
            // The bytes include a zero, so the length is given; without it the string would end
            // there. The - 1 drops the terminator that ends the literal.
            static const char GARBAGE[] = "\x89PNG\r\n\x1a\n<?xml \x00\xff{[";
            testsupport::writeFile(target, std::string(GARBAGE, sizeof GARBAGE - 1));
        } break;
        case Damage::Empty:
            testsupport::writeFile(target, "");
            break;
        case Damage::Replace:
            testsupport::writeFile(target, c.replacement);
            break;
        case Damage::Edit:
            testsupport::writeFile(target, c.edit(original));
            break;
    }
}

class DataFolderFaults : public ::testing::TestWithParam<Case> {};

TEST_P(DataFolderFaults, ANeededFileIsNamedOnTheErrorScreenAndOthersAreDoneWithout) {
    const Case& c = GetParam();
    // Declared before the game so that it is destroyed after it: the folder with the links and
    // saves lasts as long as the session.
    testsupport::TempFolder temp;
    mirrorWithDamage(SHARDMINE_ASSETS_DIR, temp.path() / "data", c);
    e2e::GameSession game({temp.path() / "saves", temp.path() / "data"});
    // start has to be true for the failing cases as well: it says that loading ended, and started
    // says whether the game came up.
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
    EXPECT_NE(screen->lines()[2].find(c.reason), std::string::npos) << screen->lines()[2];
    // One damaged file gives one problem: a broken descriptor must not bring a second complaint
    // about its picture or its frames.
    EXPECT_EQ(Assets::model().problems().size(), 1u);
    EXPECT_TRUE(game.saveFiles().empty());
}

// Each row is one test, and the last argument takes the test's name from the row, so names must be
// unique and made of letters, digits and underscores. The edit functions capture nothing, since a
// plain function pointer cannot hold captures.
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
        Case{"HelpAnimationGarbage", "help/help.anim", Damage::Garbage, "", false},
        // Atlases checked against their pictures and the frames the game draws.
        Case{"UiAtlasDescriptorEmpty", "images/kv_ui_ld.xml", Damage::Empty, "", true, nullptr,
             "no frames"},
        Case{"ButtonsAtlasWithoutFrames", "images/kv_buttons_ld.xml", Damage::Replace,
             "<TextureAtlas imagePath=\"kv_buttons_ld.png\"></TextureAtlas>", true, nullptr,
             "no frames"},
        Case{"UiAtlasWithoutThePlayButton", "images/kv_ui_ld.xml", Damage::Edit, "", true,
             [](const std::string& xml) { return renamed(xml, "play_btn0000"); },
             "lacks the frame \"play_btn0000\""},
        Case{"UiAtlasFrameOutsideItsPicture", "images/kv_ui_ld.xml", Damage::Edit, "", true,
             [](const std::string& xml) {
                 // The number itself is valid and lies far beyond the picture's right edge, so the
                 // complaint has to come from comparing the frame with its picture.
                 return withAttribute(xml, "play_btn0000", "x", "100000");
             },
             "frame \"play_btn0000\" lies outside the picture"},
        Case{"BordersAtlasNotANumberWidth", "images/borders_ld.xml", Damage::Edit, "", true,
             [](const std::string& xml) { return withAttribute(xml, "", "width", "nan"); },
             "has no proper rectangle"},
        Case{"ThrowAtlasNegativeHeight", "images/game_animations/throw_ld.xml", Damage::Edit, "",
             true, [](const std::string& xml) { return withAttribute(xml, "", "height", "-5"); },
             "has no proper rectangle"},
        Case{"GameAtlasFrameOutsideItsPicture", "images/game_ld.xml", Damage::Edit, "", true,
             [](const std::string& xml) { return withAttribute(xml, "", "y", "4000"); },
             "lies outside the picture"},
        Case{"GameAtlasWithoutItsRocks", "images/game_ld.xml", Damage::Edit, "", true,
             [](const std::string& xml) { return renamed(xml, "rock0000"); },
             "lacks the frame \"rock0000\""},
        Case{"HelpAtlasWithoutFrames", "help/help_ld.xml", Damage::Empty, "", false},
        // Sizes: a wall the game cannot show, pictures too large for the set.
        Case{"MissionsPatternOfAMillionCells", "json/missions_3.json", Damage::Edit, "", true,
             [](const std::string&) {
                 // With no comma in front of the first cell this is valid JSON, and the mission
                 // names a pattern that exists, so the number of cells is the one thing to object
                 // to.
                 std::string cells;
                 for (int i = 0; i < 1'000'000; ++i) {
                     cells += i ? ",1" : "1";
                 }
                 return "{\"patterns\": {\"1\": [" + cells +
                        "]}, \"levels\": [{\"pattern\": \"1\", \"seconds\": [60, 60, 60], "
                        "\"stars\": [1, 2, 3]}]}";
             },
             "holds 1000000 cells"},
        Case{"MenuPictureTooWideForItsSet", "images/menu_bg_ld.png", Damage::Edit, "", true,
             [](const std::string&) { return pngText(1025, 4); }, "picture too large"},
        Case{"UiAtlasPictureOf16000By16000", "images/kv_ui_ld.png", Damage::Edit, "", true,
             [](const std::string&) { return hugePngHeader(); },
             "picture too large (16000 x 16000 pixels"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Deep nesting used to overflow the stack (exit 139), so these run the program itself: a
// crash fails the test without taking the suite down.
struct DeepCase {
    const char* file;
    bool needed;
};

TEST(DataFolderFaultsProgram, DeeplyNestedXmlIsNamedOnTheErrorScreenAndNeverCrashes) {
    for (const DeepCase& c :
         {DeepCase{"images/kv_ui_ld.xml", true}, DeepCase{"fonts/immortal_ld.fnt", true},
          DeepCase{"images/game_ld.xml", true}, DeepCase{"help/help_ld.xml", false}}) {
        SCOPED_TRACE(c.file);
        testsupport::TempFolder temp;
        mirrorWithDamage(SHARDMINE_ASSETS_DIR, temp.path() / "data",
                         Case{"deep", c.file, Damage::Edit, "", c.needed,
                              [](const std::string& xml) { return deeplyNested(xml, 40'000); }});
        e2e::Program::Result r = e2e::Program::run(
            {"--headless", "--frames", "60", "--window", "480x320", "--data",
             (temp.path() / "data").string(), "--save-dir", (temp.path() / "saves").string()});
        // A stack overflow ends the process by a signal, so that is checked apart from the exit
        // code.
        EXPECT_EQ(r.signal, 0);
        if (c.needed) {
            // A needed file ends the run with 2 and a message naming it, while the help file must
            // let it end with 0.
            EXPECT_EQ(r.exitCode, 2) << r.err.substr(0, 2000);
            EXPECT_NE(r.err.find(std::string(c.file) + " - XML nested too deeply"),
                      std::string::npos)
                << r.err.substr(0, 2000);
        } else {
            EXPECT_EQ(r.exitCode, 0) << r.err.substr(0, 2000);
        }
    }
}

}  // namespace
