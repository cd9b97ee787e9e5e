/*
 * Loads a font through stb_truetype and turns its metrics and glyph outlines into cairo units and
 * paths. load yields a read-only face whose file bytes stay with it. Metric methods multiply raw
 * font units by scale(size), and textPath advances by the same sums as measure, so text can be
 * centred before it is drawn. The UTF-8 helpers convert between strings and the code points these
 * methods take.
 */
#include "core/FontFace.h"

#include <stdexcept>

#include "core/Png.h"

namespace assetc {

std::shared_ptr<const FontFace> FontFace::load(const std::string& path,
                                               const std::string& package) {
    std::shared_ptr<FontFace> f(new FontFace());
    f->_path = path;
    // The bytes must stay in place for as long as the face lives, because stbtt_fontinfo points
    // into this buffer and does not copy it.
    f->_data = readFile(path);
    if (f->_data.empty())
        throw std::runtime_error("font file " + path + " is missing: install the Debian package " +
                                 package + " (scripts/setup does)");
    // Index 0 selects the first font when the file is a collection.
    int offset = stbtt_GetFontOffsetForIndex(f->_data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&f->_info, f->_data.data(), offset))
        throw std::runtime_error("font file " + path + " cannot be read");
    return f;
}

std::string FontFace::familyName() const {
    int len = 0;
    // Windows platform, Unicode BMP, English (US), name id 1: the family, in UTF-16 big endian.
    const char* name = stbtt_GetFontNameString(&_info, &len, 3, 1, 0x409, 1);
    std::string out;
    for (int i = 0; name && i + 1 < len; i += 2) {
        // Going through uint8_t stops bytes of 0x80 and above from being sign-extended. The bytes
        // 00 E9 give U+00E9, which is appended as C3 A9.
        unsigned c = (unsigned(uint8_t(name[i])) << 8) | uint8_t(name[i + 1]);
        out += utf32ToUtf8(c);
    }
    return out;
}

// Gives the factor from font units to the caller's units, which is size / (ascent - descent). With
// an ascent of 800 and a descent of -200, size 20 gives 0.02, so ascent(20) is 16 and descent(20)
// is -4.
double FontFace::scale(double size) const {
    return stbtt_ScaleForPixelHeight(&_info, 1000.0f) * size / 1000.0;
}

bool FontFace::hasGlyph(char32_t cp) const {
    // Glyph index 0 is the font's missing-glyph entry.
    return stbtt_FindGlyphIndex(&_info, int(cp)) != 0;
}

double FontFace::ascent(double size) const {
    int a, d, g;
    stbtt_GetFontVMetrics(&_info, &a, &d, &g);
    return a * scale(size);
}

double FontFace::descent(double size) const {
    int a, d, g;
    stbtt_GetFontVMetrics(&_info, &a, &d, &g);
    return d * scale(size);
}

double FontFace::lineGap(double size) const {
    int a, d, g;
    stbtt_GetFontVMetrics(&_info, &a, &d, &g);
    return g * scale(size);
}

double FontFace::advance(char32_t cp, double size) const {
    int adv, lsb;
    stbtt_GetCodepointHMetrics(&_info, int(cp), &adv, &lsb);
    return adv * scale(size);
}

double FontFace::kerning(char32_t a, char32_t b, double size) const {
    return stbtt_GetCodepointKernAdvance(&_info, int(a), int(b)) * scale(size);
}

// Adds kerning only between neighbours, so the last character contributes just its advance and
// empty text measures 0. Keep this in step with textPath, or outlinedText will no longer be
// centred.
double FontFace::measure(const std::u32string& text, double size) const {
    double w = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        w += advance(text[i], size);
        if (i + 1 < text.size())
            w += kerning(text[i], text[i + 1], size);
    }
    return w;
}

bool FontFace::glyphBox(char32_t cp, double size, double& x0, double& y0, double& x1,
                        double& y1) const {
    int a, b, c, d;
    // On false the four outputs are left untouched, so callers must check the result before using
    // them.
    if (!stbtt_GetCodepointBox(&_info, int(cp), &a, &b, &c, &d))
        return false;
    double s = scale(size);
    x0 = a * s;
    y0 = b * s;
    x1 = c * s;
    y1 = d * s;
    return true;
}

// Walks the glyph's contours, converting each vertex as it goes. A glyph without an outline, such
// as a space, adds nothing to the path.
void FontFace::glyphPath(cairo_t* cr, char32_t cp, double x, double baseline, double size) const {
    stbtt_vertex* v = nullptr;
    int n = stbtt_GetCodepointShape(&_info, int(cp), &v);
    double s = scale(size);
    double cx = 0, cy = 0;
    auto px = [&](double fx) { return x + fx * s; };
    // Font y grows upwards and cairo y downwards, hence the minus: fy = 500 at s = 0.02 with
    // baseline 100 lands at 90.
    auto py = [&](double fy) { return baseline - fy * s; };
    bool open = false;
    for (int i = 0; i < n; ++i) {
        const stbtt_vertex& p = v[i];
        double X = px(p.x), Y = py(p.y);
        switch (p.type) {
            case STBTT_vmove:
                // Each move starts a new contour, so the one before it is closed first; a stroke
                // then gets a proper join there. The last contour is closed after the loop.
                if (open)
                    cairo_close_path(cr);
                cairo_move_to(cr, X, Y);
                open = true;
                break;
            case STBTT_vline:
                cairo_line_to(cr, X, Y);
                break;
            case STBTT_vcurve: {
                // Quadratic to cubic: controls two thirds of the way to the quadratic control.
                double qx = px(p.cx), qy = py(p.cy);
                // On one axis, a start of 0, a control of 3 and an end of 6 give cubic controls at
                // 2 and 4.
                cairo_curve_to(cr, cx + 2.0 / 3 * (qx - cx), cy + 2.0 / 3 * (qy - cy),
                               X + 2.0 / 3 * (qx - X), Y + 2.0 / 3 * (qy - Y), X, Y);
                break;
            }
            case STBTT_vcubic:
                cairo_curve_to(cr, px(p.cx), py(p.cy), px(p.cx1), py(p.cy1), X, Y);
                break;
        }
        // The next quadratic curve needs this end point, already in cairo units, as its start.
        cx = X;
        cy = Y;
    }
    if (open)
        cairo_close_path(cr);
    // stb_truetype allocated the vertex array, so it has to be released here.
    stbtt_FreeShape(&_info, v);
}

double FontFace::textPath(cairo_t* cr, const std::u32string& text, double x, double baseline,
                          double size) const {
    double start = x;
    for (size_t i = 0; i < text.size(); ++i) {
        glyphPath(cr, text[i], x, baseline, size);
        x += advance(text[i], size);
        if (i + 1 < text.size())
            x += kerning(text[i], text[i + 1], size);
    }
    return x - start;
}

std::u32string utf8ToUtf32(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start
        // one.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // A stray continuation byte or a sequence cut off by the end of the string is skipped one
        // byte at a time, with nothing put in its place.
        if (len == 0 || i + len > s.size()) {
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        // Each following byte adds six bits: E2 82 AC builds 0x2, 0x82 and then 0x20AC.
        for (int k = 1; k < len; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += size_t(len);
    }
    return out;
}

// Picks the shortest form by range, one to four bytes, with six bits in each byte after the first.
// U+20AC falls in the three-byte range and gives E2 82 AC.
std::string utf32ToUtf8(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
    return out;
}

}  // namespace assetc
