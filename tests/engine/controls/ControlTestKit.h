#pragma once

#include <memory>
#include <string>

#include "engine/display/BitmapFont.h"
#include "engine/display/Stage.h"
#include "engine/display/Texture.h"
#include "engine/render/Renderer.h"

namespace controltest {

// A font where every printable ASCII character and a few others (ü, é, Д, 日) are 6 x 10
// blocks advancing 7 units at size 10; line height 12.
inline std::shared_ptr<eng::BitmapFont> blockFont() {
    auto img = std::make_shared<eng::PixelImage>(8, 12);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 6; ++x)
            img->setPixel(x, y, {255, 255, 255, 255});
    std::string chars;
    auto add = [&chars](unsigned id) {
        chars += "<char id=\"" + std::to_string(id) +
                 "\" x=\"0\" y=\"0\" width=\"6\" height=\"10\" xoffset=\"0\" yoffset=\"1\" "
                 "xadvance=\"7\" page=\"0\" chnl=\"15\"/>\n";
    };
    for (unsigned c = 33; c < 127; ++c)
        add(c);
    for (unsigned c : {0xFCu, 0xE9u, 0x414u, 0x65E5u})
        add(c);
    chars +=
        "<char id=\"32\" x=\"0\" y=\"0\" width=\"0\" height=\"0\" xoffset=\"0\" yoffset=\"0\" "
        "xadvance=\"7\" page=\"0\" chnl=\"15\"/>\n";
    std::string xml =
        "<?xml version=\"1.0\"?><font><info face=\"Blocks\" size=\"10\"/>"
        "<common lineHeight=\"12\" base=\"10\" scaleW=\"8\" scaleH=\"12\" pages=\"1\"/>"
        "<pages><page id=\"0\" file=\"b.png\"/></pages><chars>" +
        chars + "</chars></font>";
    return eng::BitmapFont::create(std::shared_ptr<const eng::PixelImage>(img), xml);
}

// Touches on a plain 425 x 320 stage whose viewport is the stage itself (window pixels are
// stage units).
struct TouchDriver {
    eng::Stage& stage;
    void down(float x, float y, int id = 1) {
        stage.processTouch(id, eng::TouchPhase::Began, {x, y});
    }
    void move(float x, float y, int id = 1) {
        stage.processTouch(id, eng::TouchPhase::Moved, {x, y});
    }
    void up(float x, float y, int id = 1) {
        stage.processTouch(id, eng::TouchPhase::Ended, {x, y});
    }
    void hover(float x, float y) { stage.processTouch(0, eng::TouchPhase::Hover, {x, y}); }
    void tap(float x, float y, int id = 1) {
        down(x, y, id);
        up(x, y, id);
    }
};

}  // namespace controltest
