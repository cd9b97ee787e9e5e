#pragma once

#include <cstdint>
#include <vector>

#include "engine/display/Texture.h"
#include "engine/geom/Geom.h"
#include "engine/render/Renderer.h"

namespace eng {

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
    // The texture's region at the given logical size (frame offsets are not applied).
    static PixelMask fromTexture(const Texture& texture, float width, float height);

    int width() const { return _w; }
    int height() const { return _h; }
    bool empty() const { return _w <= 0 || _h <= 0; }
    uint8_t alphaAt(int x, int y) const { return _alpha[size_t(y) * _w + x]; }
    const uint8_t* row(int y) const { return _alpha.data() + size_t(y) * _w; }

  private:
    int _w = 0, _h = 0;
    std::vector<uint8_t> _alpha;
};

// True when the masks, with their top-left corners at posA and posB (same space, positions
// rounded to whole units), overlap with positive area and share a pixel where both alphas are
// at least `threshold`.
bool masksTouch(const PixelMask& a, Point posA, const PixelMask& b, Point posB, uint8_t threshold);

}  // namespace eng
