#include <atomic>

#include "engine/render/Renderer.h"

namespace eng {

namespace {
uint64_t nextImageId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}
}  // namespace

PixelImage::PixelImage(int width, int height)
    : _width(width), _height(height), _rgba(size_t(width) * height * 4, 0), _id(nextImageId()) {}

PixelImage::PixelImage(int width, int height, std::vector<uint8_t> rgba)
    : _width(width), _height(height), _rgba(std::move(rgba)), _id(nextImageId()) {}

Color PixelImage::pixel(int x, int y) const {
    const uint8_t* p = &_rgba[(size_t(y) * _width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void PixelImage::setPixel(int x, int y, Color c) {
    uint8_t* p = &_rgba[(size_t(y) * _width + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

}  // namespace eng
