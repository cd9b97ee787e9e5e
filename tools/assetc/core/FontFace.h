#pragma once

#include <cairo.h>
#include <stb/stb_truetype.h>
#include <memory>
#include <string>
#include <vector>

namespace assetc {

// A TrueType/OpenType font read with stb_truetype, whose outlines become cairo paths: titles,
// button glyphs and the baked bitmap fonts are all drawn from the same vector outlines.
// Sizes are pixel heights (ascent to descent), in whatever units the cairo context uses.
class FontFace {
  public:
    // Throws std::runtime_error naming the file and its Debian package when it cannot be read.
    static std::shared_ptr<const FontFace> load(const std::string& path,
                                                const std::string& package);

    const std::string& path() const { return _path; }
    std::string familyName() const;
    bool hasGlyph(char32_t cp) const;
    double ascent(double size) const;
    double descent(double size) const;  // negative: below the baseline
    double lineGap(double size) const;
    double advance(char32_t cp, double size) const;
    double kerning(char32_t a, char32_t b, double size) const;
    double measure(const std::u32string& text, double size) const;

    // The ink box of a glyph (y upwards from the baseline); false for glyphs without ink.
    bool glyphBox(char32_t cp, double size, double& x0, double& y0, double& x1, double& y1) const;
    // Appends the outline of one glyph with its origin at (x, baseline).
    void glyphPath(cairo_t* cr, char32_t cp, double x, double baseline, double size) const;
    // Appends a whole line with kerning; returns its advance width.
    double textPath(cairo_t* cr, const std::u32string& text, double x, double baseline,
                    double size) const;

  private:
    FontFace() = default;
    double scale(double size) const;

    std::string _path;
    std::vector<unsigned char> _data;
    stbtt_fontinfo _info{};
};

std::u32string utf8ToUtf32(const std::string& s);
std::string utf32ToUtf8(char32_t cp);

}  // namespace assetc
