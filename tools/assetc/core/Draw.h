#pragma once

#include <cairo.h>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/FontFace.h"

namespace assetc {

struct Pt {
    double x, y;
};

// Colours are 0xRRGGBB.
void rgb(cairo_t* cr, uint32_t hex, double alpha = 1);
uint32_t mix(uint32_t a, uint32_t b, double t);
uint32_t lighten(uint32_t c, double t);
uint32_t darken(uint32_t c, double t);

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void polygon(cairo_t* cr, const std::vector<Pt>& pts);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation = 0);

// Sets a vertical (y0 to y1) two- or three-stop gradient as the source.
void vgradient(cairo_t* cr, double y0, double y1, uint32_t top, uint32_t bottom);
void vgradient3(cairo_t* cr, double y0, double y1, uint32_t top, uint32_t mid, uint32_t bottom);
void radial(cairo_t* cr, double cx, double cy, double r, uint32_t inner, uint32_t outer,
            double innerAlpha = 1, double outerAlpha = 1);

// Fills the current path and strokes it with an outline, keeping the path for neither.
void fillStroke(cairo_t* cr, uint32_t fill, uint32_t line, double width);

// One line of text centred on cx, with a dark outline under a solid fill.
void outlinedText(cairo_t* cr, const FontFace& font, const std::string& text, double cx,
                  double baseline, double size, uint32_t fill, uint32_t outline,
                  double outlineWidth);

// Small deterministic generator for scattered details (shards, pebbles, sparkles).
class Rng {
  public:
    explicit Rng(uint32_t seed) : _s(seed ? seed : 1) {}
    double next() {
        _s ^= _s << 13;
        _s ^= _s >> 17;
        _s ^= _s << 5;
        return (_s & 0xFFFFFF) / double(0x1000000);
    }
    double range(double a, double b) { return a + (b - a) * next(); }

  private:
    uint32_t _s;
};

constexpr double PI = 3.14159265358979323846;

}  // namespace assetc
