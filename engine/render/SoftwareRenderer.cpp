#include "engine/render/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {

inline uint32_t mul255(uint32_t a, uint32_t b) {
    uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// A premultiplied colour, channels 0..255.
struct PColor {
    uint32_t r, g, b, a;
};

inline void blend(uint8_t* d, PColor s) {
    if (s.a == 0)
        return;
    if (s.a >= 255) {
        d[0] = uint8_t(s.r);
        d[1] = uint8_t(s.g);
        d[2] = uint8_t(s.b);
        d[3] = 255;
        return;
    }
    uint32_t inv = 255 - s.a;
    d[0] = uint8_t(std::min<uint32_t>(255, s.r + mul255(d[0], inv)));
    d[1] = uint8_t(std::min<uint32_t>(255, s.g + mul255(d[1], inv)));
    d[2] = uint8_t(std::min<uint32_t>(255, s.b + mul255(d[2], inv)));
    d[3] = uint8_t(std::min<uint32_t>(255, s.a + mul255(d[3], inv)));
}

// Texture sampling over a clamped source rectangle (whole texels).
struct Sampler {
    const uint8_t* px;
    int stride;               // pixels per row
    int x0, y0, x1, y1;       // inclusive texel bounds
    uint32_t tr, tg, tb, ta;  // tint; alpha already includes the node alpha

    Sampler(const PixelImage& img, const Rect& src, Color tint)
        : px(img.data()), stride(img.width()), tr(tint.r), tg(tint.g), tb(tint.b), ta(tint.a) {
        x0 = std::clamp(int(std::floor(src.x)), 0, img.width() - 1);
        y0 = std::clamp(int(std::floor(src.y)), 0, img.height() - 1);
        x1 = std::clamp(int(std::ceil(src.right())) - 1, x0, img.width() - 1);
        y1 = std::clamp(int(std::ceil(src.bottom())) - 1, y0, img.height() - 1);
    }

    inline PColor tinted(uint32_t r, uint32_t g, uint32_t b, uint32_t a) const {
        // r, g, b premultiplied by a.
        uint32_t fa = mul255(a, ta);
        return {mul255(mul255(r, tr), ta), mul255(mul255(g, tg), ta), mul255(mul255(b, tb), ta),
                fa};
    }

    inline PColor nearest(float u, float v) const {
        int x = std::clamp(int(std::floor(u)), x0, x1);
        int y = std::clamp(int(std::floor(v)), y0, y1);
        const uint8_t* p = px + (size_t(y) * stride + x) * 4;
        uint32_t a = p[3];
        if (a == 0)
            return {0, 0, 0, 0};
        return tinted(mul255(p[0], a), mul255(p[1], a), mul255(p[2], a), a);
    }

    inline PColor bilinear(float u, float v) const {
        float fu = u - 0.5f, fv = v - 0.5f;
        float flu = std::floor(fu), flv = std::floor(fv);
        int ix = int(flu), iy = int(flv);
        uint32_t wx = uint32_t((fu - flu) * 256.0f), wy = uint32_t((fv - flv) * 256.0f);
        int xa = std::clamp(ix, x0, x1), xb = std::clamp(ix + 1, x0, x1);
        int ya = std::clamp(iy, y0, y1), yb = std::clamp(iy + 1, y0, y1);
        const uint8_t* p00 = px + (size_t(ya) * stride + xa) * 4;
        const uint8_t* p10 = px + (size_t(ya) * stride + xb) * 4;
        const uint8_t* p01 = px + (size_t(yb) * stride + xa) * 4;
        const uint8_t* p11 = px + (size_t(yb) * stride + xb) * 4;
        uint32_t w00 = (256 - wx) * (256 - wy), w10 = wx * (256 - wy), w01 = (256 - wx) * wy,
                 w11 = wx * wy;
        uint32_t a = (p00[3] * w00 + p10[3] * w10 + p01[3] * w01 + p11[3] * w11 + 32768) >> 16;
        if (a == 0)
            return {0, 0, 0, 0};
        // Interpolate premultiplied colour so transparent texels add no dark fringe.
        // Channels are at most 255*255*65536 in sum: fits in 64 bits, not 32.
        auto ch64 = [&](int c) {
            uint64_t s = uint64_t(p00[c]) * p00[3] * w00 + uint64_t(p10[c]) * p10[3] * w10 +
                         uint64_t(p01[c]) * p01[3] * w01 + uint64_t(p11[c]) * p11[3] * w11;
            return uint32_t((s + 255u * 32768u) / (255u * 65536u));
        };
        return tinted(std::min(ch64(0), a), std::min(ch64(1), a), std::min(ch64(2), a), a);
    }
};

}  // namespace

void SoftwareRenderer::beginFrame(int widthPx, int heightPx, Color clear) {
    widthPx = std::max(widthPx, 0);
    heightPx = std::max(heightPx, 0);
    if (_fb.width() != widthPx || _fb.height() != heightPx)
        _fb = PixelImage(widthPx, heightPx);
    uint8_t* d = _fb.data();
    size_t n = size_t(widthPx) * heightPx;
    for (size_t i = 0; i < n; ++i) {
        d[i * 4 + 0] = clear.r;
        d[i * 4 + 1] = clear.g;
        d[i * 4 + 2] = clear.b;
        d[i * 4 + 3] = clear.a;
    }
    _clip.reset();
    _quads = 0;
    _finished = false;
}

void SoftwareRenderer::setClip(const std::optional<Rect>& clipPx) {
    _clip = clipPx;
}

void SoftwareRenderer::endFrame() {
    _finished = true;
}

bool SoftwareRenderer::readPixels(PixelImage& out) {
    if (_fb.width() == 0 || _fb.height() == 0)
        return false;
    out = PixelImage(_fb.width(), _fb.height(), _fb.bytes());
    return true;
}

void SoftwareRenderer::drawQuad(const Quad& q) {
    if (q.tint.a == 0 || _fb.width() == 0)
        return;
    float l = q.corners[0].x, t = q.corners[0].y, r = l, b = t;
    for (const Point& p : q.corners) {
        l = std::min(l, p.x);
        t = std::min(t, p.y);
        r = std::max(r, p.x);
        b = std::max(b, p.y);
    }
    Rect area{0, 0, float(_fb.width()), float(_fb.height())};
    if (_clip)
        area = area.intersection(*_clip);
    l = std::max(l, area.x);
    t = std::max(t, area.y);
    r = std::min(r, area.right());
    b = std::min(b, area.bottom());
    // Pixels whose centres fall inside [l, r) x [t, b).
    int x0 = int(std::ceil(l - 0.5f)), x1 = int(std::ceil(r - 0.5f));
    int y0 = int(std::ceil(t - 0.5f)), y1 = int(std::ceil(b - 0.5f));
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, _fb.width());
    y1 = std::min(y1, _fb.height());
    if (x1 <= x0 || y1 <= y0)
        return;
    ++_quads;
    const Point &c0 = q.corners[0], &c1 = q.corners[1], &c3 = q.corners[3];
    bool axisAligned = c0.y == c1.y && c0.x == c3.x && c1.x > c0.x && c3.y > c0.y;
    if (!q.image || !q.image->data() || q.source.empty()) {
        if (q.image)
            return;  // a picture with nothing to show
        if (axisAligned)
            fillSolid(q, x0, y0, x1, y1);
        else
            drawGeneral(q, x0, y0, x1, y1);
    } else if (axisAligned) {
        drawAxisAligned(q, x0, y0, x1, y1);
    } else {
        drawGeneral(q, x0, y0, x1, y1);
    }
}

void SoftwareRenderer::fillSolid(const Quad& q, int x0, int y0, int x1, int y1) {
    PColor s{mul255(q.tint.r, q.tint.a), mul255(q.tint.g, q.tint.a), mul255(q.tint.b, q.tint.a),
             q.tint.a};
    const int w = _fb.width();
    for (int y = y0; y < y1; ++y) {
        uint8_t* d = _fb.data() + (size_t(y) * w + x0) * 4;
        if (s.a == 255) {
            for (int x = x0; x < x1; ++x, d += 4) {
                d[0] = uint8_t(s.r);
                d[1] = uint8_t(s.g);
                d[2] = uint8_t(s.b);
                d[3] = 255;
            }
        } else {
            for (int x = x0; x < x1; ++x, d += 4)
                blend(d, s);
        }
    }
}

void SoftwareRenderer::drawAxisAligned(const Quad& q, int x0, int y0, int x1, int y1) {
    const Point& c0 = q.corners[0];
    float dw = q.corners[1].x - c0.x, dh = q.corners[3].y - c0.y;
    float dudx = q.source.width / dw, dvdy = q.source.height / dh;
    Sampler smp(*q.image, q.source, q.tint);
    // At 1:1 on whole texels the picture is copied exactly; otherwise it is filtered.
    bool exact = !_smoothing || (std::abs(dudx - 1) < 1e-3f && std::abs(dvdy - 1) < 1e-3f);
    const int w = _fb.width();
    for (int y = y0; y < y1; ++y) {
        float v = q.source.y + (float(y) + 0.5f - c0.y) * dvdy;
        uint8_t* d = _fb.data() + (size_t(y) * w + x0) * 4;
        float u = q.source.x + (float(x0) + 0.5f - c0.x) * dudx;
        if (exact) {
            for (int x = x0; x < x1; ++x, d += 4, u += dudx)
                blend(d, smp.nearest(u, v));
        } else {
            for (int x = x0; x < x1; ++x, d += 4, u += dudx)
                blend(d, smp.bilinear(u, v));
        }
    }
}

void SoftwareRenderer::drawGeneral(const Quad& q, int x0, int y0, int x1, int y1) {
    const Point &c0 = q.corners[0], &c1 = q.corners[1], &c3 = q.corners[3];
    // Pixel centre p = c0 + s * U + t * V with U = c1 - c0, V = c3 - c0; (s, t) in [0, 1).
    float ux = c1.x - c0.x, uy = c1.y - c0.y, vx = c3.x - c0.x, vy = c3.y - c0.y;
    float det = ux * vy - uy * vx;
    if (std::abs(det) < 1e-9f)
        return;
    float dsdx = vy / det, dsdy = -vx / det, dtdx = -uy / det, dtdy = ux / det;
    std::optional<Sampler> smp;
    if (q.image && q.image->data())
        smp.emplace(*q.image, q.source, q.tint);
    PColor solid{mul255(q.tint.r, q.tint.a), mul255(q.tint.g, q.tint.a), mul255(q.tint.b, q.tint.a),
                 q.tint.a};
    const int w = _fb.width();
    for (int y = y0; y < y1; ++y) {
        float py = float(y) + 0.5f - c0.y, px = float(x0) + 0.5f - c0.x;
        float s0 = px * dsdx + py * dsdy, t0 = px * dtdx + py * dtdy;
        // Narrow [0, n) to the pixels with 0 <= s < 1 and 0 <= t < 1.
        float lo = 0, hi = float(x1 - x0);
        auto narrow = [&](float v0, float dv) {
            if (dv == 0) {
                if (v0 < 0 || v0 >= 1)
                    hi = lo - 1;
                return;
            }
            float a = -v0 / dv, b = (1 - v0) / dv;
            if (dv > 0) {
                lo = std::max(lo, std::ceil(a));
                hi = std::min(hi, std::ceil(b));
            } else {
                lo = std::max(lo, std::floor(b) + 1);
                hi = std::min(hi, std::floor(a) + 1);
            }
        };
        narrow(s0, dsdx);
        narrow(t0, dtdx);
        if (hi <= lo)
            continue;
        int k0 = int(lo), k1 = int(hi);
        float s = s0 + k0 * dsdx, t = t0 + k0 * dtdx;
        uint8_t* d = _fb.data() + (size_t(y) * w + x0 + k0) * 4;
        for (int k = k0; k < k1; ++k, d += 4, s += dsdx, t += dtdx) {
            if (!smp) {
                blend(d, solid);
                continue;
            }
            float u = q.source.x + std::clamp(s, 0.0f, 1.0f) * q.source.width;
            float v = q.source.y + std::clamp(t, 0.0f, 1.0f) * q.source.height;
            blend(d, _smoothing ? smp->bilinear(u, v) : smp->nearest(u, v));
        }
    }
}

}  // namespace eng
