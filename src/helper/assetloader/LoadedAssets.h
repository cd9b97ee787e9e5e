#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/display/BitmapFont.h"
#include "engine/display/Texture.h"
#include "engine/display/TextureAtlas.h"
#include "engine/platform/XmlReader.h"
#include "engine/render/Renderer.h"

// A parsed XML document together with the text it points into.
class XmlDocument {
  public:
    // Null when the text is not well-formed XML (why: in `why` when given).
    static std::shared_ptr<const XmlDocument> parse(std::string_view text,
                                                    eng::XmlRead* why = nullptr);

    const rapidxml::xml_document<>& document() const { return _doc; }
    const std::string& text() const { return _text; }

  private:
    XmlDocument() = default;
    std::string _text;              // the original text
    std::vector<char> _buffer;      // parsed in place
    rapidxml::xml_document<> _doc;  // points into _buffer
};

// A sound decoded and kept by the host under its key.
struct SoundAsset {
    std::string name;
};

// An animation document of our own format (the help animation), kept as its text; its player
// reads it.
struct AnimationDocument {
    std::string path;
    std::string text;
};

// What a loaded file became.
using LoadedAsset =
    std::variant<std::shared_ptr<eng::Texture>, std::shared_ptr<const eng::PixelImage>,
                 std::shared_ptr<eng::TextureAtlas>, std::shared_ptr<eng::BitmapFont>,
                 std::shared_ptr<const nlohmann::json>, std::shared_ptr<const XmlDocument>,
                 std::shared_ptr<const SoundAsset>, std::shared_ptr<const AnimationDocument>>;

using AssetTable = std::map<std::string, LoadedAsset, std::less<>>;

// The asset under the key if it is of that kind, else null.
template <class T>
std::shared_ptr<T> assetOf(const AssetTable& table, std::string_view key) {
    auto it = table.find(key);
    if (it == table.end()) {
        return nullptr;
    }
    if (auto* p = std::get_if<std::shared_ptr<T>>(&it->second)) {
        return *p;
    }
    return nullptr;
}
