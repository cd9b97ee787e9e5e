#pragma once

#include <string>
#include <vector>

#include "core/FontFace.h"
#include "engine/render/Renderer.h"

namespace assetc {

struct FontBakeSpec {
    std::string face;         // written into <info face>
    std::string imageFile;    // the page's file name, e.g. "immortal_hd.png"
    double sizeUnits = 20;    // glyph height in logical units; pixels = units x scale
    double outlineUnits = 0;  // dark rim around white glyphs (0: none)
    uint32_t outlineColour = 0x1a0e06;
    double outlineAlpha = 0.85;
    // Horizontal squeeze of every glyph, advance and kerning (1: the face's own widths), so
    // long numbers fit narrow places at a readable height.
    double condense = 1;
    // Points, colons and commas made this much bolder (units), and given this much more room
    // on each side, so a small mark stays a mark
    // inside a heavy rim (0: as the face has them).
    double marksBolder = 0;
    // Every glyph made this much bolder (units): strokes that survive being drawn small.
    double bolder = 0;
    double marksRoom = 0;
    // Room added between every two glyphs (units), so that the fills of an outlined face keep a
    // line of rim between them.
    double tracking = 0;
    // Glyphs the font lacks come from here (same pixel size), so typed names never lose letters.
    const FontFace* fallback = nullptr;
};

struct BakedFont {
    eng::PixelImage image;
    std::string xml;                   // AngelCode BMFont descriptor, XML form
    std::vector<char32_t> characters;  // the code points present, ascending
};

// Every character the game may show: ASCII, Latin-1 and Latin Extended-A letters (typed names),
// and the maths and punctuation signs of the questions.
std::vector<char32_t> gameCharacterSet();
// What a crystal's value may hold: ASCII and the maths signs (a narrow face for long numbers
// needs no letters of typed names).
std::vector<char32_t> valueCharacterSet();

// Bakes white glyphs (optionally with a dark outline, which the engine's tint leaves dark) at
// sizeUnits x scale pixels, packed into one page, with kerning pairs of the printable ASCII range.
// An outlined glyph is two pictures of the same box: the char's rectangle holds its rim, and
// fillx/filly place its fill, drawn over the rims. Characters neither the font nor its fallback
// has are left out.
BakedFont bakeFont(const FontFace& font, const FontBakeSpec& spec, double scale,
                   const std::vector<char32_t>& characters);

}  // namespace assetc
