/*
 * Loads a built texture atlas, its PNG together with its XML descriptor, into plain structs that
 * tests can inspect. loadAtlas is the entry point: it asks readAtlasFile once per atlas and set,
 * then hands out the remembered result. Failure is reported through the ok flag, not by an
 * exception or a test assertion, so callers check it first.
 */
#pragma once

#include <map>
#include <rapidxml/rapidxml.hpp>
#include <string>
#include <vector>

#include "DataFolder.h"
#include "core/Png.h"

// Reads back what assetc wrote into the build tree's data folder.
namespace assetc_test {

inline std::string assetsDir() {
    return SHARDMINE_ASSETS_DIR;
}

inline std::string readText(const std::string& path) {
    std::vector<unsigned char> b = assetc::readFile(path);
    return std::string(b.begin(), b.end());
}

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct AtlasFile {
    std::string imagePath;
    std::map<std::string, Rect> frames;
    int width = 0, height = 0;  // of the picture
    bool ok = false;
};

// ok turns true only at the very end; a picture that does not decode, an empty descriptor or a
// missing root element leaves it false.
inline AtlasFile readAtlasFile(const std::string& pathNoSuffix, const std::string& set) {
    AtlasFile a;
    std::string base = assetsDir() + "/" + pathNoSuffix + "_" + set;
    eng::PixelImage img = assetc::decodePng(assetc::readFile(base + ".png"));
    std::string xml = readText(base + ".xml");
    if (!img.width() || xml.empty())
        return a;
    a.width = img.width();
    a.height = img.height();
    rapidxml::xml_document<> doc;
    // RapidXML parses in place and its nodes point into xml, so that string must outlive doc.
    doc.parse<0>(xml.data());
    auto* root = doc.first_node("TextureAtlas");
    if (!root)
        return a;
    a.imagePath = root->first_attribute("imagePath")->value();
    for (auto* n = root->first_node("SubTexture"); n; n = n->next_sibling("SubTexture")) {
        auto at = [n](const char* k) { return std::atoi(n->first_attribute(k)->value()); };
        a.frames[n->first_attribute("name")->value()] = {at("x"), at("y"), at("width"),
                                                         at("height")};
    }
    a.ok = true;
    return a;
}

// Decoding the large pictures is slow in the sanitized build, so each is read once.
inline const AtlasFile& loadAtlas(const std::string& pathNoSuffix, const std::string& set) {
    // Later insertions do not move map nodes, so references handed out earlier stay valid. Failed
    // reads are kept too.
    static std::map<std::string, AtlasFile> cache;
    std::string key = pathNoSuffix + "_" + set;
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.emplace(key, readAtlasFile(pathNoSuffix, set)).first;
    return it->second;
}

}  // namespace assetc_test
