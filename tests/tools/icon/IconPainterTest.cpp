/*
 * Checks the icon painter by probing single pixels at several sizes, which tolerates small changes
 * to the art. It also covers the failure path, where a missing folder leaves an error text and an
 * empty image, and the downsampling step by itself.
 */
#include "IconPainter.h"

#include <gtest/gtest.h>

TEST(IconPainterTest, DrawsATileWithTheCrystalsAndClearCornersAtEverySize) {
    icon::IconPainter painter(SHARDMINE_ASSETS_DIR);
    ASSERT_TRUE(painter.ok()) << painter.error();
    for (int size : {16, 48, 256}) {
        eng::PixelImage image = painter.paint(size);
        ASSERT_EQ(image.width(), size);
        ASSERT_EQ(image.height(), size);
        EXPECT_EQ(image.pixel(0, 0).a, 0) << size;  // rounded corners
        EXPECT_EQ(image.pixel(size - 1, size - 1).a, 0) << size;
        EXPECT_EQ(image.pixel(size / 2, size / 2).a, 255) << size;
        // The blue crystal at the upper left and the red one at the upper right.
        eng::Color blue = image.pixel(size * 18 / 64, size * 15 / 64);
        // Positions are on a 64-unit grid with integer division: at size 16 this probes pixel (11,
        // 3).
        eng::Color red = image.pixel(size * 46 / 64, size * 15 / 64);
        EXPECT_GT(blue.b, blue.r + 40) << size;
        EXPECT_GT(red.r, red.b + 40) << size;
    }
}

TEST(IconPainterTest, AMissingDataFolderIsReportedAndDrawsNothing) {
    icon::IconPainter painter("/nonexistent/shardmine");
    EXPECT_FALSE(painter.ok());
    EXPECT_FALSE(painter.error().empty());
    EXPECT_EQ(painter.paint(32).width(), 0);
}

TEST(IconPainterTest, DownsamplingWeighsColourByCoverage) {
    eng::PixelImage image(2, 2);
    image.setPixel(0, 0, {255, 0, 0, 255});
    image.setPixel(1, 0, {0, 0, 255, 0});  // clear: its colour must not bleed in
    image.setPixel(0, 1, {255, 0, 0, 255});
    image.setPixel(1, 1, {0, 255, 0, 0});
    eng::PixelImage out = icon::downsample(image, 2);
    ASSERT_EQ(out.width(), 1);
    // Alpha is the plain mean, 510 / 4 = 127.5, rounded to 128, while colour counts only the two
    // opaque pixels and stays pure red.
    EXPECT_EQ(out.pixel(0, 0), (eng::Color{255, 0, 0, 128}));
    // A factor of 3 does not fit a 2 by 2 picture and gives an empty image.
    EXPECT_EQ(icon::downsample(image, 3).width(), 0);
}
