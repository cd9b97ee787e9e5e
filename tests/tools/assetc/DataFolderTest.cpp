// The data folder written by the build: names, rectangles, logical sizes, fonts, sounds, JSON.
#include <gtest/gtest.h>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "DataFolderFixture.h"
#include "sound/Mp3.h"

using namespace assetc_test;

namespace assetc {
// GoogleTest finds this by argument-dependent lookup, which is why it sits in the namespace of
// ResolutionSet. Failure messages then show the set's id in place of raw bytes.
void PrintTo(const ResolutionSet& s, std::ostream* os) {
    *os << s.id;
}
}  // namespace assetc

namespace {

// Both ends are included: framesOf("pike", 0, 1) gives pike0000 and pike0001.
std::vector<std::string> framesOf(const std::string& prefix, int first, int last) {
    std::vector<std::string> v;
    for (int i = first; i <= last; ++i) {
        // Room for seven digits and the terminator; the format pads to at least four.
        char buf[8];
        std::snprintf(buf, sizeof buf, "%04d", i);
        v.push_back(prefix + buf);
    }
    return v;
}

struct Required {
    std::string atlas;
    std::vector<std::string> names;
};

// Names are listed exactly as the descriptors spell them: numbered frames carry four digits, the
// button pictures keep their .png ending and the skin parts have neither.
std::vector<Required> requiredNames() {
    std::vector<Required> r;
    Required game{"images/game",
                  {"rock0000", "iron0000", "bomb_a0000", "bomb_b0000", "bomb_c0000",
                   "crystal_highlight_r0000", "crystal_highlight_g0000", "bullet_active0000",
                   "aim_widget0000", "answer_baloon0000", "game_title0000"}};
    // Each colour adds three names; blue gives crystal_blue0000, broken_crystal_blue0000 and
    // broken_crystal_blue0001.
    for (const char* c : {"blue", "green", "lila", "yellow", "red", "turq", "white"}) {
        game.names.push_back(std::string("crystal_") + c + "0000");
        game.names.push_back(std::string("broken_crystal_") + c + "0000");
        game.names.push_back(std::string("broken_crystal_") + c + "0001");
    }
    // This sequence counts from 1, unlike the others here, so bullet_simple0000 is not asked for.
    for (auto& n : framesOf("bullet_simple", 1, 4))
        game.names.push_back(n);
    r.push_back(game);
    r.push_back({"images/explossion", framesOf("explossion", 0, 3)});
    Required thr{"images/game_animations/throw", framesOf("pike", 0, 1)};
    for (const char* d : {"left", "center", "right"})
        for (auto& n : framesOf(d, 0, 6))  // frame 6 is the release
            thr.names.push_back(n);
    r.push_back(thr);
    r.push_back({"images/game_animations/mission_end",
                 {"celebration0000", "celebration0001", "defeat0000", "defeat0001"}});
    Required ui{"images/kv_ui",
                {"question_bg0000", "score_bg0000", "timer_bg0000", "thermometer0000",
                 "thermometer0001", "thermometer0002"}};
    // Three frames for each of the eight names, so 24 entries from left_arrow0000 to
    // high_scores0002.
    for (const char* b : {"left_arrow", "right_arrow", "play_btn", "exit_btn", "menu_btn",
                          "settings_btn", "help_btn", "high_scores"})
        for (auto& n : framesOf(b, 0, 2))
            ui.names.push_back(n);
    r.push_back(ui);
    r.push_back(
        {"images/kv_buttons",
         {"empty_star.png", "full_star.png", "kv_logo.png", "kv_logo_hl.png", "kv_logo_dn.png"}});
    Required borders{"images/borders",
                     {"thin_border0000", "thin_border_opaque0000", "skin_alert_box",
                      "skin_small_grey_border_up", "skin_small_grey_border_focus"}};
    for (const char* s : {"up", "hover", "down", "disabled"}) {
        borders.names.push_back(std::string("skin_big_yellow_border_") + s);
        borders.names.push_back(std::string("skin_small_yellow_border_") + s);
    }
    // Two toggles by four states make eight names, such as skin_level_toggle_on_hover.
    for (const char* t : {"small_toggle", "level_toggle"})
        for (const char* s : {"off", "on", "off_hover", "on_hover"})
            borders.names.push_back(std::string("skin_") + t + "_" + s);
    r.push_back(borders);
    return r;
}

// The parameter is one resolution set, so each TEST_P below runs once per set and builds its file
// names from that set's id.
class EverySet : public ::testing::TestWithParam<assetc::ResolutionSet> {};

// An unreadable atlas stops the test at once, while a missing name only records a failure, so one
// run lists all the names an atlas lacks.
TEST_P(EverySet, HasEveryFrameNameTheGameUses) {
    for (const Required& req : requiredNames()) {
        const AtlasFile& a = loadAtlas(req.atlas, GetParam().id);
        ASSERT_TRUE(a.ok) << req.atlas;
        for (const std::string& n : req.names)
            EXPECT_TRUE(a.frames.count(n)) << req.atlas << " lacks " << n;
    }
}

// The descriptor must name the picture beside it without a folder: images/game in a set called hd
// has to say game_hd.png.
TEST_P(EverySet, AtlasRectanglesLieInsideTheirPictureWithoutOverlap) {
    for (const assetc::AtlasInfo& info : assetc::dataFolderAtlases()) {
        const AtlasFile& a = loadAtlas(info.path, GetParam().id);
        ASSERT_TRUE(a.ok) << info.path;
        EXPECT_EQ(a.imagePath, std::filesystem::path(info.path).filename().string() + "_" +
                                   GetParam().id + ".png");
        // Each frame is compared with those visited before it, so every pair is tested once and no
        // frame meets itself.
        std::vector<Rect> seen;
        for (const auto& [name, r] : a.frames) {
            EXPECT_GE(r.x, 0) << name;
            EXPECT_GE(r.y, 0) << name;
            EXPECT_GT(r.w, 0) << name;
            EXPECT_GT(r.h, 0) << name;
            EXPECT_LE(r.x + r.w, a.width) << name;
            EXPECT_LE(r.y + r.h, a.height) << name;
            // Edges count as half-open, so touching frames pass: one at x 0 with width 10 and one
            // at x 10 do not overlap, because 10 < 10 is false. Two names with the same rectangle
            // do fail.
            for (const Rect& o : seen)
                EXPECT_FALSE(r.x < o.x + o.w && o.x < r.x + r.w && r.y < o.y + o.h &&
                             o.y < r.y + r.h)
                    << info.path << " " << name << " overlaps another frame";
            seen.push_back(r);
        }
    }
}

// Sizes are in logical units, the same for all sets; dividing the pixel size by the set's scale
// has to give them back.
TEST_P(EverySet, FramesHaveTheirLogicalSizes) {
    struct Size {
        const char* atlas;
        const char* name;
        double w, h;
    };
    const Size sizes[] = {{"images/game", "crystal_blue0000", 40, 20},
                          {"images/game", "crystal_white0000", 40, 20},
                          {"images/game", "rock0000", 40, 20},
                          {"images/game", "iron0000", 40, 20},
                          {"images/game", "bomb_c0000", 40, 20},
                          {"images/game", "crystal_highlight_r0000", 42, 22},
                          {"images/game", "crystal_highlight_g0000", 42, 22},
                          {"images/game", "answer_baloon0000", 80, 27},
                          {"images/kv_buttons", "empty_star.png", 30, 30},
                          {"images/kv_buttons", "full_star.png", 30, 30},
                          {"images/borders", "thin_border0000", 14, 14},
                          {"images/borders", "thin_border_opaque0000", 14, 14}};
    double scale = GetParam().scale;
    for (const Size& s : sizes) {
        const AtlasFile& a = loadAtlas(s.atlas, GetParam().id);
        ASSERT_TRUE(a.frames.count(s.name)) << s.name;
        const Rect& r = a.frames.at(s.name);
        // Rounding to whole pixels can shift a side by half a pixel, which is 0.5 / scale units.
        // At a scale of 1.5, 27 units are 40.5 pixels; stored as 41 they read back as 27.333,
        // right on the limit, and the 1e-9 absorbs floating-point error there.
        EXPECT_NEAR(r.w / scale, s.w, 0.5 / scale + 1e-9) << s.name;
        EXPECT_NEAR(r.h / scale, s.h, 0.5 / scale + 1e-9) << s.name;
    }
}

// Compares pixel sizes within one set, exactly and without tolerance, since a frame of another
// size would make the picture jump during playback.
TEST_P(EverySet, AnimationFramesOfOneNameShareTheirSize) {
    struct Anim {
        const char* atlas;
        const char* prefix;
    };
    for (Anim an :
         {Anim{"images/game_animations/throw", "left"},
          Anim{"images/game_animations/throw", "pike"},
          Anim{"images/game_animations/mission_end", "celebration"},
          Anim{"images/explossion", "explossion"}, Anim{"images/game", "broken_crystal_red"}}) {
        const AtlasFile& a = loadAtlas(an.atlas, GetParam().id);
        std::optional<Rect> first;
        for (const auto& [name, r] : a.frames) {
            // rfind with position 0 can match only at the start, so this is a prefix test that
            // does not search the rest of the name.
            if (name.rfind(an.prefix, 0) != 0)
                continue;
            // The first match sets the size which the later ones must equal; it is also compared
            // with itself, harmlessly.
            if (!first)
                first = r;
            EXPECT_EQ(r.w, first->w) << name;
            EXPECT_EQ(r.h, first->h) << name;
        }
        // Without this a misspelt prefix would match no frame and the loop would pass without
        // having compared anything.
        ASSERT_TRUE(first) << an.prefix;
    }
}

TEST_P(EverySet, BackgroundsCoverWideWindows) {
    for (const char* p : {"images/menu_bg", "images/game_bg"}) {
        eng::PixelImage img = assetc::decodePng(
            assetc::readFile(assetsDir() + "/" + p + "_" + GetParam().id + ".png"));
        ASSERT_GT(img.width(), 0) << p;
        // The height must be 320 units at each scale; 0.6 leaves room for rounding to whole
        // pixels.
        EXPECT_NEAR(img.height() / GetParam().scale, 320, 0.6);
        // The cast keeps this from being an integer division, which would cut a ratio of 1.9 down
        // to 1. At 320 units high the picture has to be at least 569 wide.
        EXPECT_GE(double(img.width()) / img.height(), 16.0 / 9.0) << p;
    }
    // Only the banner's presence is checked here; it is not decoded and its shape is not tested.
    EXPECT_FALSE(
        assetc::readFile(assetsDir() + "/images/loading_banner_" + GetParam().id + ".png").empty());
}

// ASCII, the maths signs and the accented letters of typed names.
std::u32string charactersTheGamePrints() {
    // The loop adds the 95 printable ASCII characters from space to the tilde; 127 is a control
    // code and stays out. A character added to the strings below becomes a requirement for all
    // three fonts in each set.
    std::u32string s;
    for (char32_t c = 32; c < 127; ++c)
        s += c;
    s += U"²³÷×½¼¾°£€–’“”…";
    s += U"ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÑÒÓÔÕÖØÙÚÛÜÝàáâãäåæçèéêëìíîïñòóôõöøùúûüýÿßŁłŠšŽžŒœĞğŞşİı";
    return s;
}

// Walks each font's .fnt descriptor along with its page picture: page name and width, nominal
// size, glyph rectangles, character coverage and kerning.
TEST_P(EverySet, FontsHaveEveryCharacterAndKerning) {
    for (const char* font : {"immortal", "calibri", "values"}) {
        std::string base = assetsDir() + "/fonts/" + font + "_" + GetParam().id;
        eng::PixelImage page = assetc::decodePng(assetc::readFile(base + ".png"));
        std::string xml = readText(base + ".fnt");
        ASSERT_GT(page.width(), 0) << font;
        rapidxml::xml_document<> doc;
        doc.parse<0>(xml.data());
        auto* f = doc.first_node("font");
        ASSERT_TRUE(f);
        auto at = [](rapidxml::xml_node<>* n, const char* a) {
            return std::atoi(n->first_attribute(a)->value());
        };
        // The descriptor refers to its page by bare file name, so a renamed picture has to be
        // renamed here as well.
        EXPECT_EQ(std::string(
                      f->first_node("pages")->first_node("page")->first_attribute("file")->value()),
                  std::string(font) + "_" + GetParam().id + ".png");
        EXPECT_EQ(at(f->first_node("common"), "scaleW"), page.width());
        // The size is stored as a whole number of pixels for 20 logical units, hence the tolerance
        // of half a pixel; a scale of 1.5 expects 30.
        EXPECT_NEAR(at(f->first_node("info"), "size"), 20 * GetParam().scale, 0.5);
        std::map<unsigned, Rect> chars;
        for (auto* c = f->first_node("chars")->first_node("char"); c; c = c->next_sibling("char")) {
            // No minimum size is demanded of a glyph, since a blank such as the space may have an
            // empty rectangle.
            Rect r{at(c, "x"), at(c, "y"), at(c, "width"), at(c, "height")};
            EXPECT_LE(r.x + r.w, page.width());
            EXPECT_LE(r.y + r.h, page.height());
            chars[unsigned(at(c, "id"))] = r;
        }
        // Compared by code point, and printed in hexadecimal on failure so that the missing
        // character can be looked up.
        for (char32_t c : charactersTheGamePrints())
            EXPECT_TRUE(chars.count(unsigned(c))) << font << " lacks U+" << std::hex << unsigned(c);
        // The checks above would also pass if all glyphs were empty, so one that must have ink is
        // tested. Should W be missing, operator[] inserts an empty Rect and the width of 0 fails
        // here.
        EXPECT_GT(chars[unsigned('W')].w, 0);
        // Andika (the plain font) is designed without pair kerning; the display font has it.
        if (std::string(font) != "calibri") {
            EXPECT_GT(at(f->first_node("kernings"), "count"), 50) << font;
        }
        // The element has to exist even in a font without pairs, because the contact sheet's
        // SheetFont::load goes straight through it to its children.
        ASSERT_TRUE(f->first_node("kernings")) << font;
    }
}

// The generator turns the set's id into the test's suffix, which makes single sets easy to filter.
// GoogleTest demands unique names of letters, digits and underscores, so the ids have to keep to
// that.
INSTANTIATE_TEST_SUITE_P(Sets, EverySet, ::testing::ValuesIn(assetc::resolutionSets()),
                         [](const auto& info) { return info.param.id; });

TEST(DataFolder, SoundsDecodeWithTheirLengths) {
    // The limits are in seconds and both are inclusive.
    struct Sound {
        const char* name;
        double minS, maxS;
    };
    for (Sound s : {Sound{"music_01", 30, 60}, Sound{"complete", 0.5, 3}, Sound{"explode", 0.3, 3},
                    Sound{"gameover", 0.5, 3}, Sound{"hit", 0.1, 2}, Sound{"crash", 0.2, 2}}) {
        std::vector<unsigned char> bytes =
            assetc::readFile(assetsDir() + "/sound/" + s.name + ".mp3");
        ASSERT_FALSE(bytes.empty()) << s.name;
        assetc::Pcm pcm = assetc::decodeMp3(bytes);
        EXPECT_EQ(pcm.rate, 44100) << s.name;
        EXPECT_GE(pcm.seconds(), s.minS) << s.name;
        EXPECT_LE(pcm.seconds(), s.maxS) << s.name;
        // The largest absolute sample must lie above 0.3 and not beyond 1.0: the lower bound
        // catches a sound that decodes to near silence, the upper one samples outside full scale.
        float peak = 0;
        for (float v : pcm.samples)
            peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.3f) << s.name << " is nearly silent";
        EXPECT_LE(peak, 1.0f) << s.name;
    }
}

TEST(DataFolder, LanguageFileIsTheShippedOne) {
    // With exceptions turned off, a missing or malformed file gives a discarded value, which fails
    // the is_object check below and does not throw.
    nlohmann::json j =
        nlohmann::json::parse(readText(assetsDir() + "/json/lang.json"), nullptr, false);
    ASSERT_TRUE(j.is_object());
    // Exactly one language with exactly one text is expected, so adding a translation means
    // changing these counts.
    ASSERT_EQ(j.size(), 1u);
    ASSERT_TRUE(j.contains("es"));
    ASSERT_EQ(j["es"].size(), 1u);
    EXPECT_TRUE(j["es"].contains("New Game"));
}

TEST(DataFolder, SixPromotionalMessagesOneWithALineBreak) {
    nlohmann::json j =
        nlohmann::json::parse(readText(assetsDir() + "/json/admessages.json"), nullptr, false);
    ASSERT_TRUE(j.is_object());
    ASSERT_TRUE(j["messages"].is_array());
    ASSERT_EQ(j["messages"].size(), 6u);
    int breaks = 0;
    for (const auto& m : j["messages"]) {
        ASSERT_TRUE(m.is_string());
        EXPECT_FALSE(m.get<std::string>().empty());
        // The comparison adds 0 or 1, so this counts messages that contain a break, not breaks:
        // one with two line breaks still adds 1.
        breaks += m.get<std::string>().find('\n') != std::string::npos;
    }
    EXPECT_GE(breaks, 1);
}

// Goes from the source folder to the built one and compares bytes, so a stale or reformatted copy
// fails. Extra files in the built folder are not noticed.
TEST(DataFolder, EveryDataJsonFileIsCopied) {
    namespace fs = std::filesystem;
    int n = 0;
    for (const auto& e : fs::directory_iterator(std::string(SHARDMINE_DATA_SRC_DIR) + "/json")) {
        if (e.path().extension() != ".json")
            continue;
        ++n;
        EXPECT_EQ(assetc::readFile(e.path().string()),
                  assetc::readFile(assetsDir() + "/json/" + e.path().filename().string()))
            << e.path();
    }
    // Guards against passing on a folder where the loop found next to nothing to compare.
    EXPECT_GE(n, 2);
}

TEST(DataFolder, HelpAnimationNamesOnlyItsOwnSprites) {
    nlohmann::json doc =
        nlohmann::json::parse(readText(assetsDir() + "/help/help.anim"), nullptr, false);
    ASSERT_TRUE(doc.is_object());
    EXPECT_EQ(doc["format"], "shardmine-anim");
    EXPECT_GT(doc["duration"].get<double>(), 0);
    // Each set has its own atlas, so the sprite names are looked up again in every one of them.
    for (const assetc::ResolutionSet& set : assetc::resolutionSets()) {
        const AtlasFile& atlas = loadAtlas(doc["atlas"].get<std::string>(), set.id);
        ASSERT_TRUE(atlas.ok) << set.id;
        for (const auto& layer : doc["layers"]) {
            ASSERT_TRUE(layer.contains("sprite") || layer.contains("text")) << layer.dump();
            // Starts below zero so that a first key at time 0 passes. Equal times are allowed,
            // going back is not; renderHelp in the contact sheet relies on this order.
            double last = -1;
            for (const auto& k : layer["keys"]) {
                EXPECT_GE(k["t"].get<double>(), last) << layer["id"];
                last = k["t"].get<double>();
                // A key may switch the layer to another sprite, so these names need checking as
                // well as the layer's own.
                if (k.contains("sprite")) {
                    EXPECT_TRUE(atlas.frames.count(k["sprite"])) << k["sprite"];
                }
            }
            if (layer.contains("sprite")) {
                EXPECT_TRUE(atlas.frames.count(layer["sprite"])) << layer["sprite"];
            }
            // A layer without keys would slip through the loop above, yet renderHelp skips such a
            // layer and it would never show.
            EXPECT_FALSE(layer["keys"].empty()) << layer["id"];
        }
    }
}

// A plain text search in the generated sources: it catches a renamed function or a dropped table,
// but says nothing about the embedded bytes.
TEST(DataFolder, EmbeddedSourcesAreGenerated) {
    std::string dir = std::string(SHARDMINE_BINARY_DIR) + "/embedded";
    std::string header = readText(dir + "/EmbeddedAssets.h");
    EXPECT_NE(header.find("loadingAtlasPng(std::string_view resId)"), std::string::npos);
    EXPECT_NE(header.find("loadingBackgroundPng()"), std::string::npos);
    EXPECT_NE(readText(dir + "/EmbeddedAssets.cpp").find("ATLAS_XML_hd"), std::string::npos);
}

}  // namespace
