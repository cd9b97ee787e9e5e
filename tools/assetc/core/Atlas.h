#pragma once

#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace assetc {

// One named picture of an atlas.
struct Frame {
    std::string name;
    eng::PixelImage image;
};

struct PlacedFrame {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
};

// A packed atlas: one picture holding every frame with transparent padding between them, and
// the frames' rectangles in name order.
struct PackedAtlas {
    eng::PixelImage image;
    std::vector<PlacedFrame> frames;
};

// Transparent pixels kept between two frames (and half of it at the picture's edges), so that
// bilinear sampling never bleeds a neighbour in.
constexpr int ATLAS_PADDING = 2;

// Packs the frames with stb_rect_pack into the smallest power-of-two picture that holds them
// (width first). Deterministic: equal input, equal layout. Duplicate names keep the last frame.
PackedAtlas packAtlas(std::vector<Frame> frames);

// The XML descriptor: <TextureAtlas imagePath=".."> with one SubTexture per frame, name order.
std::string atlasXml(const PackedAtlas& atlas, const std::string& imagePath);

// Copies src into dst with its top-left corner at (x, y); parts outside dst are dropped.
void blit(eng::PixelImage& dst, const eng::PixelImage& src, int x, int y);

}  // namespace assetc
