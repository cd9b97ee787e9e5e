// The loading pictures compiled into the program by the asset compiler.
#include "engine/render/ImageCodec.h"
#include "general/Settings.h"
#include "model/Assets.h"

#if __has_include("EmbeddedAssets.h")
#include "EmbeddedAssets.h"
#define SHARDMINE_HAS_EMBEDDED 1
#endif

// Without the embedded header the body is empty, so the call leaves the built-in pictures as they
// were.
void Assets::loadBuiltIn() {
#ifdef SHARDMINE_HAS_EMBEDDED
    auto background = eng::decodeImage(embedded::loadingBackgroundPng());
    // The atlas, its XML and its scale all follow the current Settings, so the resolution set must
    // be chosen before this call.
    auto atlas = eng::decodeImage(embedded::loadingAtlasPng(Settings::resId));
    auto xml = embedded::loadingAtlasXml(Settings::resId);
    setBuiltIn(background ? std::make_shared<eng::PixelImage>(std::move(*background)) : nullptr,
               atlas ? std::make_shared<eng::PixelImage>(std::move(*atlas)) : nullptr,
               std::string(xml.begin(), xml.end()), embedded::loadingBackgroundScale(),
               Settings::texturesScaleFactor);
#endif
}
