/*
 * Makes pictures and a bitmap font in memory, so that the display tests load no files. blockFont
 * paints its glyphs with fill and then hands the picture to BitmapFont::create with a descriptor
 * of the same blocks; tests derive their expected positions from those numbers.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/display/BitmapFont.h"
#include "engine/display/Texture.h"
#include "engine/render/Renderer.h"

namespace testart {

inline std::shared_ptr<eng::PixelImage> solid(int w, int h, eng::Color c) {
    auto img = std::make_shared<eng::PixelImage>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img->setPixel(x, y, c);
    return img;
}

// The far edges are exclusive: x0 = 10 with w = 8 paints columns 10 to 17.
inline void fill(eng::PixelImage& img, int x0, int y0, int w, int h, eng::Color c) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            img.setPixel(x, y, c);
}

// A font whose glyphs are white blocks: 'A', 'B', 'V' are 8 x 10 pixels advancing 10, 'i' is
// 2 x 10 advancing 4, space advances 5; size 10, line height 12; the pair "AV" kerns by -3.
inline std::shared_ptr<eng::BitmapFont> blockFont() {
    auto img = std::make_shared<eng::PixelImage>(64, 16);
    // The blocks start at x 0, 10, 20 and 30; these and their sizes have to agree with the char
    // elements below.
    fill(*img, 0, 0, 8, 10, {255, 255, 255, 255});
    fill(*img, 10, 0, 8, 10, {255, 255, 255, 255});
    fill(*img, 20, 0, 8, 10, {255, 255, 255, 255});
    fill(*img, 30, 0, 2, 10, {255, 255, 255, 255});
    // Ids are code points: 65 is A, 66 B, 86 V, 105 i and 32 the space, whose region is empty but
    // which still counts as a glyph.
    const char* xml = R"(<?xml version="1.0"?>
<font>
  <info face="Block" size="10"/>
  <common lineHeight="12" base="10" scaleW="64" scaleH="16" pages="1"/>
  <pages><page id="0" file="block.png"/></pages>
  <chars count="5">
    <char id="65" x="0" y="0" width="8" height="10" xoffset="1" yoffset="1" xadvance="10" page="0" chnl="15"/>
    <char id="66" x="10" y="0" width="8" height="10" xoffset="1" yoffset="1" xadvance="10" page="0" chnl="15"/>
    <char id="86" x="20" y="0" width="8" height="10" xoffset="1" yoffset="1" xadvance="10" page="0" chnl="15"/>
    <char id="105" x="30" y="0" width="2" height="10" xoffset="1" yoffset="1" xadvance="4" page="0" chnl="15"/>
    <char id="32" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="5" page="0" chnl="15"/>
  </chars>
  <kernings count="1"><kerning first="65" second="86" amount="-3"/></kernings>
</font>)";
    return eng::BitmapFont::create(std::shared_ptr<const eng::PixelImage>(img), xml);
}

}  // namespace testart
