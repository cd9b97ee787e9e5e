#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/render/ImageCodec.h"
#include "engine/render/SoftwareRenderer.h"

using namespace eng;

namespace {

// The software renderer's pixels are what the screenshots, the flash meter and the web
// renderer's comparison are checked against: any change to its drawing loops must leave every
// pixel of this varied scene as the reference picture has it (solid fills, 1:1 copies at whole
// and half pixels, scaling both ways, rotation, tints, clips, over a part-transparent clear).
struct Lcg {
    uint32_t s;
    uint32_t next() { return s = s * 1664525u + 1013904223u, s >> 8; }
    int in(int lo, int hi) { return lo + int(next() % uint32_t(hi - lo + 1)); }
    uint8_t byte() { return uint8_t(next()); }
};

PixelImage variedPicture(Lcg& rng) {
    PixelImage img(64, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            // Runs of clear and opaque texels with soft edges between them.
            int band = (x / 7 + y / 5) % 4;
            uint8_t a = band == 0 ? 0 : band == 1 ? 255 : rng.byte();
            img.setPixel(x, y, {rng.byte(), uint8_t(x * 4), uint8_t(y * 5), a});
        }
    return img;
}

PixelImage renderScene() {
    Lcg rng{2024};
    PixelImage pic = variedPicture(rng);
    SoftwareRenderer r;
    r.beginFrame(320, 200, {20, 40, 60, 200});
    for (int i = 0; i < 400; ++i) {
        Quad q;
        int kind = rng.in(0, 5);
        q.image = kind == 0 ? nullptr : &pic;
        q.source = {float(rng.in(0, 30)), float(rng.in(0, 20)), float(rng.in(1, 34)),
                    float(rng.in(1, 28))};
        q.tint = rng.in(0, 2) == 0 ? Color{255, 255, 255, 255}
                                   : Color{rng.byte(), rng.byte(), rng.byte(), rng.byte()};
        float x = float(rng.in(-20, 320)) + (rng.in(0, 1) ? 0.5f : 0.0f);
        float y = float(rng.in(-20, 200)) + (rng.in(0, 3) == 0 ? 0.25f : 0.0f);
        float scale = kind == 2 ? 1.0f : kind == 3 ? 0.3f + float(rng.in(0, 40)) / 10 : 1.0f;
        float w = q.source.width * scale, h = q.source.height * scale;
        if (kind == 4) {
            float angle = float(rng.in(0, 628)) / 100, c = std::cos(angle), s = std::sin(angle);
            q.corners = {Point{x, y}, Point{x + w * c, y + w * s},
                         Point{x + w * c - h * s, y + w * s + h * c}, Point{x - h * s, y + h * c}};
        } else {
            q.corners = {Point{x, y}, Point{x + w, y}, Point{x + w, y + h}, Point{x, y + h}};
        }
        if (i % 50 == 25)
            r.setClip(Rect{float(rng.in(0, 160)), float(rng.in(0, 100)), 150, 90});
        if (i % 50 == 45)
            r.setClip(std::nullopt);
        r.drawQuad(q);
    }
    r.endFrame();
    return r.framebuffer();
}

// The game's own case: large atlas pictures magnified by the factor a "sd" screen uses, at
// fractional positions and under clips, opaque or with clear and soft parts, drawn over each
// other with and without tints. Widths vary so that no row length repeats.
PixelImage renderMagnifiedScene() {
    Lcg rng{77};
    PixelImage atlas(200, 120);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x) {
            // Left: an opaque picture of gradients and noise; right: clear, soft and opaque
            // runs, as sprites cut out of an atlas have them.
            uint8_t a = x < 100                    ? 255
                        : (x / 9 + y / 4) % 3 == 0 ? 0
                        : (x + y) % 5              ? 255
                                                   : rng.byte();
            uint8_t noise = y % 16 < 8 ? rng.byte() : uint8_t(x * 2 + y);
            atlas.setPixel(x, y, {noise, uint8_t(x + y), uint8_t(y * 2), a});
        }
    SoftwareRenderer r;
    r.beginFrame(240, 150, {30, 20, 10, 255});
    for (int i = 0; i < 120; ++i) {
        Quad q;
        q.image = &atlas;
        int sx = rng.in(0, 1) * 100 + rng.in(0, 40), sy = rng.in(0, 60);
        q.source = {float(sx), float(sy), float(rng.in(1, 60)), float(rng.in(1, 60))};
        int tint = rng.in(0, 3);
        q.tint = tint < 2    ? Color{255, 255, 255, 255}
                 : tint == 2 ? Color{rng.byte(), rng.byte(), rng.byte(), 255}
                             : Color{rng.byte(), rng.byte(), rng.byte(), rng.byte()};
        float scale = i % 3 == 0 ? 1.2654f : i % 3 == 1 ? 2.38f : 0.4f + float(rng.in(0, 30)) / 10;
        float x = float(rng.in(-30, 240)) + float(rng.in(0, 3)) / 4;
        float y = float(rng.in(-30, 150)) + float(rng.in(0, 7)) / 8;
        float w = q.source.width * scale, h = q.source.height * scale;
        q.corners = {Point{x, y}, Point{x + w, y}, Point{x + w, y + h}, Point{x, y + h}};
        if (i % 40 == 20)
            r.setClip(Rect{float(rng.in(0, 100)) + 0.5f, float(rng.in(0, 60)), 130, 80});
        if (i % 40 == 35)
            r.setClip(std::nullopt);
        r.drawQuad(q);
    }
    r.endFrame();
    return r.framebuffer();
}

// Compares a frame with the reference picture of that name (rewritten instead when
// SHARDMINE_WRITE_REFERENCE is set, from code known to draw right).
void expectReferencePixels(const PixelImage& frame, const std::string& name) {
    const std::string path = SHARDMINE_SOURCE_DIR "/tests/engine/render/data/" + name;
    if (std::getenv("SHARDMINE_WRITE_REFERENCE")) {
        ASSERT_TRUE(savePng(frame, path));
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    std::optional<PixelImage> reference = loadPng(bytes);
    ASSERT_TRUE(reference);
    ASSERT_EQ(reference->width(), frame.width());
    ASSERT_EQ(reference->height(), frame.height());
    size_t differing = 0, first = 0;
    for (size_t i = 0; i < frame.bytes().size(); ++i)
        if (frame.bytes()[i] != reference->bytes()[i] && differing++ == 0)
            first = i;
    const size_t w = size_t(frame.width());
    EXPECT_EQ(differing, 0u) << "first at pixel " << first / 4 % w << "," << first / 4 / w;
}

TEST(SoftwareRendererGolden, AVariedSceneKeepsEveryPixel) {
    expectReferencePixels(renderScene(), "software_scene.png");
}

TEST(SoftwareRendererGolden, MagnifiedAtlasPicturesKeepEveryPixel) {
    expectReferencePixels(renderMagnifiedScene(), "software_magnified.png");
}

}  // namespace
