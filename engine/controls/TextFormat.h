#pragma once

#include <memory>
#include <string>

#include "engine/display/BitmapFont.h"
#include "engine/display/TextField.h"
#include "engine/render/Renderer.h"

namespace eng {

// How a control draws its text. Every control draws text with the bitmap-font text field; the
// font is given directly or by its registered name.
struct TextFormat {
    std::shared_ptr<BitmapFont> font;
    std::string fontName;
    float size = 12;
    Color color{255, 255, 255, 255};
    HAlign align = HAlign::Left;
    VAlign verticalAlign = VAlign::Top;
    bool wordWrap = false;
};

// Gives a text field the font, size, colour, alignment and wrapping of a format.
void applyTextFormat(TextField& field, const TextFormat& format);

}  // namespace eng
