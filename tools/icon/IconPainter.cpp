/*
 * Composes a square icon from four pictures of the game atlas over a tile computed pixel by pixel.
 * The constructor loads the atlas once and proves that the four pictures exist; only then does _ok
 * become true, and paint relies on that. paint lays everything out in 64 x 64 units, renders it
 * OVERSAMPLE times too large and passes the result to downsample. Failures never throw here: the
 * constructor leaves a message in _error, and paint answers with an empty picture.
 */
#include "IconPainter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/display/ColorRect.h"
#include "engine/display/Image.h"
#include "engine/display/Stage.h"
#include "engine/display/TextureAtlas.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/SoftwareRenderer.h"

namespace icon {

namespace {

constexpr float UNITS = 64;  // the icon is laid out on 64 x 64 units
constexpr float ATLAS_SCALE = 4.76f;
// The cost grows with the square: a 256 pixel icon is rendered at 1024 x 1024, sixteen pixels for
// each one kept.
constexpr int OVERSAMPLE = 4;

// Gives nullopt only when the file cannot be opened. An empty file comes back as an empty vector
// and is left for the decoder to judge.
std::optional<std::vector<uint8_t>> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The tile: a rounded square, dark rock at the bottom warming to lamp light at the top.
std::shared_ptr<eng::PixelImage> tile(int px) {
    auto image = std::make_shared<eng::PixelImage>(px, px);
    const float radius = float(px) * 0.18f;
    const float inset = float(px) * 0.02f;
    for (int y = 0; y < px; ++y) {
        for (int x = 0; x < px; ++x) {
            float cx = float(x) + 0.5f, cy = float(y) + 0.5f;
            float lo = inset + radius, hi = float(px) - inset - radius;
            // Distance from the pixel centre to the inner square lo..hi, 0 within it. Both dx and
            // dy are above 0 only near the corners, which is what rounds them while the sides stay
            // straight.
            float dx = std::max({lo - cx, 0.0f, cx - hi});
            float dy = std::max({lo - cy, 0.0f, cy - hi});
            float outside = std::sqrt(dx * dx + dy * dy) - radius;
            // Fades over one pixel across the edge. With px = 100, lo is 20 and the radius 18: in
            // a middle row the centre x = 2.5 gives dx 17.5, outside -0.5 and alpha 1, while x =
            // 1.5 gives outside 0.5 and alpha 0.
            float alpha = std::clamp(0.5f - outside, 0.0f, 1.0f);
            float t = cy / float(px);
            // t stays between 0 and 1 because cy is a pixel centre, so no channel drops below 0
            // before the cast to a byte.
            eng::Color c{uint8_t(92 - 60 * t), uint8_t(64 - 42 * t), uint8_t(58 - 30 * t),
                         uint8_t(std::lround(alpha * 255))};
            image->setPixel(x, y, c);
        }
    }
    return image;
}

}  // namespace

IconPainter::IconPainter(const std::filesystem::path& dataFolder) {
    auto png = readFile(dataFolder / "images" / "game_hd.png");
    auto xml = readFile(dataFolder / "images" / "game_hd.xml");
    if (!png || !xml) {
        _error = "cannot read images/game_hd.png and .xml in " + dataFolder.string();
        return;
    }
    auto image = eng::decodeImage(*png);
    if (!image) {
        _error = "images/game_hd.png is no picture";
        return;
    }
    _atlasImage = std::make_shared<eng::PixelImage>(std::move(*image));
    _descriptor.assign(xml->begin(), xml->end());
    eng::TextureAtlas atlas(_atlasImage, _descriptor, ATLAS_SCALE);
    // paint uses these textures without a null check, so a picture added to its parts table must
    // be added here too.
    for (const char* name :
         {"crystal_blue0000", "crystal_red0000", "crystal_green0000", "bullet_active0000"}) {
        if (!atlas.getTexture(name)) {
            _error = std::string("the game atlas has no ") + name;
            return;
        }
    }
    _ok = true;
}

eng::PixelImage IconPainter::paint(int size) const {
    if (!_ok || size < 1) {
        return {};
    }
    // The caller keeps size small enough for this product, and for the pixel count it leads to, to
    // fit an int.
    const int px = size * OVERSAMPLE;
    eng::TextureAtlas atlas(_atlasImage, _descriptor, ATLAS_SCALE);
    eng::Stage stage(UNITS, UNITS);
    stage.setViewport({0, 0, float(px), float(px)});

    auto background = std::make_unique<eng::Image>(eng::Texture::fromImage(tile(px)));
    // The tile's texture is px pixels wide; setting it to 64 units makes it fill the stage, so one
    // texture pixel falls on one rendered pixel.
    background->setWidth(UNITS);
    background->setHeight(UNITS);
    stage.addChild(std::move(background));

    // Two crystals above, one between them below, as they hang in the wall.
    struct Placed {
        const char* name;
        float x, y, width;
    };
    // Positions are top left corners in units, balanced about x = 32: blue covers 5 to 32 and red
    // 32 to 59, green is centred at 18.5 + 13.5 and the last one at 20 + 12.
    const Placed parts[] = {
        {"crystal_blue0000", 5, 9, 27},
        {"crystal_red0000", 32, 9, 27},
        {"crystal_green0000", 18.5f, 22, 27},
        {"bullet_active0000", 20, 36, 24},
    };
    for (const Placed& p : parts) {
        auto texture = atlas.getTexture(p.name);
        auto image = std::make_unique<eng::Image>(texture);
        // One factor for both axes keeps the picture's proportions; a texture 54 wide placed at
        // width 27 gets scale 0.5.
        float scale = p.width / texture->width();
        image->setScale(scale);
        image->setPosition(p.x, p.y);
        stage.addChild(std::move(image));
    }

    eng::SoftwareRenderer renderer;
    stage.render(renderer, px, px, {0, 0, 0, 0});
    eng::PixelImage big;
    if (!renderer.readPixels(big)) {
        return {};
    }
    return downsample(big, OVERSAMPLE);
}

eng::PixelImage downsample(const eng::PixelImage& image, int factor) {
    // Also turns away an image smaller than one block, which would otherwise give a width or
    // height of 0. Pixels left over at the right and bottom, when the size is no multiple of
    // factor, are dropped.
    if (factor < 1 || image.width() < factor || image.height() < factor) {
        return {};
    }
    const int w = image.width() / factor, h = image.height() / factor;
    eng::PixelImage out(w, h);
    const float n = float(factor * factor);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int dy = 0; dy < factor; ++dy) {
                for (int dx = 0; dx < factor; ++dx) {
                    eng::Color c = image.pixel(x * factor + dx, y * factor + dy);
                    float alpha = float(c.a);
                    // Without the weight, the colour of fully transparent pixels would bleed into
                    // the edges.
                    r += float(c.r) * alpha;
                    g += float(c.g) * alpha;
                    b += float(c.b) * alpha;
                    a += alpha;
                }
            }
            eng::Color c{0, 0, 0, 0};
            // A block with no alpha at all keeps the clear black, as dividing by a would fail.
            // Otherwise colour is divided by the alpha sum and alpha by the pixel count: with
            // factor 2, two opaque pixels of red 200 and two clear ones give red 200 and alpha
            // 127.5, rounded to 128.
            if (a > 0) {
                c = {uint8_t(std::lround(r / a)), uint8_t(std::lround(g / a)),
                     uint8_t(std::lround(b / a)), uint8_t(std::lround(a / n))};
            }
            out.setPixel(x, y, c);
        }
    }
    return out;
}

}  // namespace icon
