/*
 * Gives pictures their identity and tracks their changes for caches that key copies by id. Ids
 * come from one process-wide counter, and assigning, moving from or writing a picture raises its
 * version, while an assignment leaves the target's own id in place.
 */
#include <atomic>

#include "engine/render/Renderer.h"

namespace eng {

uint64_t PixelImage::nextId() {
    // Starts at 1, so no picture has the 0 that DrawList records for a quad without one; being
    // atomic, it also gives distinct ids across threads.
    static std::atomic<uint64_t> next{1};
    return next++;
}

PixelImage::PixelImage(int width, int height)
    : _width(width), _height(height), _rgba(size_t(width) * height * 4, 0) {}

PixelImage::PixelImage(int width, int height, std::vector<uint8_t> rgba)
    : _width(width), _height(height), _rgba(std::move(rgba)) {}

// Id and version are left out, so their member initialisers give a fresh id and version 0.
PixelImage::PixelImage(const PixelImage& other)
    : _width(other._width), _height(other._height), _rgba(other._rgba), _encoded(other._encoded) {}

PixelImage& PixelImage::operator=(const PixelImage& other) {
    if (this != &other) {
        _width = other._width;
        _height = other._height;
        _rgba = other._rgba;
        _encoded = other._encoded;
        ++_version;
    }
    return *this;
}

// The moved-to picture carries the pixels on under its own id, as a new version: a renderer
// that cached its old pixels uploads these.
PixelImage::PixelImage(PixelImage&& other) noexcept
    : _width(other._width),
      _height(other._height),
      _rgba(std::move(other._rgba)),
      _encoded(std::move(other._encoded)) {
    other._width = other._height = 0;
    ++other._version;
}

PixelImage& PixelImage::operator=(PixelImage&& other) noexcept {
    if (this != &other) {
        _width = other._width;
        _height = other._height;
        _rgba = std::move(other._rgba);
        _encoded = std::move(other._encoded);
        ++_version;
        other._width = other._height = 0;
        other._rgba.clear();
        other._encoded.reset();
        ++other._version;
    }
    return *this;
}

Color PixelImage::pixel(int x, int y) const {
    // The caller keeps x and y in range. In a picture 10 wide, (3, 2) starts at byte (2 * 10 + 3)
    // * 4 = 92.
    const uint8_t* p = &_rgba[(size_t(y) * _width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void PixelImage::setPixel(int x, int y, Color c) {
    ++_version;
    uint8_t* p = &_rgba[(size_t(y) * _width + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

}  // namespace eng
