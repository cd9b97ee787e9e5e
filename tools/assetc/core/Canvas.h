#pragma once

#include <cairo.h>

#include "engine/render/Renderer.h"

namespace assetc {

// A transparent cairo surface for one picture of w x h logical units at a texture scale. The
// context is pre-scaled, so drawing code works in logical units and the same code gives crisp
// pixels in every resolution set.
class Canvas {
  public:
    Canvas(double widthUnits, double heightUnits, double scale);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return _cr; }
    int widthPx() const { return _widthPx; }
    int heightPx() const { return _heightPx; }
    double scale() const { return _scale; }

    // Straight-alpha RGBA copy of the surface.
    eng::PixelImage toImage() const;

  private:
    int _widthPx, _heightPx;
    double _scale;
    cairo_surface_t* _surface;
    cairo_t* _cr;
};

// Pixels for a logical length: rounded, never below one pixel.
int pixelsFor(double units, double scale);

}  // namespace assetc
