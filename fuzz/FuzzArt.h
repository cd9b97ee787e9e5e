#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/Renderer.h"

namespace fuzzart {

// A small picture with a different colour and alpha at every pixel, so that a region read
// from the wrong place shows in the drawing and in the masks.
inline std::shared_ptr<const eng::PixelImage> gradient(int width, int height) {
    auto image = std::make_shared<eng::PixelImage>(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image->setPixel(
                x, y, {uint8_t(x * 4), uint8_t(y * 4), uint8_t(x ^ y), uint8_t((x * y) & 255)});
        }
    }
    return image;
}

}  // namespace fuzzart
