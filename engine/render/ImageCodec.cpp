/*
 * Converts between encoded picture bytes and RGBA pixels with stb_image and stb_image_write,
 * working on memory buffers; only savePng touches the disk. decodeImage can ask pictureSize for
 * the header's figures first, so an oversized picture is refused before its pixels are allocated.
 * savePng builds the whole PNG through encodePng before it opens the file.
 */
#include "engine/render/ImageCodec.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <climits>
#include <filesystem>
#include <fstream>

namespace eng {

std::optional<PictureSize> pictureSize(std::span<const uint8_t> bytes) {
    // stb takes the length as an int, so a longer buffer is refused before the cast could change
    // its value.
    if (bytes.empty() || bytes.size() > size_t(INT_MAX))
        return std::nullopt;
    int w = 0, h = 0, n = 0;
    if (!stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n) || w <= 0 || h <= 0)
        return std::nullopt;
    return PictureSize{w, h};
}

std::optional<PixelImage> decodeImage(std::span<const uint8_t> bytes, int maxSide) {
    if (maxSide > 0) {
        std::optional<PictureSize> size = pictureSize(bytes);
        if (!size || size->width > maxSide || size->height > maxSide)
            return std::nullopt;
    }
    if (bytes.empty() || bytes.size() > size_t(INT_MAX))
        return std::nullopt;
    int w = 0, h = 0, n = 0;
    // The final 4 forces RGBA whatever the file holds, so the copy below can count on w * h * 4
    // bytes; n is the file's own channel count.
    stbi_uc* px = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n, 4);
    if (!px)
        return std::nullopt;
    std::vector<uint8_t> rgba(px, px + size_t(w) * h * 4);
    stbi_image_free(px);
    return PixelImage(w, h, std::move(rgba));
}

std::vector<uint8_t> encodePng(const PixelImage& image) {
    std::vector<uint8_t> out;
    if (image.width() <= 0 || image.height() <= 0)
        return out;
    auto sink = [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<uint8_t>*>(ctx);
        auto* p = static_cast<const uint8_t*>(data);
        // stb may deliver the PNG in several pieces, so each is appended.
        v->insert(v->end(), p, p + size);
    };
    if (!stbi_write_png_to_func(sink, &out, image.width(), image.height(), 4, image.data(),
                                image.width() * 4))
        out.clear();
    return out;
}

bool savePng(const PixelImage& image, const std::string& path) {
    std::vector<uint8_t> png = encodePng(image);
    if (png.empty())
        return false;
    std::error_code ec;
    std::filesystem::path p(path);
    if (p.has_parent_path())
        std::filesystem::create_directories(p.parent_path(), ec);
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    if (!f)
        return false;
    f.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    // Flushed before the stream is tested, so a write error that shows only when the buffer
    // empties still counts.
    f.flush();
    return bool(f);
}

}  // namespace eng
