#pragma once

#include <string>

#include "engine/geom/Geom.h"
#include "engine/render/Renderer.h"

namespace eng {
class Stage;
class TextField;
}  // namespace eng

namespace e2e {

// Reads a text off rendered frames, as an eye would: the frame with the text, the same frame
// with the text in another colour, and the frame without it. The text's ink is every pixel
// more than half covered by the glyphs' fill (it changes with the text's colour, while a rim
// or shadow does not); its marks are the ink's connected pieces (a digit, a letter, a dot).
//
// - digitPx: the median height of the tall marks (those at least 80 % of the tallest), in
//   window pixels: a digit's or capital's height.
// - smallMarks: marks lower than half of that (colons' dots, decimal points, commas).
// - contrast: the contrast ratio (sRGB relative luminance, (L1 + 0.05) / (L2 + 0.05)) between
//   the ink and the median of the pixels within 3 px of it that the fill does not reach: the
//   outline or halo where the text has one, else what lies under it.
// - underContrast: the ink against what lies under the text in the frame without it.
struct Ink {
    float digitPx = 0;
    int marks = 0;
    int smallMarks = 0;
    double contrast = 0;
    double underContrast = 0;
    int inkPixels = 0;
    std::string describe() const;
};

class InkMeter {
  public:
    static double luminance(eng::Color c);
    static double contrast(double l1, double l2);
    // The window-pixel rectangle of a field's laid-out glyphs.
    static eng::Rect glyphRect(const eng::Stage& stage, const eng::TextField& field);
    // The colour to draw a text of that colour in for the second frame.
    static eng::Color otherColour(eng::Color colour);
    // Measures the text inside `windowRect` (grown by a few pixels).
    static Ink measure(const eng::PixelImage& with, const eng::PixelImage& recoloured,
                       const eng::PixelImage& without, const eng::Rect& windowRect);
};

}  // namespace e2e
