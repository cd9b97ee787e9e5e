// The loading pictures compiled into the program by the asset compiler.
#include "engine/render/ImageCodec.h"
#include "general/Settings.h"
#include "model/Assets.h"

#if __has_include("EmbeddedAssets.h")
#include "EmbeddedAssets.h"
#define SHARDMINE_HAS_EMBEDDED 1
#endif

#ifdef SHARDMINE_HAS_EMBEDDED
namespace {

// A built-in picture, handed to the renderer at once (its pixels go where it keeps a copy).
std::shared_ptr<eng::PixelImage> builtIn(std::span<const unsigned char> png,
                                         const AssetLoaderPlatform& platform) {
    auto picture = eng::decodeImage(png);
    if (!picture) {
        return nullptr;
    }
    auto shared = std::make_shared<eng::PixelImage>(std::move(*picture));
    shared->setEncoded(std::make_shared<const std::vector<uint8_t>>(png.begin(), png.end()));
    handOverPicture(platform.uploadPicture, *shared);
    return shared;
}

}  // namespace
#endif

void Assets::loadBuiltIn() {
#ifdef SHARDMINE_HAS_EMBEDDED
    auto background = builtIn(embedded::loadingBackgroundPng(), _platform);
    auto atlas = builtIn(embedded::loadingAtlasPng(Settings::resId), _platform);
    auto xml = embedded::loadingAtlasXml(Settings::resId);
    setBuiltIn(std::move(background), std::move(atlas), std::string(xml.begin(), xml.end()),
               embedded::loadingBackgroundScale(), Settings::texturesScaleFactor);
#endif
}
