/*
 * Turns the outlines of a font into a page of glyph pictures and a BMFont XML text that describes
 * it. For each character bakeFont draws on oversized canvases, crops to the visible pixels and
 * notes offsets and advance; packAtlas then places the crops, and only after that can the XML be
 * written, since it needs their positions. Glyph pictures and their places are matched by the text
 * key from glyphKey. The two character sets are ready-made lists to pass in.
 */
#include "fonts/FontBaker.h"

#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <map>

#include "core/Atlas.h"
#include "core/Canvas.h"
#include "core/Draw.h"

namespace assetc {

// The code points are added in ascending order, which bakeFont carries through to its result.
std::vector<char32_t> gameCharacterSet() {
    std::vector<char32_t> cs;
    for (char32_t c = 32; c < 127; ++c)
        cs.push_back(c);
    for (char32_t c = 0xA0; c <= 0x17F; ++c)
        cs.push_back(c);
    for (char32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC,
                       0x2212, 0x2215, 0x2248, 0x2260, 0x2264, 0x2265})
        cs.push_back(c);
    return cs;
}

// A subset of gameCharacterSet, also ascending.
std::vector<char32_t> valueCharacterSet() {
    std::vector<char32_t> cs;
    for (char32_t c = 32; c < 127; ++c)
        cs.push_back(c);
    for (char32_t c : {0xA0, 0xB0, 0xBC, 0xBD, 0xBE, 0xD7, 0xF7, 0x2013, 0x2212, 0x2215, 0x2248,
                       0x2260, 0x2264, 0x2265})
        cs.push_back(c);
    return cs;
}

namespace {
// Six padded upper-case hex digits make text order equal code point order. The lower-case "f"
// added for a fill cannot be mistaken for a digit, and sorts right after its rim: U+000041,
// U+000041f, U+000042.
std::string glyphKey(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%06X", unsigned(c));
    return buf;
}
std::string attrEscape(const std::string& s) {
    std::string out;
    for (char c : s)
        out += c == '"'   ? std::string("&quot;")
               : c == '&' ? std::string("&amp;")
                          : std::string(1, c);
    return out;
}
}  // namespace

// Characters are written in the order given, so the list should be ascending and free of repeats.
// All metrics are whole pixels, rounded from sizes already multiplied by scale.
BakedFont bakeFont(const FontFace& font, const FontBakeSpec& spec, double scale,
                   const std::vector<char32_t>& characters) {
    const double px = spec.sizeUnits * scale;
    const double outline = spec.outlineUnits * scale;
    // Space for the rim on each side plus a pixel for soft edges: an outline of 2.4 gives 3 + 1 =
    // 4.
    const int pad = int(std::ceil(outline)) + 1;
    const double sx = spec.condense;
    auto isMark = [](char32_t c) { return c == '.' || c == ':' || c == ','; };
    // Taken from the main font for fallback glyphs too, so that both stand on one baseline.
    const int base = int(std::lround(font.ascent(px)));
    struct Metrics {
        int xoffset, yoffset, xadvance;
    };
    std::map<char32_t, Metrics> metrics;
    std::vector<Frame> glyphs;
    BakedFont out;
    for (char32_t c : characters) {
        const FontFace* src = &font;
        // Space and no-break space pass even when the font has no glyph for them, and never go to
        // the fallback.
        if (!font.hasGlyph(c) && c != 32 && c != 0xA0) {
            if (!spec.fallback || !spec.fallback->hasGlyph(c))
                continue;
            src = spec.fallback;
        }
        out.characters.push_back(c);
        // Draw the glyph on a surface just larger than its ink box, then crop to the ink.
        double bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
        if (!src->glyphBox(c, px, bx0, by0, bx1, by1)) {
            // Without ink there is no picture, only an advance; the XML then gives the character a
            // 0 by 0 rectangle.
            metrics[c] = {0, 0, int(std::lround(src->advance(c, px) * sx))};
            continue;
        }
        bx0 *= sx;
        bx1 *= sx;
        const double bolder = (spec.bolder + (isMark(c) ? spec.marksBolder : 0)) * scale;
        // Tracking is shared out on both sides, so the glyph stays centred in its advance.
        const double room = (isMark(c) ? spec.marksRoom * scale : 0) + spec.tracking * scale / 2;
        bx0 -= bolder;
        bx1 += bolder;
        by0 -= bolder;
        by1 += bolder;
        int bw = int(std::ceil(bx1 - bx0)) + 2 * pad + 4,
            bh = int(std::ceil(by1 - by0)) + 2 * pad + 4;
        // An outlined glyph has two layers of the same box: its rim, and its fill drawn over
        // it. Text draws every rim of a line before any fill, so that a rim reaching over the
        // previous glyph never covers that glyph's fill.
        Canvas rimCanvas(bw, bh, 1), fillCanvas(bw, bh, 1);
        // The origin is a whole pixel, so the offsets below are exact and the glyph keeps its
        // fraction: with pad 4 and bx0 0.7 the origin is 5 and the ink starts at 5.7.
        const double ox = std::floor(pad + 2 - bx0), baseline = std::floor(pad + 2 + by1);
        auto glyphPath = [&](cairo_t* cr) {
            cairo_new_path(cr);
            // The path is squeezed; the rim is stroked afterwards with the plain matrix, so it
            // keeps its width on every side.
            cairo_save(cr);
            cairo_translate(cr, ox, baseline);
            cairo_scale(cr, sx, 1);
            src->glyphPath(cr, c, 0, 0, px);
            // Restoring brings back the matrix but leaves the path, which cairo holds apart from
            // the saved state.
            cairo_restore(cr);
        };
        if (outline > 0) {
            cairo_t* cr = rimCanvas.cr();
            glyphPath(cr);
            rgb(cr, spec.outlineColour, spec.outlineAlpha);
            cairo_set_line_width(cr, (outline + bolder) * 2);
            cairo_stroke(cr);
        }
        {
            cairo_t* cr = fillCanvas.cr();
            glyphPath(cr);
            rgb(cr, 0xFFFFFF);
            if (bolder > 0) {
                cairo_set_line_width(cr, bolder * 2);
                // The path must survive this stroke, because the fill below uses it again.
                cairo_stroke_preserve(cr);
            }
            cairo_fill(cr);
        }
        const eng::PixelImage rim = rimCanvas.toImage(), fill = fillCanvas.toImage();
        // Starts as an inside-out box, so x1 stays -1 if no pixel is visible. The box covers rim
        // and fill together, which lets one pair of offsets serve both layers; with no outline the
        // rim canvas is blank and adds nothing.
        int x0 = bw, y0 = bh, x1 = -1, y1 = -1;
        for (int y = 0; y < bh; ++y)
            for (int x = 0; x < bw; ++x)
                if (rim.alphaAt(x, y) || fill.alphaAt(x, y)) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        // Bolder strokes do not widen the advance; only room does.
        Metrics m{0, 0, int(std::lround(src->advance(c, px) * sx + 2 * room))};
        if (x1 >= 0) {
            auto crop = [&](const eng::PixelImage& full) {
                eng::PixelImage part(x1 - x0 + 1, y1 - y0 + 1);
                for (int y = y0; y <= y1; ++y)
                    for (int x = x0; x <= x1; ++x)
                        part.setPixel(x - x0, y - y0, full.pixel(x, y));
                return part;
            };
            // Distance from the pen to the left edge of the crop, moved right by the room: origin
            // 8, x0 5 and room 1 give -2.
            m.xoffset = int(x0 - std::lround(ox) + std::lround(room));
            // Counted down from the top of the line: base 30, baseline 25 and y0 3 give 8.
            m.yoffset = int(base + (y0 - std::lround(baseline)));
            if (outline > 0) {
                glyphs.push_back({glyphKey(c), crop(rim)});
                glyphs.push_back({glyphKey(c) + "f", crop(fill)});
            } else {
                // A plain glyph stores its fill under the key an outlined one uses for its rim, so
                // the char's rectangle is found the same way for both.
                glyphs.push_back({glyphKey(c), crop(fill)});
            }
        }
        metrics[c] = m;
    }
    PackedAtlas page = packAtlas(std::move(glyphs));
    // These pointers look into page.frames, which must stay unchanged until the XML is done.
    std::map<std::string, const PlacedFrame*> placed;
    for (const auto& f : page.frames)
        placed[f.name] = &f;

    // Descent is negative, so subtracting it adds: 30 - (-8) + 2 = 40.
    int lineHeight = int(std::lround(font.ascent(px) - font.descent(px) + font.lineGap(px)));
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<font>\n";
    xml += "  <info face=\"" + attrEscape(spec.face) + "\" size=\"" +
           std::to_string(int(std::lround(px))) +
           "\" bold=\"0\" italic=\"0\" charset=\"\" unicode=\"1\" stretchH=\"100\" smooth=\"1\" "
           "aa=\"1\" "
           "padding=\"0,0,0,0\" spacing=\"" +
           std::to_string(ATLAS_PADDING) + "," + std::to_string(ATLAS_PADDING) + "\" outline=\"" +
           std::to_string(int(std::lround(outline))) + "\"/>\n";
    // The page height is trimmed by packAtlas, so scaleH need not be a power of two.
    xml += "  <common lineHeight=\"" + std::to_string(lineHeight) + "\" base=\"" +
           std::to_string(base) + "\" scaleW=\"" + std::to_string(page.image.width()) +
           "\" scaleH=\"" + std::to_string(page.image.height()) + "\" pages=\"1\" packed=\"0\"/>\n";
    xml +=
        "  <pages>\n    <page id=\"0\" file=\"" + attrEscape(spec.imageFile) + "\"/>\n  </pages>\n";
    xml += "  <chars count=\"" + std::to_string(out.characters.size()) + "\">\n";
    for (char32_t c : out.characters) {
        const Metrics& m = metrics[c];
        auto it = placed.find(glyphKey(c));
        int x = 0, y = 0, w = 0, h = 0;
        if (it != placed.end()) {
            x = it->second->x;
            y = it->second->y;
            w = it->second->width;
            h = it->second->height;
        }
        std::string fillAt;
        // Present only for an outlined glyph with ink; otherwise fillx and filly are left out.
        if (auto f = placed.find(glyphKey(c) + "f"); f != placed.end())
            fillAt = "\" fillx=\"" + std::to_string(f->second->x) + "\" filly=\"" +
                     std::to_string(f->second->y);
        xml += "    <char id=\"" + std::to_string(unsigned(c)) + "\" x=\"" + std::to_string(x) +
               "\" y=\"" + std::to_string(y) + "\" width=\"" + std::to_string(w) + "\" height=\"" +
               std::to_string(h) + "\" xoffset=\"" + std::to_string(m.xoffset) + "\" yoffset=\"" +
               std::to_string(m.yoffset) + "\" xadvance=\"" + std::to_string(m.xadvance) + fillAt +
               "\" page=\"0\" chnl=\"15\"/>\n";
    }
    xml += "  </chars>\n";
    // Collected apart from the XML because the count stands in the tag before the pairs.
    std::string kern;
    int pairs = 0;
    for (char32_t a = 33; a < 127; ++a)
        for (char32_t b = 33; b < 127; ++b) {
            // Kerning is squeezed like the advances, then rounded: -1.2 at 0.8 becomes -1, while
            // -0.4 at 1 becomes 0 and is dropped. Only the main font is asked.
            int amount = int(std::lround(font.kerning(a, b, px) * sx));
            if (amount == 0)
                continue;
            kern += "    <kerning first=\"" + std::to_string(unsigned(a)) + "\" second=\"" +
                    std::to_string(unsigned(b)) + "\" amount=\"" + std::to_string(amount) +
                    "\"/>\n";
            ++pairs;
        }
    xml += "  <kernings count=\"" + std::to_string(pairs) + "\">\n" + kern +
           "  </kernings>\n</font>\n";
    out.xml = std::move(xml);
    out.image = std::move(page.image);
    return out;
}

}  // namespace assetc
