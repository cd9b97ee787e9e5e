/*
 * Checks how text becomes positioned glyphs: reading the font descriptor, laying out, wrapping and
 * aligning lines, and finding fonts by name. The fixture registers the block font as "Block"
 * before a test and removes it afterwards, and the text fields refer to it by that name. Expected
 * positions are worked out by hand from that font's metrics. The tests for odd numbers and for
 * accents build fonts of their own, because they need descriptors the block font does not have.
 */
#include <gtest/gtest.h>

#include "engine/display/TextField.h"
#include "tests/engine/display/TestArt.h"

using namespace eng;

namespace {

class TextFieldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        font = testart::blockFont();
        // A fatal failure here keeps the test body from running, which matters because the bodies
        // dereference font.
        ASSERT_TRUE(font);
        BitmapFont::registerFont("Block", font);
    }
    void TearDown() override { BitmapFont::unregisterFont("Block"); }

    // Left edges of the laid-out glyphs.
    static std::vector<float> lefts(const TextField& tf) {
        // These edges include the glyph's own x offset, so "AB" gives 1 and 11 rather than 0 and
        // 10.
        std::vector<float> out;
        for (auto& g : tf.glyphs())
            out.push_back(g.local.x);
        return out;
    }

    std::shared_ptr<BitmapFont> font;
};

TEST_F(TextFieldTest, ReadsTheDescriptor) {
    EXPECT_EQ(font->face(), "Block");
    EXPECT_FLOAT_EQ(font->size(), 10);
    EXPECT_FLOAT_EQ(font->lineHeight(), 12);
    EXPECT_EQ(font->numGlyphs(), 5);
    ASSERT_TRUE(font->glyph('V'));
    EXPECT_EQ(font->glyph('V')->region, (Rect{20, 0, 8, 10}));
    EXPECT_FLOAT_EQ(font->kerning('A', 'V'), -3);
    // Kerning belongs to an ordered pair: A before V was declared, V before A was not.
    EXPECT_FLOAT_EQ(font->kerning('V', 'A'), 0);
    EXPECT_EQ(BitmapFont::get("Block"), font);
    EXPECT_EQ(BitmapFont::get("Other"), nullptr);
    EXPECT_EQ(BitmapFont::create(font->texture(), "<font><info"), nullptr);
    // Well-formed XML is not enough; a font without any character is refused as well.
    EXPECT_EQ(BitmapFont::create(font->texture(), "<font><chars/></font>"), nullptr);
}

// The width is the sum of advances and kerning, not the edge of the last block: "AB" is 20 wide
// although B's block ends at 11 + 8 = 19.
struct LineCase {
    const char* text;
    float size;
    std::vector<float> lefts;
    float width;
};

TEST_F(TextFieldTest, LaysOutOneLineWithOffsetsAdvancesAndKerning) {
    const LineCase cases[] = {
        {"AB", 10, {1, 11}, 20},
        {"AV", 10, {1, 8}, 17},    // kerned 3 closer
        {"AV", 20, {2, 16}, 34},   // twice the native size
        {"A B", 10, {1, 16}, 25},  // space advances 5
        {"AxB", 10, {1, 11}, 20},  // missing glyph skipped
        {"A\xC3\xA9"
         "B\xFF",
         10,
         {1, 11},
         20},  // UTF-8 é unknown, a stray byte dropped
        {"iA", 10, {1, 5}, 14},
    };
    for (const LineCase& c : cases) {
        TextField tf(0, 0, c.text, "Block", c.size);
        // The box starts at 0 x 0 and takes the size of the text, which is why boxWidth has to
        // equal the text width below.
        tf.setAutoSize(AutoSize::Both);
        // "AV" at size 20 doubles everything: A at 1 * 2 = 2, V at (10 - 3 + 1) * 2 = 16, width
        // (10 - 3 + 10) * 2 = 34. A space moves the next letter but yields no glyph, so "A B" has
        // two edges.
        EXPECT_EQ(lefts(tf), c.lefts) << c.text;
        EXPECT_FLOAT_EQ(tf.textBounds().width, c.width) << c.text;
        EXPECT_FLOAT_EQ(tf.boxWidth(), c.width) << c.text;
        EXPECT_FLOAT_EQ(tf.textBounds().height, 12 * c.size / 10) << c.text;
        EXPECT_EQ(tf.numLines(), 1) << c.text;
    }
}

TEST_F(TextFieldTest, WrapsAtSpacesAndInsideLongWords) {
    // Two words need 20 + 5 + 20 = 45, exactly the box width, and still share a line; the third
    // would bring it to 70 and wraps.
    TextField tf(45, 100, "AB AB AB", "Block", 10);
    ASSERT_EQ(tf.numLines(), 2);
    const auto& g = tf.glyphs();
    ASSERT_EQ(g.size(), 6u);
    // The second B follows a word (20), a space (5) and an A (10), plus the offset 1.
    EXPECT_FLOAT_EQ(g[3].local.x, 36);  // second word stays on the first line
    EXPECT_FLOAT_EQ(g[4].local.x, 1);   // third word starts the second line
    EXPECT_FLOAT_EQ(g[4].local.y, 13);  // line height 12 + y offset 1
    EXPECT_FLOAT_EQ(tf.textBounds().width, 45);
    EXPECT_FLOAT_EQ(tf.textBounds().height, 24);

    // There is no space to break at. Two letters take 20 of the 25 units and a third would need
    // 30, so six letters fill three lines.
    TextField narrow(25, 100, "ABABAB", "Block", 10);
    EXPECT_EQ(narrow.numLines(), 3);
    TextField off(45, 100, "AB AB AB", "Block", 10);
    // Wrapping is on by default; the same text and box gave two lines above.
    off.setWordWrap(false);
    EXPECT_EQ(off.numLines(), 1);
    TextField breaks(100, 100, "A\nB", "Block", 10);
    ASSERT_EQ(breaks.numLines(), 2);
    EXPECT_FLOAT_EQ(breaks.glyphs()[1].local.x, 1);
    EXPECT_FLOAT_EQ(breaks.glyphs()[1].local.y, 13);
}

TEST_F(TextFieldTest, AlignsInItsBox) {
    struct Case {
        HAlign h;
        VAlign v;
        float x, y;
    } cases[] = {{HAlign::Left, VAlign::Top, 1, 1},
                 {HAlign::Center, VAlign::Center, 41, 13},
                 {HAlign::Right, VAlign::Bottom, 81, 25}};
    // The text is 20 x 12 in a box of 100 x 36, which leaves 80 and 24 to spare. Centring shifts
    // it by 40 and 12, right and bottom by 80 and 24; the glyph offset of 1 comes on top.
    for (const Case& c : cases) {
        TextField tf(100, 36, "AB", "Block", 10);
        tf.setHAlign(c.h);
        tf.setVAlign(c.v);
        ASSERT_EQ(tf.glyphs().size(), 2u);
        EXPECT_FLOAT_EQ(tf.glyphs()[0].local.x, c.x);
        EXPECT_FLOAT_EQ(tf.glyphs()[0].local.y, c.y);
        // The bounds start where the line starts, one unit left of the first glyph's edge.
        EXPECT_FLOAT_EQ(tf.textBounds().x, c.x - 1);
        EXPECT_EQ(tf.localBounds(), (Rect{0, 0, 100, 36}));
    }
    // Resizing the box moves centred text along.
    TextField tf(100, 36, "AB", "Block", 10);
    tf.setHAlign(HAlign::Center);
    tf.setWidth(60);
    // (60 - 20) / 2 + 1 = 21.
    EXPECT_FLOAT_EQ(tf.glyphs()[0].local.x, 21);
}

TEST_F(TextFieldTest, UnknownFontDrawsNothingUntilRegistered) {
    TextField tf(0, 0, "AB", "Later", 10);
    tf.setAutoSize(AutoSize::Both);
    EXPECT_EQ(tf.glyphs().size(), 0u);
    EXPECT_FLOAT_EQ(tf.textBounds().width, 0);
    // No setter of the field is called after this, so an empty layout made while the name was
    // unknown must not be kept.
    BitmapFont::registerFont("Later", font);
    EXPECT_EQ(tf.glyphs().size(), 2u);
    EXPECT_FLOAT_EQ(tf.width(), 20);
    // TearDown removes "Block" alone, so this name has to go here or it would stay registered for
    // later tests.
    BitmapFont::unregisterFont("Later");

    TextField direct(0, 0, "A", "", 10);
    direct.setFont(font);
    EXPECT_EQ(direct.glyphs().size(), 1u);
    TextField empty(50, 20, "", "Block", 10);
    // Empty text has no line at all, rather than one empty line of height 12.
    EXPECT_EQ(empty.numLines(), 0);
    EXPECT_FLOAT_EQ(empty.textBounds().height, 0);
}

TEST(BitmapFontDescriptor, SkipsCodesOutOfRangeAndReadsNumbersThatAreNotFiniteAsMissing) {
    auto img = testart::solid(16, 16, {255, 255, 255, 255});
    auto f = BitmapFont::create(std::shared_ptr<const PixelImage>(img), R"(<font>
  <info face="Odd" size="nan"/><common lineHeight="inf" base="1e60"/>
  <chars>
    <char id="-1" x="0" y="0" width="4" height="4" xadvance="5"/>
    <char id="4294967296" x="0" y="0" width="4" height="4" xadvance="5"/>
    <char id="nan" x="0" y="0" width="4" height="4" xadvance="5"/>
    <char id="65" x="inf" y="0" width="4" height="4" xoffset="nan" xadvance="1e60"/>
    <char id="4294967295" x="0" y="0" width="4" height="4" xadvance="5"/>
  </chars>
  <kernings><kerning first="-65" second="65" amount="2"/><kerning first="65" second="65" amount="-inf"/></kernings>
</font>)");
    ASSERT_TRUE(f);
    // The two that remain are 65 and 4294967295, the largest 32-bit code. -1, 4294967296 (one past
    // that limit) and nan are skipped.
    EXPECT_EQ(f->numGlyphs(), 2);
    ASSERT_TRUE(f->glyph('A'));
    EXPECT_EQ(f->glyph('A')->region, (Rect{0, 0, 4, 4}));
    EXPECT_FLOAT_EQ(f->glyph('A')->xOffset, 0);
    // 1e60 is a finite double but too large for a float, so it counts as missing too.
    EXPECT_FLOAT_EQ(f->glyph('A')->xAdvance, 0);
    EXPECT_TRUE(f->glyph(4294967295u));
    // The cast wraps -65 to 4294967231. The pair must not turn up there, which it would if the
    // negative id had been converted unchecked.
    EXPECT_FLOAT_EQ(f->kerning(uint32_t(-65), 65), 0);
    EXPECT_FLOAT_EQ(f->kerning('A', 'A'), 0);
    // Size and line height fall back to 1 when neither is a usable number.
    EXPECT_FLOAT_EQ(f->size(), 1);
    EXPECT_FLOAT_EQ(f->lineHeight(), 1);
    // Unlike size and line height, a missing base reads as 0.
    EXPECT_FLOAT_EQ(f->base(), 0);
}

}  // namespace

namespace {

// Z, o, e and the precomposed ë (U+00EB), each its own region, and no combining marks.
std::shared_ptr<BitmapFont> accentFont(bool withPrecomposed) {
    // The picture stays unpainted, since the accent test looks at regions and widths and not at
    // pixels.
    auto img = std::make_shared<PixelImage>(64, 16);
    std::string xml = R"(<font><info face="Accents" size="10"/><common lineHeight="12" base="10"/>
  <chars>
    <char id="90" x="0" y="0" width="8" height="10" xadvance="10"/>
    <char id="111" x="10" y="0" width="8" height="10" xadvance="10"/>
    <char id="101" x="20" y="0" width="8" height="10" xadvance="10"/>)";
    if (withPrecomposed) {
        xml += R"(<char id="235" x="30" y="0" width="8" height="10" xadvance="10"/>)";
    }
    xml += "</chars></font>";
    return BitmapFont::create(std::shared_ptr<const PixelImage>(img), xml);
}

// Glyphs are told apart by the x of their region: 0 is Z, 10 o, 20 e and 30 ë. An entry without a
// glyph shows up as -1.
std::vector<float> regionsOf(const TextField& tf) {
    std::vector<float> out;
    for (auto& g : tf.glyphs())
        out.push_back(g.glyph ? g.glyph->region.x : -1);
    return out;
}

}  // namespace

// This takes two conversions: e + U+0308 has to be joined to U+00EB when the font has that letter,
// and U+00EB has to fall back to plain e when it does not.
TEST(TextFieldAccents, ALetterWithACombiningMarkDrawsAsThePrecomposedLetter) {
    const std::string composed = "Zo\xC3\xAB";    // ë as one code point
    const std::string combining = "Zoe\xCC\x88";  // e + U+0308
    for (bool withPrecomposed : {true, false}) {
        SCOPED_TRACE(withPrecomposed ? "font has the precomposed letter" : "font lacks it");
        auto font = accentFont(withPrecomposed);
        ASSERT_TRUE(font);
        BitmapFont::registerFont("Accents", font);
        TextField a(200, 20, composed, "Accents");
        TextField b(200, 20, combining, "Accents");
        // With it: "Zoë" both ways. Without it: "Zoe" both ways, never "Zo" with a gap.
        const std::vector<float> expected =
            withPrecomposed ? std::vector<float>{0, 10, 30} : std::vector<float>{0, 10, 20};
        EXPECT_EQ(regionsOf(a), expected);
        EXPECT_EQ(regionsOf(b), expected);
        EXPECT_FLOAT_EQ(a.textBounds().width, b.textBounds().width);
        EXPECT_EQ(b.text(), combining) << "the text itself is kept as given";
        BitmapFont::unregisterFont("Accents");
    }
}
