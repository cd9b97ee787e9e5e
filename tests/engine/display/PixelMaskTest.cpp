#include <gtest/gtest.h>

#include "engine/display/PixelMask.h"
#include "tests/engine/display/TestArt.h"

using namespace eng;

namespace {

// A 10x10 picture whose only opaque pixels form a 2x2 block at (4, 4); the rest has alpha 5.
std::shared_ptr<PixelImage> dot() {
    auto img = testart::solid(10, 10, {255, 0, 0, 5});
    testart::fill(*img, 4, 4, 2, 2, {255, 0, 0, 255});
    return img;
}

TEST(PixelMask, TouchesOnlyWhereBothAlphasReachTheThreshold) {
    PixelMask a = PixelMask::fromImage(*dot(), 10, 10);
    PixelMask b = PixelMask::fromImage(*dot(), 10, 10);
    struct Case {
        Point posB;
        uint8_t threshold;
        bool touch;
    } cases[] = {
        {{0, 0}, 10, true},     // dots on top of each other
        {{1, 1}, 10, true},     // dots still share (5, 5)
        {{2, 0}, 10, false},    // boxes overlap, dots do not
        {{2, 0}, 5, true},      // the faint pixels count at a low threshold
        {{10, 0}, 0, false},    // edges only touch: no shared pixel
        {{9.6f, 0}, 0, false},  // rounds to 10
        {{-1.4f, -1.4f}, 10, true}, {{50, 50}, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(masksTouch(a, {0, 0}, b, c.posB, c.threshold), c.touch)
            << c.posB.x << "," << c.posB.y << " threshold " << int(c.threshold);
}

TEST(PixelMask, ScalesARegionToItsLogicalSize) {
    // A 40x20 crystal drawn at 4.76x: region of 190x95 pixels inside a larger atlas.
    auto atlas = testart::solid(300, 200, {0, 0, 0, 0});
    testart::fill(*atlas, 100, 50, 190, 95, {0, 0, 255, 255});
    Texture crystal(atlas, {100, 50, 190, 95}, std::nullopt, 4.76f);
    PixelMask m = PixelMask::fromTexture(crystal, 40, 20);
    ASSERT_EQ(m.width(), 40);
    ASSERT_EQ(m.height(), 20);
    EXPECT_EQ(m.alphaAt(0, 0), 255);
    EXPECT_EQ(m.alphaAt(39, 19), 255);

    // Half-covered mask pixels average their alpha.
    auto half = testart::solid(4, 2, {0, 0, 0, 0});
    testart::fill(*half, 0, 0, 1, 2, {0, 0, 0, 255});
    PixelMask h = PixelMask::fromImage(*half, 2, 1);
    EXPECT_EQ(h.alphaAt(0, 0), 128);
    EXPECT_EQ(h.alphaAt(1, 0), 0);

    PixelMask none(*half, {10, 10, 5, 5}, 5, 5);  // outside the picture
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(masksTouch(none, {0, 0}, m, {0, 0}, 0));
}

// The frame's alpha alone answers every contact question exactly as its full picture does:
// same mask pixels at every size, same touches at every offset and threshold.
TEST(PixelMask, AnAlphaPlaneAnswersExactlyAsTheFullPicture) {
    // Ragged shapes with every level of alpha, cut from a larger picture.
    auto atlas = testart::solid(64, 48, {0, 0, 0, 0});
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0xff; };
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t a = (x - 20) * (x - 20) + (y - 20) * (y - 20) < 300 ? uint8_t(next()) : 0;
            atlas->setPixel(x, y, {uint8_t(next()), 40, 200, a});
        }
    struct Frame {
        int x, y, w, h;
    } frames[] = {{3, 5, 37, 31}, {0, 0, 64, 48}, {10, 10, 7, 3}};
    const std::pair<float, float> sizes[] = {{37, 31}, {12.4f, 9.6f}, {50, 40}, {1, 1}, {5, 17}};
    for (const Frame& f : frames)
        for (auto [w, h] : sizes) {
            Texture texture(atlas, {float(f.x), float(f.y), float(f.w), float(f.h)}, std::nullopt,
                            1);
            PixelMask full = PixelMask::fromTexture(texture, w, h);
            PixelMask compact(AlphaPlane(*atlas, f.x, f.y, f.w, f.h), w, h);
            ASSERT_EQ(compact.width(), full.width());
            ASSERT_EQ(compact.height(), full.height());
            for (int y = 0; y < full.height(); ++y)
                for (int x = 0; x < full.width(); ++x)
                    ASSERT_EQ(compact.alphaAt(x, y), full.alphaAt(x, y)) << x << "," << y;

            PixelMask other = PixelMask::fromImage(*atlas, 20, 15);
            int touches = 0;
            for (uint8_t threshold : {uint8_t(0), uint8_t(1), uint8_t(100), uint8_t(200)})
                for (float dy = -20; dy <= 45; dy += 1.5f)
                    for (float dx = -25; dx <= 55; dx += 1.5f) {
                        bool expected = masksTouch(full, {0, 0}, other, {dx, dy}, threshold);
                        ASSERT_EQ(masksTouch(compact, {0, 0}, other, {dx, dy}, threshold),
                                  expected);
                        ASSERT_EQ(masksTouch(other, {dx, dy}, compact, {0, 0}, threshold),
                                  expected);
                        touches += expected;
                    }
            EXPECT_GT(touches, 0);  // the offsets cover contact, not only misses
        }
    AlphaPlane none;
    EXPECT_TRUE(PixelMask(none, 10, 10).empty());
}

}  // namespace
