#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/render/Renderer.h"

// The software renderer's per-pixel arithmetic and its row loops. Pixels are packed 32-bit
// premultiplied RGBA (byte order as in memory), two channels at a time in the 0x00FF00FF lanes.
// Every colour channel of such a pixel is at most its alpha, and every step below keeps it so;
// that is what lets the row loops apply one formula to clear, soft and opaque pixels alike and
// still give exactly what the per-pixel shortcuts give. Where SSE2 is there (every x86-64) the
// row loops take four pixels at a time; elsewhere (the web build) one at a time, with the same
// result to the bit.
namespace eng::spans {

constexpr uint32_t kLanes = 0x00FF00FF;

inline void store(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}

inline uint32_t alphaOf(uint32_t c) {
    return c >> 24;
}  // little-endian: A is the last byte

// a * b / 255, rounded.
inline uint32_t mul255(uint32_t a, uint32_t b) {
    uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// a + (b - a) * w / 256, w in 0..256.
inline uint32_t lerp(uint32_t a, uint32_t b, uint32_t w) {
    uint32_t iw = 256 - w;
    uint32_t rb = ((a & kLanes) * iw + (b & kLanes) * w) >> 8;
    uint32_t ag = (((a >> 8) & kLanes) * iw + ((b >> 8) & kLanes) * w) >> 8;
    return (rb & kLanes) | ((ag & kLanes) << 8);
}

inline uint32_t pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    uint8_t c[4] = {uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a)};
    uint32_t out;
    std::memcpy(&out, c, 4);
    return out;
}

// Source-over of a premultiplied colour.
inline void blend(uint8_t* d, uint32_t s) {
    uint32_t a = alphaOf(s);
    if (a == 0)
        return;
    if (a == 255) {
        store(d, s);
        return;
    }
    // Two channels at a time: each lane of d * inv + 128 stays below 2^16, so neither the
    // rounding nor the sum with the source carries into the next channel; a lane past 255 is
    // saturated, as one channel at a time would be.
    uint32_t dv;
    std::memcpy(&dv, d, 4);
    const uint32_t inv = 255 - a;
    uint32_t rb = (dv & kLanes) * inv + 0x00800080u;
    uint32_t ag = ((dv >> 8) & kLanes) * inv + 0x00800080u;
    rb = ((rb + ((rb >> 8) & kLanes)) >> 8) & kLanes;
    ag = ((ag + ((ag >> 8) & kLanes)) >> 8) & kLanes;
    rb += s & kLanes;
    ag += (s >> 8) & kLanes;
    rb = (rb | (((rb >> 8) & 0x00010001u) * 0xFFu)) & kLanes;
    ag = (ag | (((ag >> 8) & 0x00010001u) * 0xFFu)) & kLanes;
    store(d, rb | (ag << 8));
}

struct Tint {
    bool identity;
    uint32_t r, g, b, a;  // colour factors already include alpha
    explicit Tint(Color c)
        : identity(c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255),
          r(mul255(c.r, c.a)),
          g(mul255(c.g, c.a)),
          b(mul255(c.b, c.a)),
          a(c.a) {}
    inline uint32_t apply(uint32_t p) const {
        if (identity || p == 0)
            return p;
        uint8_t c[4];
        std::memcpy(c, &p, 4);
        c[0] = uint8_t(mul255(c[0], r));
        c[1] = uint8_t(mul255(c[1], g));
        c[2] = uint8_t(mul255(c[2], b));
        c[3] = uint8_t(mul255(c[3], a));
        uint32_t out;
        std::memcpy(&out, c, 4);
        return out;
    }
};

// Sampling inside a source rectangle of whole texels (never past its edges, so neighbouring
// atlas pictures do not bleed in).
struct Sampler {
    const uint32_t* px;
    int stride;
    int x0, y0, x1, y1;  // inclusive texel bounds

    Sampler(const uint32_t* pixels, int w, int h, const Rect& src) : px(pixels), stride(w) {
        x0 = std::clamp(int(std::floor(src.x)), 0, w - 1);
        y0 = std::clamp(int(std::floor(src.y)), 0, h - 1);
        x1 = std::clamp(int(std::ceil(src.right())) - 1, x0, w - 1);
        y1 = std::clamp(int(std::ceil(src.bottom())) - 1, y0, h - 1);
    }

    // u, v in 16.16 fixed point, already shifted by half a texel.
    inline uint32_t bilinearFixed(int32_t uf, int32_t vf) const {
        int ix = uf >> 16, iy = vf >> 16;
        uint32_t wx = (uint32_t(uf) >> 8) & 255, wy = (uint32_t(vf) >> 8) & 255;
        int xa = std::clamp(ix, x0, x1), xb = std::clamp(ix + 1, x0, x1);
        const uint32_t* ra = px + size_t(std::clamp(iy, y0, y1)) * stride;
        const uint32_t* rb = px + size_t(std::clamp(iy + 1, y0, y1)) * stride;
        return lerp(lerp(ra[xa], ra[xb], wx), lerp(rb[xa], rb[xb], wx), wy);
    }
    inline uint32_t bilinear(float u, float v) const {
        return bilinearFixed(int32_t(std::floor((u - 0.5f) * 65536.0f)),
                             int32_t(std::floor((v - 0.5f) * 65536.0f)));
    }
};

// out[i] = lerp(a[i], b[i], w) for n texels: one row between two picture rows.
void mixRows(const uint32_t* a, const uint32_t* b, uint32_t w, uint32_t* out, int n);

// n pixels from d on blended with one colour.
void blendSolid(uint8_t* d, uint32_t s, int n);

// n pixels from d on, pixel k mixing row[texel[k]] and row[texel[k] + 1] by weight[k]
// (0..255, towards the second), tinted and blended.
void blendFiltered(uint8_t* d, const uint32_t* row, const int32_t* texel, const uint32_t* weight,
                   int n, const Tint& tint);

// n pixels from d on, pixel k being row[texel[k]], tinted and blended.
void blendCopied(uint8_t* d, const uint32_t* row, const int32_t* texel, int n, const Tint& tint);

// n pixels from d on of a turned quad, pixel k sampling the source rectangle at (s, t) of it
// (0..1 each), s and t growing by ds and dt from pixel to pixel; tinted and blended.
void blendSampled(uint8_t* d, const Sampler& smp, const Rect& source, float s, float ds, float t,
                  float dt, int n, const Tint& tint);

}  // namespace eng::spans
