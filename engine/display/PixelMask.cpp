/*
 * Reduces pictures to one alpha byte per pixel and tests whether two of them overlap where both
 * are opaque enough. The mask constructors feed one scaling routine, whose step argument lets it
 * read RGBA pixels or a bare alpha plane alike. The resulting masks are then compared row by row
 * inside the overlap of their boxes. Unusable input gives an empty mask, which touches nothing.
 */
#include "engine/display/PixelMask.h"

#include <algorithm>
#include <cmath>

namespace eng {

AlphaPlane::AlphaPlane(const PixelImage& image, int x, int y, int w, int h) : _w(w), _h(h) {
    if (w <= 0 || h <= 0 || !image.hasPixels()) {
        _w = _h = 0;
        return;
    }
    _alpha.resize(size_t(w) * h);
    for (int row = 0; row < h; ++row) {
        // The + 3 lands on the alpha byte of an RGBA pixel. The rectangle is not clamped here, so
        // the caller must keep it inside the image.
        const uint8_t* src = image.data() + (size_t(y + row) * image.width() + x) * 4 + 3;
        uint8_t* dst = _alpha.data() + size_t(row) * w;
        for (int i = 0; i < w; ++i)
            dst[i] = src[size_t(i) * 4];
    }
}

AlphaPlane::AlphaPlane(const PixelImage& image)
    : AlphaPlane(image, 0, 0, image.width(), image.height()) {}

PixelMask::PixelMask(const PixelImage& image, const Rect& regionPx, float width, float height) {
    build(image.hasPixels() ? image.data() + 3 : nullptr, 4, image.width(), image.height(),
          regionPx, width, height);
}

PixelMask::PixelMask(const AlphaPlane& alpha, float width, float height) {
    build(alpha.hasPixels() ? alpha.data() : nullptr, 1, alpha.width(), alpha.height(),
          {0, 0, float(alpha.width()), float(alpha.height())}, width, height);
}

void PixelMask::build(const uint8_t* alpha, size_t step, int imageW, int imageH,
                      const Rect& regionPx, float width, float height) {
    Rect r = regionPx.intersection({0, 0, float(imageW), float(imageH)});
    _w = int(std::lround(width));
    _h = int(std::lround(height));
    // Tests the unrounded size, so a width of 0.3 passes although it rounded to 0, and is raised
    // to 1 below.
    if (r.empty() || width <= 0 || height <= 0 || alpha == nullptr) {
        _w = _h = 0;
        return;
    }
    _w = std::max(_w, 1);
    _h = std::max(_h, 1);
    _alpha.assign(size_t(_w) * _h, 0);
    // Partly covered pixels count in full: a region from x = 2.5 to 5.5 reads columns 2 to 5.
    const int x0 = int(r.x), y0 = int(r.y);
    const int x1 = std::max(x0 + 1, int(std::ceil(r.right())));
    const int y1 = std::max(y0 + 1, int(std::ceil(r.bottom())));
    const float sx = float(x1 - x0) / _w, sy = float(y1 - y0) / _h;
    for (int my = 0; my < _h; ++my) {
        int ya = y0 + int(std::floor(my * sy));
        // Scaling 10 rows to 4 gives sy = 2.5, so mask row 0 averages rows 0 to 2 and mask row 1
        // rows 2 to 4. The lower limit ya + 1 keeps a row in the span when enlarging, so n is not
        // 0 in the division.
        int yb = std::clamp(y0 + int(std::ceil((my + 1) * sy)), ya + 1, y1);
        for (int mx = 0; mx < _w; ++mx) {
            int xa = x0 + int(std::floor(mx * sx));
            int xb = std::clamp(x0 + int(std::ceil((mx + 1) * sx)), xa + 1, x1);
            unsigned sum = 0, n = 0;
            for (int y = ya; y < yb; ++y)
                for (int x = xa; x < xb; ++x, ++n)
                    sum += alpha[(size_t(y) * imageW + x) * step];
            // Adding n / 2 rounds to nearest: a sum of 511 over 4 pixels gives 128, not 127.
            _alpha[size_t(my) * _w + mx] = uint8_t((sum + n / 2) / n);
        }
    }
}

PixelMask PixelMask::fromImage(const PixelImage& image, float width, float height) {
    return PixelMask(image, {0, 0, float(image.width()), float(image.height())}, width, height);
}

PixelMask PixelMask::fromTexture(const Texture& texture, float width, float height) {
    if (!texture.image())
        return {};
    return PixelMask(*texture.image(), texture.region(), width, height);
}

bool masksTouch(const PixelMask& a, Point posA, const PixelMask& b, Point posB, uint8_t threshold) {
    if (a.empty() || b.empty())
        return false;
    const int ax = int(std::lround(posA.x)), ay = int(std::lround(posA.y));
    const int bx = int(std::lround(posB.x)), by = int(std::lround(posB.y));
    // Overlap in the shared space; boxes that only touch share no pixel.
    const int l = std::max(ax, bx), t = std::max(ay, by);
    // With a at 0 and 10 wide, and b at 8, the overlap runs from 8 to 10.
    const int r = std::min(ax + a.width(), bx + b.width());
    const int btm = std::min(ay + a.height(), by + b.height());
    if (r <= l || btm <= t)
        return false;
    const int w = r - l;
    for (int y = t; y < btm; ++y) {
        // Both pointers start at shared column l, so the same i means the same place in each mask.
        const uint8_t* ra = a.row(y - ay) + (l - ax);
        const uint8_t* rb = b.row(y - by) + (l - bx);
        for (int i = 0; i < w; ++i)
            if (ra[i] >= threshold && rb[i] >= threshold)
                return true;
    }
    return false;
}

}  // namespace eng
