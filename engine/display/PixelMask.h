#pragma once

#include <cstdint>
#include <vector>

#include "engine/display/Texture.h"
#include "engine/geom/Geom.h"
#include "engine/render/Renderer.h"

namespace eng {

// The alpha channel of a picture, one byte a pixel: all that contact needs of a frame picture,
// a quarter of its RGBA, so the colours can go once the renderer has its own copy.
class AlphaPlane {
  public:
    AlphaPlane() = default;
    // The alpha of the w x h pixels at (x, y) of `image` (which must lie inside it).
    AlphaPlane(const PixelImage& image, int x, int y, int w, int h);
    explicit AlphaPlane(const PixelImage& image);

    int width() const { return _w; }
    int height() const { return _h; }
    bool hasPixels() const { return !_alpha.empty(); }
    const uint8_t* data() const { return _alpha.data(); }
    uint8_t alphaAt(int x, int y) const { return _alpha[size_t(y) * _w + x]; }

  private:
    int _w = 0, _h = 0;
    std::vector<uint8_t> _alpha;
};

// The alpha of a picture at its logical size (one mask pixel per logical unit), for contact
// tests between objects. Built once per picture; each mask pixel is the mean alpha of the
// picture pixels it covers.
class PixelMask {
  public:
    PixelMask() = default;
    // `regionPx` of `image` (clamped to the picture) scaled to width x height mask pixels
    // (rounded to whole pixels, at least 1 for a non-empty region).
    PixelMask(const PixelImage& image, const Rect& regionPx, float width, float height);
    static PixelMask fromImage(const PixelImage& image, float width, float height);
    // The same mask from the picture's alpha alone (identical mask pixels).
    PixelMask(const AlphaPlane& alpha, float width, float height);
    // The texture's region at the given logical size (frame offsets are not applied).
    static PixelMask fromTexture(const Texture& texture, float width, float height);

    int width() const { return _w; }
    int height() const { return _h; }
    bool empty() const { return _w <= 0 || _h <= 0; }
    uint8_t alphaAt(int x, int y) const { return _alpha[size_t(y) * _w + x]; }
    const uint8_t* row(int y) const { return _alpha.data() + size_t(y) * _w; }

  private:
    // Scales `regionPx` of a w x h picture whose pixel (x, y) has its alpha at
    // alpha[(y * w + x) * step].
    void build(const uint8_t* alpha, size_t step, int w, int h, const Rect& regionPx, float width,
               float height);

    int _w = 0, _h = 0;
    std::vector<uint8_t> _alpha;
};

// True when the masks, with their top-left corners at posA and posB (same space, positions
// rounded to whole units), overlap with positive area and share a pixel where both alphas are
// at least `threshold`.
bool masksTouch(const PixelMask& a, Point posA, const PixelMask& b, Point posB, uint8_t threshold);

}  // namespace eng
