/*
 * Builds a fixed display tree that sets pictures, nine-slice panels, bitmap text, clips, rotation
 * and nested alpha side by side, using artwork computed pixel by pixel in code. The constructor
 * fits the stage into the window, makes an atlas and two fonts, and then adds the objects in paint
 * order, later ones over earlier ones. The atlas and each font pair a picture with XML that
 * describes its layout, so the two must change together. Once the scene stands, changePicture
 * repaints the badge image, which two objects on the stage share through one texture.
 */
#include "renderscene/RenderScene.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/display/BitmapFont.h"
#include "engine/display/ColorRect.h"
#include "engine/display/Image.h"
#include "engine/display/Scale9Image.h"
#include "engine/display/TextField.h"
#include "engine/display/TextureAtlas.h"

namespace renderscene {

using namespace eng;

namespace {

// Pixels per stage unit: pictures made at this scale are drawn 1:1.
constexpr float kScale = float(kWindowHeight) / 320.0f;

// Rounds to the nearest whole number and clamps before narrowing, since a value such as 256 would
// otherwise wrap to 0 in a uint8_t.
uint8_t channel(float v) {
    return uint8_t(std::clamp(std::lround(v), 0L, 255L));
}

// Coverage of a pixel by a shape given as a signed distance (negative inside), one pixel soft.
float coverage(float distance) {
    // A pixel centre exactly on the edge gets 0.5. Half a pixel further in it reaches 1, and half
    // a pixel further out it reaches 0.
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

// A disc with a radial gradient and a soft rim.
void drawGem(PixelImage& img, int ox, int oy, int size) {
    // The radius stops 1.5 pixels short of the cell, so the soft rim fades out before the border.
    // For size 32 it is 14.5, and the outermost pixel centres lie at least 15.5 from the middle,
    // where coverage is 0.
    float c = size / 2.0f, radius = size / 2.0f - 1.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = x + 0.5f - c, dy = y + 0.5f - c;
            float d = std::sqrt(dx * dx + dy * dy);
            float a = coverage(d - radius);
            // t runs from 0 in the middle to 1 at the rim, taking the colour from about (250, 230,
            // 250) to (130, 90, 200). Beyond the rim it exceeds 1, but alpha is 0 there.
            float t = d / radius;
            img.setPixel(ox + x, oy + y,
                         {channel(250 - 120 * t), channel(90 + 140 * (1 - t)),
                          channel(200 + 50 * (1 - t)), channel(255 * a)});
        }
}

// Opaque diagonal stripes over a gradient.
void drawStripes(PixelImage& img, int ox, int oy, int size) {
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Pixels with equal x + y share a stripe: sums 0 to 3 are in a light band, 4 to 7 in a
            // dark one, and so on. Unlike the other atlas pictures, this one is opaque right up to
            // its edges.
            bool band = ((x + y) / 4) % 2 == 0;
            img.setPixel(ox + x, oy + y,
                         band ? Color{channel(40 + 6 * x), 200, channel(60 + 5 * y), 255}
                              : Color{20, channel(30 + 4 * y), 90, 255});
        }
}

// A diamond, half transparent inside, with an opaque soft outline.
void drawDiamond(PixelImage& img, int ox, int oy, int size) {
    float c = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Adding the two axis distances instead of taking the straight-line one is what makes
            // the shape a diamond. The value is 0 on the outline and negative inside.
            float d = std::abs(x + 0.5f - c) + std::abs(y + 0.5f - c) - (c - 1.5f);
            float outer = coverage(d), inner = coverage(d + 3);
            // The ring between the outer and inner shapes is opaque and the inside is 0.45. At d =
            // -1, outer is 1 and inner 0, giving 1; at d = -5 both are 1, giving 0.45.
            float a = inner * 0.45f + (outer - inner);
            img.setPixel(ox + x, oy + y, {255, channel(210 - 100 * inner), 40, channel(255 * a)});
        }
}

// A rounded panel: an opaque light border and a translucent dark centre.
void drawPanel(PixelImage& img, int ox, int oy, int size) {
    float r = 8;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            // qx and qy tell how far the pixel lies outside the square left after taking r off
            // each side, and are 0 within it. Their combined length rounds the corners while the
            // sides stay straight.
            float qx = std::max(std::max(r - px, px - (size - r)), 0.0f);
            float qy = std::max(std::max(r - py, py - (size - r)), 0.0f);
            float d = std::sqrt(qx * qx + qy * qy) - (r - 0.5f);
            float inside = coverage(d), core = coverage(d + 4);
            // The same distance shifted by 4 pixels marks off the centre. On the border core is 0,
            // so alpha is 1 and the shade 235; deep inside core is 1, so alpha is 0.7 and the
            // shade 65.
            float a = inside * (1 - core) + core * 0.7f;
            uint8_t shade = channel(235 - 170 * core);
            img.setPixel(ox + x, oy + y,
                         {shade, shade, channel(shade + 20 * core), channel(255 * a)});
        }
}

// The rectangles must match the offsets and sizes drawn in atlasPicture. The star is stored
// trimmed: its 24 pixels sit 4 in from the left and top of a 32 x 32 frame, so it lays out like
// the other pictures.
constexpr const char* kAtlasXml = R"(<TextureAtlas imagePath="scene.png">
  <SubTexture name="gem" x="0" y="0" width="32" height="32"/>
  <SubTexture name="stripes" x="32" y="0" width="32" height="32"/>
  <SubTexture name="star" x="64" y="0" width="24" height="24" frameX="-4" frameY="-4" frameWidth="32" frameHeight="32"/>
  <SubTexture name="panel" x="96" y="0" width="32" height="32"/>
</TextureAtlas>)";

std::shared_ptr<PixelImage> atlasPicture() {
    auto img = std::make_shared<PixelImage>(128, 32);
    drawGem(*img, 0, 0, 32);
    drawStripes(*img, 32, 0, 32);
    drawDiamond(*img, 64, 0, 24);
    drawPanel(*img, 96, 0, 32);
    return img;
}

// 5 x 7 glyphs, drawn 3 pixels a cell and softened, so text has grey edges as real fonts do.
struct GlyphRows {
    // Seven strings of five characters each, where '#' is ink. The glyph loops index them without
    // a check of their length, so a shorter row would be read past its end.
    char c;
    const char* rows[7];
};
// Holds just the characters the scene's texts use, so a text with a new letter needs its glyph
// added here. Both fonts take their size and count from this table.
constexpr GlyphRows kGlyphs[] = {
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
    {'=', {".....", ".....", "#####", ".....", "#####", ".....", "....."}},
    {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
    {':', {".....", "..#..", ".....", ".....", ".....", "..#..", "....."}},
    {',', {".....", ".....", ".....", ".....", ".....", "..#..", ".#..."}},
};
// A box is the enlarged cells plus one pixel on each side for the blur to spill into: 17 wide and
// 23 high.
constexpr int kCell = 3, kGlyphW = 5 * kCell + 2, kGlyphH = 7 * kCell + 2, kCols = 8;

std::shared_ptr<BitmapFont> sceneFont() {
    constexpr int n = int(std::size(kGlyphs));
    // Rounds up so that a partly filled last row gets space: 24 glyphs in 8 columns need (24 + 7)
    // / 8 = 3 rows. The extra pixel per box keeps neighbours apart when the picture is sampled.
    constexpr int rows = (n + kCols - 1) / kCols;
    auto img = std::make_shared<PixelImage>(kCols * (kGlyphW + 1), rows * (kGlyphH + 1));
    std::string chars;
    for (int i = 0; i < n; ++i) {
        int gx = (i % kCols) * (kGlyphW + 1), gy = (i / kCols) * (kGlyphH + 1);
        auto on = [&](int x, int y) {  // glyph pixel (with a one-pixel margin) inside a cell?
            int cx = (x - 1) / kCell, cy = (y - 1) / kCell;
            // The test for x and y below 1 can't be left to the cell numbers: integer division
            // rounds towards zero, so (0 - 1) / 3 is 0 and the margin would count as the first
            // cell.
            if (x < 1 || y < 1 || cx >= 5 || cy >= 7)
                return 0.0f;
            return kGlyphs[i].rows[cy][cx] == '#' ? 1.0f : 0.0f;
        };
        for (int y = 0; y < kGlyphH; ++y)
            for (int x = 0; x < kGlyphW; ++x) {
                // A 3 x 3 tent blur softens the blocky cells.
                float sum = 0;
                // The weights are 1 2 1, 2 4 2, 1 2 1 and add up to 16, hence the division below.
                // Beside a long straight stroke, the pixel just inside gets 12/16, alpha 191, and
                // the one just outside 4/16, alpha 64.
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        sum += on(x + dx, y + dy) * float((2 - std::abs(dx)) * (2 - std::abs(dy)));
                img->setPixel(gx + x, gy + y, {255, 255, 255, channel(255 * sum / 16.0f)});
            }
        chars += "<char id=\"" + std::to_string(int(kGlyphs[i].c)) + "\" x=\"" +
                 std::to_string(gx) + "\" y=\"" + std::to_string(gy) + "\" width=\"" +
                 std::to_string(kGlyphW) + "\" height=\"" + std::to_string(kGlyphH) +
                 "\" xoffset=\"0\" yoffset=\"1\" xadvance=\"" + std::to_string(kGlyphW + 1) +
                 "\" page=\"0\" chnl=\"15\"/>\n";
    }
    // The space has no picture, only an advance of 10. It is not in kGlyphs, which is why the
    // count written below is n + 1.
    chars +=
        "<char id=\"32\" x=\"0\" y=\"0\" width=\"0\" height=\"0\" xoffset=\"0\" yoffset=\"0\" "
        "xadvance=\"10\" page=\"0\" chnl=\"15\"/>\n";
    std::string xml =
        "<?xml version=\"1.0\"?>\n<font>\n<info face=\"Scene\" size=\"24\"/>\n"
        "<common lineHeight=\"26\" base=\"22\" scaleW=\"" +
        std::to_string(img->width()) + "\" scaleH=\"" + std::to_string(img->height()) +
        "\" pages=\"1\"/>\n<pages><page id=\"0\" file=\"scene.png\"/></pages>\n"
        "<chars count=\"" +
        std::to_string(n + 1) + "\">\n" + chars + "</chars>\n</font>\n";
    return BitmapFont::create(std::shared_ptr<const PixelImage>(img), xml);
}

// The same glyphs with a dark rim three pixels wide, as the game's outlined fonts have them:
// each glyph's rim and its fill are two pictures of one box, and the advance is narrower than
// the rim, so rims reach over the neighbours' strokes unless every rim is drawn first.
std::shared_ptr<BitmapFont> outlinedSceneFont() {
    constexpr int n = int(std::size(kGlyphs));
    constexpr int rim = 3, w = kGlyphW + 2 * rim, h = kGlyphH + 2 * rim;
    // All glyphs lie in one row, each taking two boxes of 23 x 29 with a pixel between: glyph i
    // has its rim at 48 * i and its fill 24 further right.
    auto img = std::make_shared<PixelImage>(2 * n * (w + 1), h);
    std::string chars;
    for (int i = 0; i < n; ++i) {
        const int rx = 2 * i * (w + 1), fx = rx + w + 1;
        auto ink = [&](int x, int y) {  // the plain glyph's cell at a pixel of the bigger box
            int cx = (x - rim - 1) / kCell, cy = (y - rim - 1) / kCell;
            // Ink starts at pixel 4, past the rim and the blur margin of the plain glyph, so a rim
            // 3 pixels wide fades out within the box.
            if (x < rim + 1 || y < rim + 1 || cx >= 5 || cy >= 7)
                return false;
            return kGlyphs[i].rows[cy][cx] == '#';
        };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Searches the whole box for the closest ink pixel, which is 0 on the ink itself.
                // That is 667 x 667 pairs per glyph, bearable because the font is made once per
                // scene; a bigger rim or cell raises the cost steeply.
                float nearest = 1e9f;
                for (int yy = 0; yy < h; ++yy)
                    for (int xx = 0; xx < w; ++xx)
                        if (ink(xx, yy))
                            nearest = std::min(nearest, std::hypot(float(x - xx), float(y - yy)));
                // The rim covers the ink as well as its surroundings: full up to distance 2.5,
                // half at 3, none from 3.5. The fill keeps distance 0 only, as the next pixel is
                // already 1 away, so its edges are hard.
                img->setPixel(rx + x, y, {26, 14, 6, channel(255 * coverage(nearest - rim))});
                img->setPixel(fx + x, y, {255, 255, 255, channel(255 * coverage(nearest - 0.5f))});
            }
        // The advance of 16 against a box of 23 makes neighbouring boxes overlap by 7 pixels.
        // fillx and filly place the second picture, which shares the width, height and offsets of
        // the first.
        chars += "<char id=\"" + std::to_string(int(kGlyphs[i].c)) + "\" x=\"" +
                 std::to_string(rx) + "\" y=\"0\" width=\"" + std::to_string(w) + "\" height=\"" +
                 std::to_string(h) + "\" xoffset=\"0\" yoffset=\"0\" xadvance=\"" +
                 std::to_string(kGlyphW - 1) + "\" fillx=\"" + std::to_string(fx) +
                 "\" filly=\"0\" page=\"0\" chnl=\"15\"/>\n";
    }
    std::string xml =
        "<?xml version=\"1.0\"?>\n<font>\n<info face=\"SceneRim\" size=\"24\"/>\n"
        "<common lineHeight=\"32\" base=\"26\" pages=\"1\"/>\n<chars count=\"" +
        std::to_string(n) + "\">\n" + chars + "</chars>\n</font>\n";
    return BitmapFont::create(std::shared_ptr<const PixelImage>(img), xml);
}

template <class T>
T* add(DisplayObjectContainer& parent, std::unique_ptr<T> child, float x, float y) {
    // The parent takes ownership, so the returned pointer is for setting up the child and must not
    // outlive it.
    T* raw = parent.addChild(std::move(child));
    raw->setPosition(x, y);
    return raw;
}

// Rings of two colours; the repainted badge swaps them and turns its centre solid.
void paintBadge(PixelImage& img, Color a, Color b, bool solidCentre) {
    const float c = img.width() / 2.0f;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
            // Rings are 3 pixels wide, starting with a in the middle. A solid centre paints the
            // second ring, from 3 to 6, in a too. The alpha passed with either colour is replaced
            // on the next line by the round outline's.
            Color col = (int(d / 3) % 2 == 0 || (solidCentre && d < 6)) ? a : b;
            col.a = channel(255 * coverage(d - (c - 1)));
            img.setPixel(x, y, col);
        }
}

}  // namespace

void RenderScene::changePicture() {
    // Writes into the image the badge texture was made from, keeping its size. Every pixel is set
    // again, alpha included, so nothing of the first painting remains.
    paintBadge(*_badge, {40, 220, 120, 255}, {250, 250, 250, 255}, true);
}

RenderScene::RenderScene() {
    _stage = std::make_unique<Stage>(425, 320);
    Stage* stage = _stage.get();
    // Takes the tighter side and centres the rest: a window of 850 x 700 would give scale 2, a
    // picture of 850 x 640 and bars of 30 above and below. kScale looks at the height alone, so
    // pictures are 1:1 only while the height is the tighter side.
    float scale = std::min(kWindowWidth / 425.0f, kWindowHeight / 320.0f);
    float w = 425 * scale, h = 320 * scale;
    stage->setViewport({(kWindowWidth - w) / 2, (kWindowHeight - h) / 2, w, h});

    auto atlasImage = atlasPicture();
    auto atlas = std::make_shared<TextureAtlas>(atlasImage, kAtlasXml, kScale);
    auto font = sceneFont();
    auto outlinedFont = outlinedSceneFont();
    const float pi = std::numbers::pi_v<float>;

    // Background bands, one of them translucent over the others.
    add(*stage, std::make_unique<ColorRect>(425, 320, Color{36, 44, 70, 255}), 0, 0);
    add(*stage, std::make_unique<ColorRect>(425, 90, Color{70, 40, 60, 255}), 0, 230);
    add(*stage, std::make_unique<ColorRect>(140, 320, Color{255, 255, 255, 40}), 150.3f, 0);

    // Pictures at 1:1, at fractional positions, scaled up, scaled down, flipped, tinted, faded.
    add(*stage, std::make_unique<Image>(atlas->getTexture("gem")), 6, 6);
    add(*stage, std::make_unique<Image>(atlas->getTexture("gem")), 40.4f, 6.7f);
    add(*stage, std::make_unique<Image>(atlas->getTexture("stripes")), 76, 6);
    add(*stage, std::make_unique<Image>(atlas->getTexture("star")), 112, 6);
    auto* big = add(*stage, std::make_unique<Image>(atlas->getTexture("gem")), 6, 44);
    big->setScale(1.85f);
    auto* small = add(*stage, std::make_unique<Image>(atlas->getTexture("gem")), 72, 46);
    small->setScale(0.55f);
    auto* squashed = add(*stage, std::make_unique<Image>(atlas->getTexture("stripes")), 94, 46);
    squashed->setScaleX(1.6f);
    squashed->setScaleY(0.7f);
    auto* flipped = add(*stage, std::make_unique<Image>(atlas->getTexture("gem")), 190, 6);
    // With no pivot set, the picture mirrors about its left edge and reaches left from x = 190,
    // which leaves room for the tinted gem at 196.
    flipped->setScaleX(-1);
    auto* tinted = add(*stage, std::make_unique<Image>(atlas->getTexture("gem")), 196, 6);
    tinted->setColor({255, 140, 60, 255});
    auto* faded = add(*stage, std::make_unique<Image>(atlas->getTexture("stripes")), 232, 6);
    faded->setAlpha(0.45f);

    // Rotated pictures and a rotated solid rectangle, overlapping.
    auto* turned = add(*stage, std::make_unique<Image>(atlas->getTexture("stripes")), 170, 80);
    // The pivot is the point of the picture that lands on the given position, and turning and
    // scaling both happen around it.
    turned->setPivot(16, 16);
    turned->setRotation(pi / 7);
    turned->setScale(1.4f);
    auto* turnedGem = add(*stage, std::make_unique<Image>(atlas->getTexture("gem")), 190, 92);
    turnedGem->setPivot(16, 16);
    turnedGem->setRotation(-0.6f);
    turnedGem->setAlpha(0.7f);
    auto* turnedStar = add(*stage, std::make_unique<Image>(atlas->getTexture("star")), 240, 80);
    turnedStar->setPivot(16, 16);
    turnedStar->setRotation(pi / 4);
    turnedStar->setScale(1.25f);
    auto* bar = add(*stage, std::make_unique<ColorRect>(70, 9, Color{240, 220, 80, 200}), 260, 60);
    // Half of 70 x 9, so the bar turns about its own middle.
    bar->setPivot(35, 4.5f);
    bar->setRotation(0.35f);

    // Nine-slice panels: stretched, wide and thin, faded and tinted; text on one.
    auto* panel = add(
        *stage, std::make_unique<Scale9Image>(atlas->getTexture("panel"), Rect{10, 10, 12, 12}, 1),
        280, 8);
    panel->setSize(130, 70);
    auto* thin =
        add(*stage,
            std::make_unique<Scale9Image>(atlas->getTexture("panel"), Rect{10, 10, 12, 12}, 0.75f),
            280, 84);
    thin->setSize(137.5f, 22.3f);
    thin->setColor({150, 255, 170, 255});
    auto* ghost = add(
        *stage, std::make_unique<Scale9Image>(atlas->getTexture("panel"), Rect{10, 10, 12, 12}, 1),
        14, 112);
    ghost->setSize(120, 40);
    // Multiplies with the alpha in the picture: the border shows at 0.6 and the centre at 0.6 *
    // 0.7 = 0.42.
    ghost->setAlpha(0.6f);

    // Bitmap text: at the font's own pixel size, larger, smaller, tinted.
    auto text = [&](DisplayObjectContainer& parent, const char* s, float size, Color c, float x,
                    float y, float w = 200, float hgt = 40) {
        auto tf = std::make_unique<TextField>(w, hgt, s, "", size, c);
        // The font has to be set before add, since the move leaves tf empty.
        tf->setFont(font);
        return add(parent, std::move(tf), x, y);
    };
    // The panel's parent is the stage, so the position is in stage units and the panel's own size
    // does not affect the text. Size 24 / kScale comes to 24 screen pixels once scaled by kScale,
    // the size the font was drawn for.
    text(*panel->parent(), "12+30=42", 24 / kScale, {255, 255, 255, 255}, 290, 20);
    text(*panel->parent(), "SHARD MINE", 13.3f, {255, 230, 120, 255}, 290, 50);
    text(*stage, "7+8=?", 37, {120, 220, 255, 255}, 20, 160, 240, 50);
    text(*stage, "ADD 9", 19.5f, {255, 255, 255, 255}, 22, 120);
    // Outlined text: every rim under every fill.
    auto rimmed = [&](const char* s, float size, Color c, float x, float y) {
        auto tf = std::make_unique<TextField>(200, 40, s, "", size, c);
        tf->setFont(outlinedFont);
        return add(*stage, std::move(tf), x, y);
    };
    rimmed("12:06 +800", 22, {255, 255, 255, 255}, 14, 204);
    rimmed("9,723,998", 18.5f, {255, 240, 160, 255}, 172.5f, 208.3f);

    // A clip holding a rotated picture, text and a nested, faded clip.
    auto* box = add(*stage, std::make_unique<Sprite>(), 250, 130);
    // The clip is in the box's own coordinates, so on the stage it spans 250 to 400.5 and 130 to
    // 210.25. The background reaches past it on all sides, leaving the visible edges to the clip,
    // fractions included.
    box->setClipRect(Rect{0, 0, 150.5f, 80.25f});
    add(*box, std::make_unique<ColorRect>(400, 400, Color{10, 90, 80, 255}), -100, -100);
    auto* spun = add(*box, std::make_unique<Image>(atlas->getTexture("stripes")), 10, 40);
    spun->setPivot(16, 16);
    spun->setRotation(0.3f);
    spun->setScale(2.6f);
    text(*box, "88888888", 30, {255, 120, 120, 255}, 70, 50);
    auto* inner = add(*box, std::make_unique<Sprite>(), 95, 4);
    // On the stage this is 345.3 to 385.3 by 134.6 to 164.6, wholly inside the outer clip. The gem
    // starts above and left of it, so this clip cuts the gem's corner.
    inner->setClipRect(Rect{0.3f, 0.6f, 40, 30});
    inner->setAlpha(0.6f);
    add(*inner, std::make_unique<Image>(atlas->getTexture("gem")), -10, -8)->setScale(1.6f);
    auto* cut = add(*inner, std::make_unique<ColorRect>(50, 6, Color{255, 255, 255, 255}), -5, 20);
    cut->setRotation(-0.2f);

    // Nested alpha: a faded group of pictures over a strip of text.
    text(*stage, "5555555555", 24, {255, 255, 255, 255}, 14, 250, 400);
    auto* group = add(*stage, std::make_unique<Sprite>(), 10, 240);
    group->setAlpha(0.5f);
    for (int i = 0; i < 8; ++i) {
        auto* g = add(*group, std::make_unique<Image>(atlas->getTexture(i % 2 ? "gem" : "star")),
                      float(i) * 30.7f, float(i % 3) * 4.1f);
        // The group's 0.5 multiplies each child's alpha, from 0.4 * 0.5 = 0.2 for the first to
        // 0.96 * 0.5 = 0.48 for the eighth. A ninth picture would push its own alpha above 1.
        g->setAlpha(0.4f + 0.08f * float(i));
    }

    // The badge that changePicture repaints.
    _badge = std::make_shared<PixelImage>(24, 24);
    paintBadge(*_badge, {250, 60, 90, 255}, {255, 220, 120, 255}, false);
    auto badge = Texture::fromImage(_badge, kScale);
    add(*stage, std::make_unique<Image>(badge), 390, 290);
    add(*stage, std::make_unique<Image>(badge), 340, 280)->setScale(1.5f);
}

}  // namespace renderscene
