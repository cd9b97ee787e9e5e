// One frame of a busy screen through the software renderer at 1280 x 800, and the same tree
// through a renderer that only counts, to separate the display-list walk from the pixels; and
// a frame of that screen in flight, drawn again only where it changed.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "ProgramRun.h"
#include "engine/display/BitmapFont.h"
#include "engine/display/Image.h"
#include "engine/display/PixelMask.h"
#include "engine/display/Scale9Image.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/display/TextureAtlas.h"
#include "engine/render/SoftwareRenderer.h"

using namespace eng;

namespace {

constexpr float kScale = 2.38f;  // the "sd" set, which 1280 x 800 uses

// Stands in for a real renderer at the lowest cost: quads are counted and dropped, and
// readPixels() answers false because there are no pixels. The count runs on over all frames, so
// the per-frame figure is taken from the stage.
struct CountingRenderer : Renderer {
    long quads = 0;
    void beginFrame(int, int, Color) override {}
    void setClip(const std::optional<Rect>&) override {}
    void drawQuad(const Quad&) override { ++quads; }
    void endFrame() override {}
    bool readPixels(PixelImage&) override { return false; }
};

// Overwrites pixels without blending, so a later call replaces what an earlier one left, alpha
// included. The caller keeps the rectangle inside the image.
void paint(PixelImage& img, int x0, int y0, int w, int h, Color c, bool rounded) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            // Pixel centres are mapped to -0.5 to 0.5 on both axes, so the test against 0.25 (0.5
            // squared) keeps the ellipse that fits the rectangle. In a 95 x 48 picture the corner
            // pixel gives about -0.495 and -0.490, a sum of 0.48, and becomes transparent.
            float dx = (x - x0 + 0.5f) / w - 0.5f, dy = (y - y0 + 0.5f) / h - 0.5f;
            Color p = c;
            if (rounded && dx * dx + dy * dy > 0.25f)
                p.a = 0;
            img.setPixel(x, y, p);
        }
}

struct Scene {
    std::unique_ptr<ProgramRun> run;  // the fonts by name live in its stage services
    std::unique_ptr<Stage> stage;
    std::shared_ptr<BitmapFont> font;
};

std::shared_ptr<BitmapFont> makeFont() {
    // 95 printable characters as 14 x 20 pixel blocks on a 16 x 24 grid.
    auto img = std::make_shared<PixelImage>(16 * 16, 24 * 6);
    std::string xml =
        "<font><info face=\"Bench\" size=\"24\"/><common lineHeight=\"28\" base=\"22\"/><chars>";
    for (int c = 32; c < 127; ++c) {
        // Sixteen characters to a row: code 65 has i = 33, so it lies at x = 16, y = 48. The last
        // one, i = 94, falls in row 5, which is why the image is six rows high.
        int i = c - 32, x = (i % 16) * 16, y = (i / 16) * 24;
        paint(*img, x, y, 14, 20, {255, 255, 255, 255}, false);
        xml += "<char id=\"" + std::to_string(c) + "\" x=\"" + std::to_string(x) + "\" y=\"" +
               std::to_string(y) +
               "\" width=\"14\" height=\"20\" xoffset=\"1\" yoffset=\"2\" "
               "xadvance=\"15\"/>";
    }
    xml += "</chars></font>";
    return BitmapFont::create(std::shared_ptr<const PixelImage>(img), xml);
}

Scene buildScene() {
    Scene s;
    s.run = std::make_unique<ProgramRun>();
    s.stage = std::make_unique<Stage>(425, 320);
    // No-border fit of 425 x 320 into 1280 x 800.
    float f = std::max(1280 / 425.0f, 800 / 320.0f);
    s.stage->setViewport({(1280 - 425 * f) / 2, (800 - 320 * f) / 2, 425 * f, 320 * f});

    // An atlas with a stage-sized background and seven crystal pictures of 40 x 20 units.
    int bgW = int(425 * kScale), bgH = int(320 * kScale), cw = int(40 * kScale),
        ch = int(20 * kScale);
    auto atlasImg = std::make_shared<PixelImage>(bgW, bgH + ch * 2);
    paint(*atlasImg, 0, 0, bgW, bgH, {60, 50, 40, 255}, false);
    std::string xml = "<TextureAtlas><SubTexture name=\"bg\" x=\"0\" y=\"0\" width=\"" +
                      std::to_string(bgW) + "\" height=\"" + std::to_string(bgH) + "\"/>";
    for (int k = 0; k < 7; ++k) {
        paint(*atlasImg, k * cw, bgH, cw, ch, {uint8_t(40 * k), 120, 200, 255}, true);
        xml += "<SubTexture name=\"crystal" + std::to_string(k) + "\" x=\"" +
               std::to_string(k * cw) + "\" y=\"" + std::to_string(bgH) + "\" width=\"" +
               std::to_string(cw) + "\" height=\"" + std::to_string(ch) + "\"/>";
    }
    int fs = int(12 * kScale);
    paint(*atlasImg, 0, bgH + ch, fs, fs, {250, 220, 40, 255}, false);
    paint(*atlasImg, 4, bgH + ch + 4, fs - 8, fs - 8, {30, 30, 60, 230}, false);
    xml += "<SubTexture name=\"frame\" x=\"0\" y=\"" + std::to_string(bgH + ch) + "\" width=\"" +
           std::to_string(fs) + "\" height=\"" + std::to_string(fs) + "\"/>";
    xml += "</TextureAtlas>";
    auto atlas = std::make_shared<TextureAtlas>(atlasImg, xml, kScale);

    s.stage->addChild(std::make_unique<Image>(atlas->getTexture("bg")));
    auto* field = s.stage->addChild(std::make_unique<Sprite>());
    field->setPosition(6, 33);
    field->setClipRect(Rect{0, 0, 321, 287});
    for (int i = 0; i < 299; ++i) {
        auto* img = field->addChild(
            std::make_unique<Image>(atlas->getTexture("crystal" + std::to_string(i % 7))));
        int row = i / 8, col = i % 8;
        img->setPosition(float(col * 40 + (row % 2) * 20), float(row * 20 % 260));
        if (i % 25 == 0)
            img->setRotation(0.3f);
    }
    for (int i = 0; i < 20; ++i) {
        auto* p = s.stage->addChild(std::make_unique<Scale9Image>(
            atlas->getTexture("frame"), Rect{4 * kScale, 4 * kScale, 4 * kScale, 4 * kScale}));
        p->setPosition(float(330 + (i % 2) * 45), float(10 + (i / 2) * 30));
        p->setSize(40, 25);
    }
    s.font = makeFont();
    BitmapFont::registerFont("Bench", s.font);
    for (int i = 0; i < 30; ++i) {
        auto* t = s.stage->addChild(
            std::make_unique<TextField>(60, 14, "Crystal " + std::to_string(i), "Bench", 12));
        t->setPosition(float(10 + (i % 6) * 52), float(40 + (i / 6) * 50));
        t->setHAlign(HAlign::Center);
    }
    return s;
}

void BM_SoftwareFrame1280x800(benchmark::State& state) {
    Scene s = buildScene();
    SoftwareRenderer r;
    for (auto _ : state) {
        s.stage->render(r, 1280, 800);
        benchmark::DoNotOptimize(r.framebuffer().data());
    }
    // The quads of one frame, read after the loop; the tree does not change between iterations.
    state.counters["quads"] = double(s.stage->lastQuadCount());
}
BENCHMARK(BM_SoftwareFrame1280x800)->Unit(benchmark::kMillisecond);

void BM_CountingFrame1280x800(benchmark::State& state) {
    Scene s = buildScene();
    CountingRenderer r;
    for (auto _ : state) {
        s.stage->render(r, 1280, 800);
        // Uses the running count as the visible result, so that the walk through the tree cannot
        // be optimised away.
        benchmark::DoNotOptimize(r.quads);
    }
    state.counters["quads"] = double(s.stage->lastQuadCount());
}
BENCHMARK(BM_CountingFrame1280x800)->Unit(benchmark::kMicrosecond);

// A frame in flight: the same screen with one picture moving, on a renderer that keeps its
// frames, so that only the rows it left and entered are drawn again (recording and comparing
// the whole tree's quads included).
void BM_SoftwareFrameInFlight1280x800(benchmark::State& state) {
    Scene s = buildScene();
    auto* atlasPicture = s.stage->getChildAt(0);
    auto* flying =
        s.stage->addChild(std::make_unique<Image>(dynamic_cast<Image*>(atlasPicture)->texture()));
    flying->setScale(0.1f);
    SoftwareRenderer r;
    r.setPartialRedraw(true);
    s.stage->render(r, 1280, 800);
    float y = 280;
    for (auto _ : state) {
        y = y < 40 ? 280 : y - 4;
        flying->setPosition(150, y);
        s.stage->render(r, 1280, 800);
        benchmark::DoNotOptimize(r.framebuffer().data());
    }
    state.counters["partial"] = s.stage->lastRenderWasPartial() ? 1 : 0;
    state.counters["redrawn%"] = double(s.stage->lastRedraw().area()) / (1280.0 * 800.0) * 100;
}
BENCHMARK(BM_SoftwareFrameInFlight1280x800)->Unit(benchmark::kMillisecond);

// The pickaxe against one crystal, overlapping: a full per-pixel pass with no shared pixel.
void BM_MasksTouch(benchmark::State& state) {
    PixelImage crystal(95, 48), pick(48, 48);
    paint(crystal, 0, 0, 95, 48, {0, 0, 255, 255}, true);
    paint(pick, 0, 0, 48, 48, {0, 0, 0, 0}, false);
    // The only opaque part of the pickaxe is this 8 x 8 block. With 48 pixels as 20 units it spans
    // about 8.3 to 11.7, and the offset of -9 moves it to about -0.7 to 2.7: inside the crystal's
    // rectangle, but in the transparent corner outside its ellipse. Moving it further in would let
    // the test end at a shared pixel.
    paint(pick, 20, 20, 8, 8, {255, 255, 255, 255}, false);
    PixelMask a = PixelMask::fromImage(crystal, 40, 20), b = PixelMask::fromImage(pick, 20, 20);
    for (auto _ : state)
        benchmark::DoNotOptimize(masksTouch(a, {0, 0}, b, {-9, -9}, 10));
}
BENCHMARK(BM_MasksTouch);

}  // namespace
