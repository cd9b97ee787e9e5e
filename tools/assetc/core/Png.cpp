#include "core/Png.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

namespace assetc {

namespace {
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    auto* p = static_cast<unsigned char*>(data);
    out->insert(out->end(), p, p + size);
}
}  // namespace

std::vector<unsigned char> encodePng(const eng::PixelImage& image) {
    std::vector<unsigned char> out;
    // Level 6 packs nearly as tight as 8 and keeps the sanitized build quick.
    static std::once_flag once;
    std::call_once(once, [] { stbi_write_png_compression_level = 6; });
    stbi_write_png_to_func(appendBytes, &out, image.width(), image.height(), 4, image.data(),
                           image.width() * 4);
    return out;
}

eng::PixelImage decodePng(const std::vector<unsigned char>& bytes) {
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n, 4);
    if (!px)
        return {};
    std::vector<uint8_t> rgba(px, px + size_t(w) * h * 4);
    stbi_image_free(px);
    return eng::PixelImage(w, h, std::move(rgba));
}

bool writeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::filesystem::path p(path);
    if (p.has_parent_path())
        std::filesystem::create_directories(p.parent_path());
    // Unchanged files are left alone so their times do not trigger rebuilds downstream.
    if (std::filesystem::exists(p) && readFile(path) == bytes)
        return true;
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(f);
}

bool writeFile(const std::string& path, const std::string& text) {
    return writeFile(path, std::vector<unsigned char>(text.begin(), text.end()));
}

std::vector<unsigned char> readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f)
        return {};
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(f), {});
}

}  // namespace assetc
