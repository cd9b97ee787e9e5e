#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace eng {

// The width and height a picture's header gives, read without decoding it; nullopt when the
// bytes are not a picture stb_image reads.
struct PictureSize {
    int width = 0;
    int height = 0;
};
std::optional<PictureSize> pictureSize(std::span<const uint8_t> bytes);

// Decodes a PNG (or any picture stb_image reads) into RGBA pixels; nullopt when the bytes are
// not a picture.
// A picture wider or taller than maxSide pixels (0: any) is not decoded: its header is read
// first, as a small file can hold a picture of gigabytes.
std::optional<PixelImage> decodeImage(std::span<const uint8_t> bytes, int maxSide = 0);
inline std::optional<PixelImage> loadPng(std::span<const uint8_t> bytes) {
    return decodeImage(bytes);
}

// PNG bytes of a picture (empty for an empty picture).
std::vector<uint8_t> encodePng(const PixelImage& image);
// Writes a PNG file, creating missing parent folders; false when it cannot.
bool savePng(const PixelImage& image, const std::string& path);

}  // namespace eng
