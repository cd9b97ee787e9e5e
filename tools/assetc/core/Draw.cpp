/*
 * Holds the drawing helpers that work on a cairo context: colours, paths, gradient sources and
 * outlined text. Path helpers only append to the current path and gradient helpers only set the
 * source, so a caller combines one of each and then fills or strokes. fillStroke and outlinedText
 * paint by themselves and use up the path.
 */
#include "core/Draw.h"

#include <algorithm>
#include <cmath>

namespace assetc {

namespace {
// Shift 16 picks red, 8 green and 0 blue; bits above the low 24 are ignored.
double ch(uint32_t c, int shift) {
    return ((c >> shift) & 0xFF) / 255.0;
}
void addStop(cairo_pattern_t* p, double at, uint32_t c, double a = 1) {
    cairo_pattern_add_color_stop_rgba(p, at, ch(c, 16), ch(c, 8), ch(c, 0), a);
}
}  // namespace

void rgb(cairo_t* cr, uint32_t hex, double alpha) {
    cairo_set_source_rgba(cr, ch(hex, 16), ch(hex, 8), ch(hex, 0), alpha);
}

// Blends each channel separately and rounds it: black and white at 0.5 give 127.5, stored as 128,
// so 0x808080. Clamping t keeps every channel within its own eight bits.
uint32_t mix(uint32_t a, uint32_t b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        double v = ch(a, shift) * (1 - t) + ch(b, shift) * t;
        out |= uint32_t(std::lround(v * 255)) << shift;
    }
    return out;
}

uint32_t lighten(uint32_t c, double t) {
    return mix(c, 0xFFFFFF, t);
}

uint32_t darken(uint32_t c, double t) {
    return mix(c, 0x000000, t);
}

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits the radius so that opposite corners cannot overlap: a 10x4 box with r = 5 gets r = 2.
    r = std::min({r, w / 2, h / 2});
    // Without a new sub-path, cairo would draw a line from the previous point to the first arc.
    // The straight edges come from cairo joining one arc to the next.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, PI / 2, PI);
    cairo_arc(cr, x + r, y + r, r, PI, 1.5 * PI);
    cairo_close_path(cr);
}

void polygon(cairo_t* cr, const std::vector<Pt>& pts) {
    if (pts.empty())
        return;
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i)
        cairo_line_to(cr, pts[i].x, pts[i].y);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation) {
    for (int i = 0; i < points * 2; ++i) {
        // Tips and notches alternate, PI / points apart: five points give ten vertices at 36
        // degree steps. Subtracting PI / 2 makes the first tip point up when rotation is 0.
        double a = rotation - PI / 2 + i * PI / points;
        double r = i % 2 ? inner : outer;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void vgradient(cairo_t* cr, double y0, double y1, uint32_t top, uint32_t bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    addStop(p, 0, top);
    addStop(p, 1, bottom);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so only ours is dropped here.
    cairo_pattern_destroy(p);
}

void vgradient3(cairo_t* cr, double y0, double y1, uint32_t top, uint32_t mid, uint32_t bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    addStop(p, 0, top);
    addStop(p, 0.5, mid);
    addStop(p, 1, bottom);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void radial(cairo_t* cr, double cx, double cy, double r, uint32_t inner, uint32_t outer,
            double innerAlpha, double outerAlpha) {
    // Both circles share a centre and the inner one has no radius, so the blend starts at the
    // middle. Beyond r cairo carries on with the outer colour and alpha.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    addStop(p, 0, inner, innerAlpha);
    addStop(p, 1, outer, outerAlpha);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void fillStroke(cairo_t* cr, uint32_t fill, uint32_t line, double width) {
    rgb(cr, fill);
    // Keeps the path for the stroke, which is painted second so that its inner half covers the
    // edge of the fill.
    cairo_fill_preserve(cr);
    rgb(cr, line);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void outlinedText(cairo_t* cr, const FontFace& font, const std::string& text, double cx,
                  double baseline, double size, uint32_t fill, uint32_t outline,
                  double outlineWidth) {
    std::u32string t = utf8ToUtf32(text);
    double w = font.measure(t, size);
    // Drops any leftover path, which would otherwise be stroked and filled with the text.
    cairo_new_path(cr);
    font.textPath(cr, t, cx - w / 2, baseline, size);
    if (outlineWidth > 0) {
        rgb(cr, outline);
        // The stroke is centred on the glyph edge and the fill then hides its inner half, so a
        // width of 3 is drawn as 6 to leave 3 showing.
        cairo_set_line_width(cr, outlineWidth * 2);
        cairo_stroke_preserve(cr);
    }
    rgb(cr, fill);
    cairo_fill(cr);
}

}  // namespace assetc
