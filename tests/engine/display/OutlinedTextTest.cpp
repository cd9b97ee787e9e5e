// Outlined text keeps every glyph whole: a glyph's dark rim reaches over its neighbours, and
// drawn glyph by glyph the rim of "0" ate the right arm of "+", the top dot of a colon and the
// commas of long numbers. Each string below is drawn with the game's own outlined fonts of every
// picture set and compared with each of its glyphs drawn alone: no pixel of a glyph's fill may be
// covered by another glyph.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/SoftwareRenderer.h"

using namespace eng;

namespace {

// A picture's size in pixels: a string's box and margins.
struct Frame {
    int w, h;
    float zoom;  // window pixels per pixel of the font's picture
};
constexpr Color BACKGROUND{70, 120, 190, 255};  // a crystal's blue
constexpr float MARGIN = 12;

std::vector<uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::shared_ptr<BitmapFont> loadFont(const std::string& name, const std::string& set) {
    const std::filesystem::path dir = std::filesystem::path(SHARDMINE_ASSETS_DIR) / "fonts";
    auto picture = decodeImage(readBytes(dir / (name + "_" + set + ".png")));
    std::vector<uint8_t> fnt = readBytes(dir / (name + "_" + set + ".fnt"));
    if (!picture || fnt.empty())
        return nullptr;
    return BitmapFont::create(
        std::make_shared<const PixelImage>(std::move(*picture)),
        std::string_view(reinterpret_cast<const char*>(fnt.data()), fnt.size()));
}

std::unique_ptr<TextField> field(const std::shared_ptr<BitmapFont>& font, const std::string& text,
                                 Color colour) {
    auto tf = std::make_unique<TextField>(0, 0, text, "", font->size(), colour);
    tf->setFont(font);
    tf->setAutoSize(AutoSize::Both);
    tf->setWordWrap(false);
    return tf;
}

// A field of one glyph of `whole`, placed where `whole` draws that glyph.
std::unique_ptr<TextField> oneGlyph(const std::shared_ptr<BitmapFont>& font, const TextField& whole,
                                    size_t i, Color colour) {
    const TextField::PlacedGlyph& pg = whole.glyphs()[i];
    auto tf = field(font, std::string(1, char(pg.glyph->id)), colour);
    const Rect own = tf->glyphs().at(0).local;
    tf->setPosition(whole.x() + pg.local.x - own.x, whole.y() + pg.local.y - own.y);
    return tf;
}

PixelImage draw(Stage& stage, Frame f) {
    stage.setViewport({0, 0, float(f.w) * f.zoom, float(f.h) * f.zoom});
    SoftwareRenderer renderer;
    stage.render(renderer, int(float(f.w) * f.zoom), int(float(f.h) * f.zoom), BACKGROUND);
    return renderer.framebuffer();
}

int channelDiff(Color a, Color b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

struct Damage {
    int fillPixels = 0;  // of every glyph drawn alone
    int covered = 0;     // of those, drawn otherwise in the picture checked
};

// Each glyph's fill pixels are those that follow the text's colour when it is drawn alone (a
// white and a black drawing differ there by most of the range; the dark rim barely changes).
// `picture` must show each of them as the glyph alone does.
Damage compare(const std::shared_ptr<BitmapFont>& font, const TextField& whole, Frame f,
               const PixelImage& picture) {
    Damage d;
    for (size_t i = 0; i < whole.glyphs().size(); ++i) {
        Stage white{float(f.w), float(f.h)}, black{float(f.w), float(f.h)};
        white.addChild(oneGlyph(font, whole, i, {255, 255, 255, 255}));
        black.addChild(oneGlyph(font, whole, i, {0, 0, 0, 255}));
        const PixelImage alone = draw(white, f), dark = draw(black, f);
        for (int y = 0; y < alone.height(); ++y)
            for (int x = 0; x < alone.width(); ++x) {
                if (channelDiff(alone.pixel(x, y), dark.pixel(x, y)) < 200)
                    continue;
                ++d.fillPixels;
                // What lies under a fill pixel shows through its transparent share only.
                const int through = 255 - channelDiff(alone.pixel(x, y), dark.pixel(x, y));
                if (channelDiff(alone.pixel(x, y), picture.pixel(x, y)) > through + 4)
                    ++d.covered;
            }
    }
    return d;
}

// Each set as the smallest window using it shows it: "ld" magnified at 640 x 480, "sd" and "hd"
// reduced at 850 x 640 and 1334 x 750.
struct FontCase {
    const char* font;
    const char* set;
    float zoom;
    // The values' heavy rim reaches over the next glyph's strokes; the display font's thin one
    // seldom does.
    bool rimsReachNeighbours;
};

class OutlinedTextTest : public ::testing::TestWithParam<FontCase> {
  protected:
    void SetUp() override {
        font = loadFont(GetParam().font, GetParam().set);
        if (!font)
            GTEST_SKIP() << "the data folder has not been built";
    }
    std::shared_ptr<BitmapFont> font;
};

const char* const STRINGS[] = {"12:06",  "+800",  "9,723,998", "2:00",
                               "7+8=15", "-4.05", "4,444,417", "62.5%"};

TEST_P(OutlinedTextTest, NoGlyphCoversAnotherGlyphsFill) {
    const Color white{255, 255, 255, 255};
    const BitmapFont::Glyph* zero = font->glyph('0');
    ASSERT_NE(zero, nullptr);
    EXPECT_FALSE(zero->fill.empty())
        << "an outlined font carries each glyph's fill as a layer of its own";
    int coveredGlyphByGlyph = 0;
    for (const char* text : STRINGS) {
        auto made = field(font, text, white);
        const Frame f{int(std::ceil(made->boxWidth() + 2 * MARGIN)),
                      int(std::ceil(made->boxHeight() + 2 * MARGIN)), GetParam().zoom};
        Stage stage{float(f.w), float(f.h)};
        TextField* whole = stage.addChild(std::move(made));
        whole->setPosition(MARGIN, MARGIN);
        const Damage drawn = compare(font, *whole, f, draw(stage, f));
        EXPECT_GT(drawn.fillPixels, 0) << text;
        EXPECT_EQ(drawn.covered, 0) << text << ": " << drawn.covered << " of " << drawn.fillPixels
                                    << " fill pixels covered";

        // The same glyphs drawn one after the other, each rim and fill at once, as the text was
        // drawn before: the comparison sees what that costs.
        Stage oneByOne{float(f.w), float(f.h)};
        for (size_t i = 0; i < whole->glyphs().size(); ++i)
            oneByOne.addChild(oneGlyph(font, *whole, i, white));
        coveredGlyphByGlyph += compare(font, *whole, f, draw(oneByOne, f)).covered;
        if (const char* dir = std::getenv("OUTLINED_TEXT_PICTURES")) {
            std::ostringstream name;
            name << dir << "/" << GetParam().font << "_" << GetParam().set << "_" << &text[0]
                 << ".png";
            std::string path = name.str();
            for (char& c : path)
                if (c == ':' || c == ',' || c == '+' || c == '=')
                    c = '_';
            savePng(draw(stage, f), path);
        }
    }
    if (GetParam().rimsReachNeighbours) {
        EXPECT_GT(coveredGlyphByGlyph, 0) << "drawn glyph by glyph, rims cover their neighbours";
    }
}

INSTANTIATE_TEST_SUITE_P(Sets, OutlinedTextTest,
                         ::testing::Values(FontCase{"values", "ld", 1.5f, true},
                                           FontCase{"values", "sd", 2 / 2.38f, true},
                                           FontCase{"values", "hd", 2.34f / 4.76f, true},
                                           FontCase{"values_narrow", "ld", 1.5f, false},
                                           FontCase{"values_narrow", "sd", 2 / 2.38f, false},
                                           FontCase{"values_narrow", "hd", 2.34f / 4.76f, false},
                                           FontCase{"immortal", "ld", 1.5f, false},
                                           FontCase{"immortal", "sd", 2 / 2.38f, false},
                                           FontCase{"immortal", "hd", 2.34f / 4.76f, false}),
                         [](const auto& info) {
                             return std::string(info.param.font) + "_" + info.param.set;
                         });

}  // namespace
