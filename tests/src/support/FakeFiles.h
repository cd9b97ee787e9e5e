#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/render/ImageCodec.h"
#include "helper/assetloader/AssetLoader.h"

namespace testsupport {

// A data folder in memory: records every request in order, and answers either at once or
// when the test pumps (one answer at a time, so a test can see that only one is open).
struct FakeFiles {
    std::map<std::string, std::vector<uint8_t>> files;
    std::vector<std::string> requests;
    std::vector<std::string> sounds;  // names decoded
    bool immediate = true;
    std::deque<std::function<void()>> pending;

    void put(const std::string& address, const std::string& text) {
        files[address] = std::vector<uint8_t>(text.begin(), text.end());
    }
    void putBytes(const std::string& address, std::vector<uint8_t> bytes) {
        files[address] = std::move(bytes);
    }
    // Answers the open request; false when none is open.
    bool answerNext() {
        if (pending.empty()) {
            return false;
        }
        auto next = std::move(pending.front());
        pending.pop_front();
        next();
        return true;
    }

    AssetLoaderPlatform platform() {
        AssetLoaderPlatform p;
        p.loadFile = [this](const std::string& address, AssetLoaderPlatform::Done done) {
            requests.push_back(address);
            auto it = files.find(address);
            bool ok = it != files.end();
            std::vector<uint8_t> bytes = ok ? it->second : std::vector<uint8_t>{};
            auto answer = [done = std::move(done), ok, bytes = std::move(bytes)]() mutable {
                done(ok, std::move(bytes));
            };
            if (immediate) {
                answer();
            } else {
                pending.push_back(std::move(answer));
            }
        };
        p.decodeSound = [this](const std::string& name, const std::vector<uint8_t>& bytes) {
            // Our fake sound format: the bytes "SND".
            if (std::string(bytes.begin(), bytes.end()) != "SND") {
                return false;
            }
            sounds.push_back(name);
            return true;
        };
        return p;
    }
};

// A small PNG of one colour.
inline std::vector<uint8_t> pngBytes(int w, int h, eng::Color c = {200, 100, 50, 255}) {
    eng::PixelImage image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            image.setPixel(x, y, c);
        }
    }
    return eng::encodePng(image);
}

inline std::string atlasXml(const std::string& frames) {
    return "<TextureAtlas imagePath=\"a.png\">" + frames + "</TextureAtlas>";
}

inline std::string subTexture(const std::string& name, int x, int y, int w, int h) {
    return "<SubTexture name=\"" + name + "\" x=\"" + std::to_string(x) + "\" y=\"" +
           std::to_string(y) + "\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\"/>";
}

inline std::string fontXml() {
    return "<font><info face=\"t\" size=\"10\"/><common lineHeight=\"12\" base=\"9\" "
           "scaleW=\"16\" scaleH=\"16\" pages=\"1\"/><pages><page id=\"0\" file=\"f.png\"/>"
           "</pages><chars count=\"1\"><char id=\"65\" x=\"0\" y=\"0\" width=\"5\" height=\"7\" "
           "xoffset=\"0\" yoffset=\"0\" xadvance=\"6\" page=\"0\" chnl=\"15\"/></chars></font>";
}

}  // namespace testsupport
