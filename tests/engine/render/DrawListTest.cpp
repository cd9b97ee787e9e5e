#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/SoftwareRenderer.h"
#include "tests/engine/render/TestQuads.h"

using namespace eng;

namespace {

Quad box(float x, float y, float w, float h, const PixelImage* image = nullptr,
         Color tint = {200, 100, 50, 255}) {
    return testquads::upright(x, y, w, h, tint, image);
}

// A frame of 200 x 100 pixels: five quads in a row over a picture, the third inside a clip.
struct Frame {
    struct Drawn {
        Quad quad;
        bool clipped = false;
    };
    PixelImage picture{4, 4};
    std::vector<Drawn> quads;
    std::optional<Rect> clip = Rect{80, 0, 30, 100};
    Frame() {
        for (int i = 0; i < 5; ++i)
            quads.push_back(
                {box(float(i) * 40 + 2.5f, 10, 20, 20, i == 0 ? &picture : nullptr), i == 2});
    }
    void record(DrawList& list) const {
        list.beginFrame(200, 100, {0, 0, 0, 255});
        for (const Drawn& d : quads) {
            list.setClip(d.clipped ? clip : std::nullopt);
            list.drawQuad(d.quad);
        }
    }
};

struct Case {
    std::string name;
    std::function<void(Frame&)> change;
    std::vector<Rect> damage;  // in any order
};

// Damage is every changed quad's pixels (one more on each side), old place and new, and
// nothing else.
TEST(DrawList, DamageCoversTheQuadsThatDifferAndNothingElse) {
    const std::vector<Case> cases = {
        {"nothing", [](Frame&) {}, {}},
        {"a quad moves",
         [](Frame& f) { f.quads[1].quad = box(44.5f, 12, 20, 20); },
         {{41, 9, 25, 24}}},
        {"a quad goes far",
         [](Frame& f) { f.quads[1].quad = box(42.5f, 70, 20, 20); },
         {{41, 9, 23, 22}, {41, 69, 23, 22}}},
        {"a quad is added between others",
         [](Frame& f) { f.quads.insert(f.quads.begin() + 1, {box(30, 50, 5, 5)}); },
         {{29, 49, 7, 7}}},
        {"a quad is removed",
         [](Frame& f) { f.quads.erase(f.quads.begin() + 3); },
         {{121, 9, 23, 22}}},
        {"a tint changes", [](Frame& f) { f.quads[4].quad.tint.a = 128; }, {{161, 9, 23, 22}}},
        {"a picture's pixels change",
         [](Frame& f) {
             f.picture.setPixel(0, 0, {1, 2, 3, 255});
         },
         {{1, 9, 23, 22}}},
        {"a clip changes",
         [](Frame& f) {
             f.clip = Rect{85, 0, 30, 100};
         },
         {{81, 9, 23, 22}}},
        // Drawn in the other order: one of the two is damaged, which covers where they meet.
        {"two quads swap", [](Frame& f) { std::swap(f.quads[3], f.quads[4]); }, {{121, 9, 23, 22}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frame f;
        DrawList before, after;
        f.record(before);
        c.change(f);
        f.record(after);
        DamageRegion damage;
        after.addDamageSince(before, damage);
        ASSERT_EQ(damage.rects().size(), c.damage.size());
        for (const Rect& want : c.damage)
            EXPECT_NE(std::find(damage.rects().begin(), damage.rects().end(), want),
                      damage.rects().end())
                << want.x << "," << want.y << " " << want.width << "x" << want.height;
    }
}

// Quads that cannot show are not kept: outside the frame, inside an empty clip, invisible.
TEST(DrawList, KeepsOnlyWhatCanShow) {
    DrawList list;
    list.beginFrame(50, 50, {0, 0, 0, 255});
    list.drawQuad(box(60, 0, 10, 10));
    list.drawQuad(box(0, 0, 10, 10, nullptr, {1, 2, 3, 0}));
    list.setClip(Rect{20, 20, 0, 5});
    list.drawQuad(box(10, 10, 30, 30));
    list.setClip(std::nullopt);
    list.drawQuad(box(-5, -5, 10, 10));
    ASSERT_EQ(list.entries().size(), 1u);
    EXPECT_EQ(list.entries()[0].pixels, (Rect{0, 0, 6, 6}));
}

// Drawn again inside a rectangle, a frame gets there the pixels it had when drawn whole.
TEST(DrawList, ReplayedInsideARectangleGivesThePixelsOfTheWholeFrame) {
    PixelImage picture(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            picture.setPixel(x, y, {uint8_t(x * 30), uint8_t(y * 30), 90, uint8_t(100 + x * 15)});
    DrawList list;
    list.beginFrame(60, 40, {5, 6, 7, 255});
    list.drawQuad(box(1.3f, 2.6f, 40.2f, 30.1f, &picture));
    list.setClip(Rect{10.5f, 5, 20, 20});
    list.drawQuad(box(5, 5, 30, 10, nullptr, {0, 200, 0, 140}));
    list.setClip(std::nullopt);

    SoftwareRenderer whole, part;
    whole.beginFrame(60, 40, {5, 6, 7, 255});
    list.replay(whole);
    whole.endFrame();
    part.beginFrame(60, 40, {255, 0, 255, 255});  // wrong everywhere at first
    for (float y = 0; y < 40; y += 8) {
        list.replayInside(part, Rect{0, y, 60, 8});
    }
    part.endFrame();
    EXPECT_EQ(part.framebuffer().bytes(), whole.framebuffer().bytes());
}

}  // namespace
