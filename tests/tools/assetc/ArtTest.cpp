// The asset compiler's own pieces: packing, reproducible output, colour-blind cues, digits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "art/Art.h"
#include "core/Png.h"
#include "fonts/FontBaker.h"

using namespace assetc;

namespace {

// Members are built in the order they are declared, and ld takes fonts and pal, so it has to stay
// last. GoogleTest makes a new fixture for each test, so no test sees another's changes.
struct ArtFixture : ::testing::Test {
    Fonts fonts = Fonts::load();
    Palette pal = Palette::load(std::string(SHARDMINE_DATA_SRC_DIR) + "/../art/palette.json");
    ArtContext ld{1.0, fonts, pal};
};

eng::PixelImage solid(int w, int h) {
    eng::PixelImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, {255, 0, 0, 255});
    return img;
}

TEST(AtlasPacking, FramesKeepPaddingAndStayInside) {
    std::vector<Frame> frames;
    // Widths run from 3 to 25 and heights from 2 to 18: frame 5 is 3 + 35 % 23 = 15 wide and 2 +
    // 25 % 17 = 10 high. Numbering from 100 gives every name three digits, so name order is also
    // number order.
    for (int i = 0; i < 40; ++i)
        frames.push_back(
            {"f" + std::to_string(100 + i), solid(3 + (i * 7) % 23, 2 + (i * 5) % 17)});
    PackedAtlas a = packAtlas(frames);
    ASSERT_EQ(a.frames.size(), 40u);
    for (size_t i = 0; i < a.frames.size(); ++i) {
        const PlacedFrame& p = a.frames[i];
        // Half the padding is required at the left and top edges, while two neighbours need the
        // full padding between them.
        EXPECT_GE(p.x, ATLAS_PADDING / 2);
        EXPECT_GE(p.y, ATLAS_PADDING / 2);
        EXPECT_LE(p.x + p.width, a.image.width());
        EXPECT_LE(p.y + p.height, a.image.height());
        // The strict comparison also rules out two frames with the same name.
        if (i > 0) {
            EXPECT_LT(a.frames[i - 1].name, p.name);  // name order
        }
        for (size_t j = 0; j < i; ++j) {
            const PlacedFrame& q = a.frames[j];
            // Grown by the padding, two frames still do not touch.
            bool apart =
                p.x >= q.x + q.width + ATLAS_PADDING || q.x >= p.x + p.width + ATLAS_PADDING ||
                p.y >= q.y + q.height + ATLAS_PADDING || q.y >= p.y + p.height + ATLAS_PADDING;
            EXPECT_TRUE(apart) << p.name << " " << q.name;
        }
    }
    // Clearing the lowest set bit leaves 0 only for a power of two: 256 & 255 is 0, but 300 & 299
    // is 296. A width of 0 would pass as well, but the bounds checked above exclude it.
    EXPECT_EQ(a.image.width() & (a.image.width() - 1), 0);  // power of two
    // The picture ends with the lowest frame's padding: no empty rows cost texture memory.
    int lowest = 0;
    for (const PlacedFrame& p : a.frames)
        lowest = std::max(lowest, p.y + p.height);
    EXPECT_EQ(a.image.height(), lowest + ATLAS_PADDING / 2);
    // Packing the same frames again must give the same picture; comparing the encoded bytes covers
    // size and pixels at once.
    EXPECT_EQ(encodePng(packAtlas(frames).image), encodePng(a.image));
}

TEST(AtlasPacking, DescriptorListsEveryFrame) {
    // The names come unsorted, one twice and one with a quote in it. The widths 2 and 5 tell which
    // "a" was kept, and the quote has to appear escaped in the XML.
    PackedAtlas a = packAtlas({{"b\"q", solid(4, 4)}, {"a", solid(2, 3)}, {"a", solid(5, 6)}});
    ASSERT_EQ(a.frames.size(), 2u);
    EXPECT_EQ(a.frames[0].width, 5);  // the later "a" wins
    std::string xml = atlasXml(a, "x.png");
    EXPECT_NE(xml.find("<TextureAtlas imagePath=\"x.png\">"), std::string::npos);
    EXPECT_NE(xml.find("name=\"b&quot;q\""), std::string::npos);
    EXPECT_NE(xml.find("<SubTexture name=\"a\" x=\"" + std::to_string(a.frames[0].x) + "\""),
              std::string::npos);
}

TEST_F(ArtFixture, DrawingTwiceGivesTheSameBytes) {
    for (double scale : {1.0, 2.38}) {
        ArtContext ctx{scale, fonts, pal};
        // The frames are drawn anew for each atlas, so a difference in drawing shows up here as
        // well as one in packing.
        PackedAtlas first = packAtlas(throwFrames(ctx)), second = packAtlas(throwFrames(ctx));
        EXPECT_EQ(encodePng(first.image), encodePng(second.image));
        EXPECT_EQ(atlasXml(first, "t.png"), atlasXml(second, "t.png"));
    }
}

// Coverage mask of a frame: which pixels are mostly opaque.
std::vector<bool> mask(const eng::PixelImage& img) {
    // Stored row by row, so pixel (x, y) is at y * width + x. An alpha of exactly 128 still counts
    // as empty.
    std::vector<bool> m;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            m.push_back(img.alphaAt(x, y) > 128);
    return m;
}

// Mean brightness from 0 to 255, weighted by alpha so that clear pixels do not darken it. An
// opaque pure green pixel gives about 182, a pure red one about 54. At least one pixel must not be
// fully clear, or the division is 0 / 0.
double luminance(const eng::PixelImage& img) {
    double sum = 0, n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            eng::Color c = img.pixel(x, y);
            double w = c.a / 255.0;
            sum += w * (0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b);
            n += w;
        }
    return sum / n;
}

TEST_F(ArtFixture, EveryCrystalColourHasItsOwnCut) {
    std::vector<Frame> frames;
    addCrystalFrames(ld, frames);
    std::map<std::string, std::vector<bool>> cuts;
    // Only names that begin with "crystal_" pass, and the highlights are left out, which must
    // leave exactly seven cuts.
    for (const Frame& f : frames)
        if (f.name.rfind("crystal_", 0) == 0 && f.name.find("highlight") == std::string::npos)
            cuts[f.name] = mask(f.image);
    ASSERT_EQ(cuts.size(), 7u);
    // Any two cuts differ in at least 6 % of the 40 x 20 pixels, so shape alone tells them apart.
    for (auto a = cuts.begin(); a != cuts.end(); ++a)
        for (auto b = std::next(a); b != cuts.end(); ++b) {
            int diff = 0;
            // Both masks are read with the first one's size, so all cuts must have the same
            // dimensions. With 800 pixels the limit is 48, and a pair passes from 49 differing
            // pixels on.
            for (size_t i = 0; i < a->second.size(); ++i)
                diff += a->second[i] != b->second[i];
            EXPECT_GT(diff, int(a->second.size() * 0.06)) << a->first << " vs " << b->first;
        }
}

TEST_F(ArtFixture, HighlightsDifferInLightnessNotOnlyHue) {
    std::vector<Frame> frames;
    addCrystalFrames(ld, frames);
    // These point into the vector's own elements, so frames must not grow once they are set.
    const eng::PixelImage *red = nullptr, *green = nullptr;
    for (const Frame& f : frames) {
        if (f.name == "crystal_highlight_r0000")
            red = &f.image;
        if (f.name == "crystal_highlight_g0000")
            green = &f.image;
    }
    ASSERT_TRUE(red && green);
    // The sign matters: green has to be the lighter of the two, not merely different.
    EXPECT_GT(luminance(*green) - luminance(*red), 60);
}

TEST_F(ArtFixture, DigitsOneSevenAndLetterLDifferInTheDisplayFont) {
    FontBakeSpec spec;
    spec.face = "test";
    spec.imageFile = "t.png";
    spec.sizeUnits = 12;  // the crystal label size, at the low set
    BakedFont f = bakeFont(*fonts.display, spec, 1.0, {U'1', U'7', U'l', U'I'});
    // Crop each glyph out of the page and compare shapes pairwise.
    std::map<char32_t, std::vector<bool>> shapes;
    std::string xml = f.xml;
    for (char32_t c : {U'1', U'7', U'l', U'I'}) {
        // The descriptor names a glyph by its decimal code, so '1' is looked up as id="49". The
        // closing quote keeps 49 from matching a longer number.
        std::string key = "id=\"" + std::to_string(unsigned(c)) + "\"";
        size_t at = xml.find(key);
        ASSERT_NE(at, std::string::npos);
        auto num = [&](const char* attr) {
            // Finds the first such attribute after the id, so a glyph's attributes have to follow
            // its id. The 2 skips the equals sign and the opening quote, and atoi stops at the
            // closing one.
            size_t p = xml.find(std::string(attr) + "=\"", at) + std::strlen(attr) + 2;
            return std::atoi(xml.c_str() + p);
        };
        int x = num(" x"), y = num(" y"), w = num("width"), h = num("height");
        int xo = num("xoffset"), yo = num("yoffset");
        // Each glyph at its own place in the line, as the label would show it.
        std::vector<bool> grid(24 * 24);
        for (int gy = 0; gy < h; ++gy)
            for (int gx = 0; gx < w; ++gx) {
                // The shift by 4 and 2 leaves room for small negative offsets, and ink outside the
                // 24 x 24 grid is dropped. With offsets 1 and 3, the glyph's first pixel lands in
                // cell (5, 5), index 125.
                int cx = gx + xo + 4, cy = gy + yo + 2;
                if (cx >= 0 && cx < 24 && cy >= 0 && cy < 24 &&
                    f.image.alphaAt(x + gx, y + gy) > 100)
                    grid[size_t(cy * 24 + cx)] = true;
            }
        shapes[c] = grid;
    }
    for (auto a = shapes.begin(); a != shapes.end(); ++a)
        for (auto b = std::next(a); b != shapes.end(); ++b) {
            int diff = 0, ink = 0;
            // diff counts cells inked by just one of the two glyphs, ink those inked by either.
            // With 40 inked cells, at least 11 must differ.
            for (size_t i = 0; i < a->second.size(); ++i) {
                diff += a->second[i] != b->second[i];
                ink += a->second[i] || b->second[i];
            }
            // At least a quarter of their ink differs: a flag, a foot, a bar or a slope.
            EXPECT_GT(diff * 4, ink) << char(a->first) << " vs " << char(b->first);
        }
}

TEST_F(ArtFixture, LoadingAnimationFramesAreNumberedInOrder) {
    std::vector<Frame> frames = loadingFrames(ld);
    ASSERT_GE(frames.size(), 8u);
    // A frame's place in the vector must equal the number in its name, with no gap.
    for (size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(frames[i].name, frameName("loading_animation", int(i)));
}

TEST(Palette, MissingColourIsReportedByName) {
    std::string path = std::string(SHARDMINE_BINARY_DIR) + "/test-output/palette_bad.json";
    // Without the file, loading would fail for another reason than the missing colour, so the test
    // stops here if it cannot be written.
    ASSERT_TRUE(writeFile(path, std::string("{\"crystal_blue\": \"#123456\"}")));
    try {
        Palette::load(path);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("crystal_green"), std::string::npos) << e.what();
    }
}

}  // namespace
