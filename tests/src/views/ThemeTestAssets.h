/*
 * Reads the theme's atlases and fonts from the data folder for the tests that need real pictures.
 * Files are read whole into memory, pictures are decoded from those bytes, and each atlas or font
 * pairs a picture with its description file. A failure travels up as an empty optional or a null
 * pointer, until the loader at the end turns it into a single nullopt.
 */
#pragma once

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/BitmapFont.h"
#include "engine/display/TextureAtlas.h"
#include "engine/render/ImageCodec.h"
#include "views/theme/ThemeAssets.h"

namespace themetest {

inline std::optional<std::string> readText(const std::string& path) {
    // Binary mode keeps picture bytes unchanged on platforms that translate line ends.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::shared_ptr<const eng::PixelImage> readPicture(const std::string& path) {
    auto bytes = readText(path);
    if (!bytes)
        return nullptr;
    // The span only views the bytes, which therefore have to stay alive until decoding is done.
    auto img = eng::decodeImage(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
    return img ? std::make_shared<const eng::PixelImage>(std::move(*img)) : nullptr;
}

inline std::shared_ptr<eng::TextureAtlas> readAtlas(const std::string& base) {
    auto img = readPicture(base + ".png");
    auto xml = readText(base + ".xml");
    if (!img || !xml)
        return nullptr;
    auto atlas = std::make_shared<eng::TextureAtlas>(img, *xml, 1.0f);
    // A description that does not load properly counts the same as a missing file.
    return atlas->ok() ? atlas : nullptr;
}

inline std::shared_ptr<eng::BitmapFont> readFont(const std::string& base) {
    auto img = readPicture(base + ".png");
    auto fnt = readText(base + ".fnt");
    return img && fnt ? eng::BitmapFont::create(img, *fnt) : nullptr;
}

// The theme's pictures and fonts of one resolution set, from the data folder the asset
// compiler wrote; nullopt when a piece is missing.
inline std::optional<ThemeAssets> loadThemeAssets(const std::string& resId) {
    const std::string dir = SHARDMINE_ASSETS_DIR;
    // The values are matched to the fields by position, so this order must follow the declaration
    // in ThemeAssets.
    ThemeAssets a{
        readAtlas(dir + "/images/kv_ui_" + resId), readAtlas(dir + "/images/borders_" + resId),
        readAtlas(dir + "/images/kv_buttons_" + resId), readFont(dir + "/fonts/immortal_" + resId),
        readFont(dir + "/fonts/calibri_" + resId)};
    if (!a.uiAtlas || !a.bordersAtlas || !a.buttonsAtlas || !a.displayFont || !a.plainFont)
        return std::nullopt;
    return a;
}

}  // namespace themetest
