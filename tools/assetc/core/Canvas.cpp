/*
 * Provides the cairo surface that pictures are drawn on and turns the result into a PixelImage.
 * The constructor fixes the pixel size and the logical scale, callers draw through the context,
 * and toImage then copies the pixels out.
 */
#include "core/Canvas.h"

#include <cmath>

namespace assetc {

int pixelsFor(double units, double scale) {
    int px = int(std::lround(units * scale));
    return px < 1 ? 1 : px;
}

// Five units at scale 0.5 round from 2.5 up to 3 pixels, so the context scales by 0.6 and not 0.5.
// Both unit sizes must be non-zero, as they are divisors here.
Canvas::Canvas(double widthUnits, double heightUnits, double scale)
    : _widthPx(pixelsFor(widthUnits, scale)),
      _heightPx(pixelsFor(heightUnits, scale)),
      _scale(scale),
      _surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, _widthPx, _heightPx)),
      _cr(cairo_create(_surface)) {
    // Scale per axis so that the whole logical box maps onto the rounded pixel size.
    cairo_scale(_cr, _widthPx / widthUnits, _heightPx / heightUnits);
    cairo_set_line_join(_cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(_cr, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    cairo_destroy(_cr);
    cairo_surface_destroy(_surface);
}

eng::PixelImage Canvas::toImage() const {
    // Cairo must finish pending drawing before the pixels are read directly.
    cairo_surface_flush(_surface);
    eng::PixelImage img(_widthPx, _heightPx);
    const unsigned char* src = cairo_image_surface_get_data(_surface);
    int stride = cairo_image_surface_get_stride(_surface);
    uint8_t* dst = img.data();
    for (int y = 0; y < _heightPx; ++y) {
        // Rows are stepped by stride, in bytes, because cairo may pad them.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(src + size_t(y) * stride);
        for (int x = 0; x < _widthPx; ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            uint8_t* o = dst + (size_t(y) * _widthPx + x) * 4;
            // Fully clear pixels would divide by zero below.
            if (a == 0) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            // Cairo stores premultiplied colour; undo it with rounding.
            auto un = [a](uint32_t c) {
                // A stored 64 at alpha 128 gives (16320 + 64) / 128 = 128.
                return uint8_t(std::min<uint32_t>(255, (c * 255 + a / 2) / a));
            };
            o[0] = un((p >> 16) & 0xFF);
            o[1] = un((p >> 8) & 0xFF);
            o[2] = un(p & 0xFF);
            o[3] = uint8_t(a);
        }
    }
    return img;
}

}  // namespace assetc
