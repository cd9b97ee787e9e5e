#include "engine/render/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {

// Pixels are handled as packed 32-bit RGBA (byte order as in memory), two channels at a time
// in the 0x00FF00FF lanes.
constexpr uint32_t kLanes = 0x00FF00FF;

inline void store(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}

inline uint32_t alphaOf(uint32_t c) {
    return c >> 24;
}  // little-endian: A is the last byte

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

inline uint32_t pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    uint8_t c[4] = {uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a)};
    uint32_t out;
    std::memcpy(&out, c, 4);
    return out;
}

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

}  // namespace

const SoftwareRenderer::Premultiplied& SoftwareRenderer::premultiplied(const PixelImage& img) {
    Premultiplied& e = _cache[img.id()];
    e.lastFrame = _frame;
    if (e.width == img.width() && e.height == img.height() && e.version == img.version() &&
        !e.px.empty())
        return e;
    e.version = img.version();
    e.width = img.width();
    e.height = img.height();
    e.px.resize(size_t(e.width) * e.height);
    const uint8_t* s = img.data();
    for (size_t i = 0; i < e.px.size(); ++i, s += 4) {
        uint32_t a = s[3];
        e.px[i] = a == 0 ? 0 : pack(mul255(s[0], a), mul255(s[1], a), mul255(s[2], a), a);
    }
    return e;
}

void SoftwareRenderer::beginFrame(int widthPx, int heightPx, Color clear) {
    widthPx = std::max(widthPx, 0);
    heightPx = std::max(heightPx, 0);
    if (_fb.width() != widthPx || _fb.height() != heightPx)
        _fb = PixelImage(widthPx, heightPx);
    uint32_t c =
        pack(mul255(clear.r, clear.a), mul255(clear.g, clear.a), mul255(clear.b, clear.a), clear.a);
    uint8_t* d = _fb.data();
    size_t n = size_t(widthPx) * heightPx;
    for (size_t i = 0; i < n; ++i)
        store(d + i * 4, c);
    _clip.reset();
    _quads = 0;
    ++_frame;
    countFrame();
}

bool SoftwareRenderer::beginFrameKeeping(int widthPx, int heightPx) {
    if (!_partial || _fb.width() != widthPx || _fb.height() != heightPx || widthPx <= 0 ||
        heightPx <= 0)
        return false;
    _clip.reset();
    _quads = 0;
    ++_frame;
    countFrame();
    return true;
}

Rect SoftwareRenderer::redrawArea(const Rect& damage) const {
    return Rect{0, damage.y, float(_fb.width()), damage.height};
}

void SoftwareRenderer::setClip(const std::optional<Rect>& clipPx) {
    _clip = clipPx;
}

void SoftwareRenderer::endFrame() {
    // Forget copies of pictures that have not been drawn for a while.
    std::erase_if(_cache, [this](const auto& e) { return _frame - e.second.lastFrame > 300; });
}

bool SoftwareRenderer::readPixels(PixelImage& out) {
    if (_fb.width() == 0 || _fb.height() == 0)
        return false;
    std::vector<uint8_t> px = _fb.bytes();
    for (size_t i = 0; i < px.size(); i += 4) {
        uint32_t a = px[i + 3];
        if (a == 0 || a == 255)
            continue;
        for (int c = 0; c < 3; ++c)
            px[i + c] = uint8_t(std::min<uint32_t>(255, (px[i + c] * 255 + a / 2) / a));
    }
    out = PixelImage(_fb.width(), _fb.height(), std::move(px));
    return true;
}

void SoftwareRenderer::drawQuad(const Quad& q) {
    if (q.tint.a == 0 || _fb.width() == 0 || !drawable(q))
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
    int x0 = std::max(int(std::ceil(l - 0.5f)), 0),
        x1 = std::min(int(std::ceil(r - 0.5f)), _fb.width());
    int y0 = std::max(int(std::ceil(t - 0.5f)), 0),
        y1 = std::min(int(std::ceil(b - 0.5f)), _fb.height());
    if (x1 <= x0 || y1 <= y0)
        return;
    if (q.image && (!q.image->data() || q.source.empty() || q.image->width() == 0))
        return;  // a picture with nothing to show
    ++_quads;
    const Point &c0 = q.corners[0], &c1 = q.corners[1], &c3 = q.corners[3];
    bool axisAligned = c0.y == c1.y && c0.x == c3.x && c1.x > c0.x && c3.y > c0.y;
    if (!q.image && axisAligned)
        fillSolid(q, x0, y0, x1, y1);
    else if (axisAligned)
        drawAxisAligned(q, x0, y0, x1, y1);
    else
        drawGeneral(q, x0, y0, x1, y1);
}

void SoftwareRenderer::fillSolid(const Quad& q, int x0, int y0, int x1, int y1) {
    Tint tint(q.tint);
    uint32_t s = pack(tint.r, tint.g, tint.b, tint.a);
    const int w = _fb.width();
    for (int y = y0; y < y1; ++y) {
        uint8_t* d = _fb.data() + (size_t(y) * w + x0) * 4;
        for (int x = x0; x < x1; ++x, d += 4)
            blend(d, s);
    }
}

void SoftwareRenderer::drawAxisAligned(const Quad& q, int x0, int y0, int x1, int y1) {
    const Premultiplied& tex = premultiplied(*q.image);
    const Point& c0 = q.corners[0];
    float dudx = q.source.width / (q.corners[1].x - c0.x);
    float dvdy = q.source.height / (q.corners[3].y - c0.y);
    Sampler smp(tex.px.data(), tex.width, tex.height, q.source);
    Tint tint(q.tint);
    // At 1:1 the picture is copied texel for texel; otherwise it is filtered.
    bool exact = (std::abs(dudx - 1) < 1e-3f && std::abs(dvdy - 1) < 1e-3f);
    const int w = _fb.width();
    const int32_t du = int32_t(std::lround(dudx * 65536.0f));
    for (int y = y0; y < y1; ++y) {
        float v = q.source.y + (float(y) + 0.5f - c0.y) * dvdy;
        float u = q.source.x + (float(x0) + 0.5f - c0.x) * dudx;
        uint8_t* d = _fb.data() + (size_t(y) * w + x0) * 4;
        if (exact) {
            int ty = std::clamp(int(std::floor(v)), smp.y0, smp.y1);
            const uint32_t* row = smp.px + size_t(ty) * smp.stride;
            for (int x = x0; x < x1; ++x, d += 4, u += dudx) {
                uint32_t p = row[std::clamp(int(std::floor(u)), smp.x0, smp.x1)];
                if (p)
                    blend(d, tint.apply(p));
            }
        } else {
            // Blend the two texture rows once per texel column, then each pixel only mixes
            // two neighbouring columns (fewer lerps and no clamping in the inner loop).
            int32_t uf = int32_t(std::floor((u - 0.5f) * 65536.0f));
            int32_t vf = int32_t(std::floor((v - 0.5f) * 65536.0f));
            int iy = vf >> 16;
            uint32_t wy = (uint32_t(vf) >> 8) & 255;
            const uint32_t* ra = smp.px + size_t(std::clamp(iy, smp.y0, smp.y1)) * smp.stride;
            const uint32_t* rb = smp.px + size_t(std::clamp(iy + 1, smp.y0, smp.y1)) * smp.stride;
            const int first = uf >> 16;
            const int last = int32_t(uf + int64_t(du) * (x1 - x0 - 1)) >> 16;
            _row.resize(size_t(last - first + 2));
            for (int i = first; i <= last + 1; ++i) {
                int tx = std::clamp(i, smp.x0, smp.x1);
                // Mixing a texel with an equal one gives it back exactly: skipped.
                _row[size_t(i - first)] =
                    wy && ra[tx] != rb[tx] ? lerp(ra[tx], rb[tx], wy) : ra[tx];
            }
            const uint32_t* col = _row.data();
            for (int x = x0; x < x1; ++x, d += 4, uf += du) {
                int ix = (uf >> 16) - first;
                const uint32_t left = col[ix], right = col[ix + 1];
                uint32_t p = left == right ? left : lerp(left, right, (uint32_t(uf) >> 8) & 255);
                if (p)
                    blend(d, tint.apply(p));
            }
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
    Tint tint(q.tint);
    std::optional<Sampler> smp;
    if (q.image) {
        const Premultiplied& tex = premultiplied(*q.image);
        smp.emplace(tex.px.data(), tex.width, tex.height, q.source);
    }
    const uint32_t solid = pack(tint.r, tint.g, tint.b, tint.a);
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
            uint32_t p = smp->bilinear(u, v);
            if (p)
                blend(d, tint.apply(p));
        }
    }
}

}  // namespace eng
