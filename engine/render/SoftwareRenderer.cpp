/*
 * Rasterises quads on the CPU into a premultiplied framebuffer. A frame opens with beginFrame,
 * which clears, or beginFrameKeeping, which leaves the last pixels; drawQuad then reduces each
 * quad to a clipped pixel box and picks one of three fill paths, and endFrame trims the cache of
 * converted pictures. The textured paths read that cache by picture id. The scratch vectors are
 * reused from quad to quad, so one renderer cannot draw on two threads at once.
 */
#include "engine/render/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/SoftwareSpans.h"

namespace eng {

namespace {

using spans::blend;
using spans::lerp;
using spans::mul255;
using spans::pack;
using spans::Sampler;
using spans::store;
using spans::Tint;

}  // namespace

// The reference points into the cache and holds until endFrame may erase the entry; later
// insertions do not move it. A change of size or version converts the picture again.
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
        // Colour is scaled by alpha before any filtering, so transparent texels add no colour to
        // their neighbours: red 200 at alpha 128 is kept as about 100.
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
    // This counter is the clock for cache ages, so both ways of beginning a frame must advance it.
    ++_frame;
    countFrame();
}

bool SoftwareRenderer::beginFrameKeeping(int widthPx, int heightPx) {
    // All checks come before any change, so after a refusal the caller can still begin a whole
    // frame.
    if (!_partial || _fb.width() != widthPx || _fb.height() != heightPx || widthPx <= 0 ||
        heightPx <= 0)
        return false;
    _clip.reset();
    _quads = 0;
    ++_frame;
    countFrame();
    return true;
}

// Full width is needed because drawAxisAligned accumulates its texture steps from the first drawn
// column: a clip with another left edge would round differently and could change pixels.
Rect SoftwareRenderer::redrawArea(const Rect& damage) const {
    return Rect{0, damage.y, float(_fb.width()), damage.height};
}

void SoftwareRenderer::setClip(const std::optional<Rect>& clipPx) {
    _clip = clipPx;
}

// A picture last drawn in frame 100 survives the end of frame 400 (a difference of 300) and goes
// at the end of frame 401.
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
        // Divides the alpha back out, rounding to nearest before the cut to whole numbers: 100 at
        // alpha 128 gives (25500 + 64) / 128 = 199. The cap holds values where rounding left a
        // colour above its alpha.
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
    // With t = 10.5 and b = 12.5 this gives rows 10 and 11: centre 10.5 is in, centre 12.5 is out,
    // so quads sharing an edge do not both draw a row.
    int y0 = std::max(int(std::ceil(t - 0.5f)), 0),
        y1 = std::min(int(std::ceil(b - 0.5f)), _fb.height());
    if (x1 <= x0 || y1 <= y0)
        return;
    if (q.image && (!q.image->data() || q.source.empty() || q.image->width() == 0))
        return;  // a picture with nothing to show
    ++_quads;
    const Point &c0 = q.corners[0], &c1 = q.corners[1], &c3 = q.corners[3];
    // Corner 2 is not consulted, as the fill paths take the quad as the parallelogram spanned by
    // corners 0, 1 and 3. The strict comparisons send mirrored quads to drawGeneral and keep
    // drawAxisAligned from dividing by zero.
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
    for (int y = y0; y < y1; ++y)
        spans::blendSolid(_fb.data() + (size_t(y) * w + x0) * 4, s, x1 - x0);
}

void SoftwareRenderer::drawAxisAligned(const Quad& q, int x0, int y0, int x1, int y1) {
    const Premultiplied& tex = premultiplied(*q.image);
    const Point& c0 = q.corners[0];
    // Texels per screen pixel: 32 texels across 64 pixels give 0.5, which is 32768 in the 16.16
    // steps below.
    float dudx = q.source.width / (q.corners[1].x - c0.x);
    float dvdy = q.source.height / (q.corners[3].y - c0.y);
    Sampler smp(tex.px.data(), tex.width, tex.height, q.source);
    Tint tint(q.tint);
    // At 1:1 the picture is copied texel for texel; otherwise it is filtered.
    bool exact = (std::abs(dudx - 1) < 1e-3f && std::abs(dvdy - 1) < 1e-3f);
    const int w = _fb.width(), n = x1 - x0;
    const int32_t du = int32_t(std::lround(dudx * 65536.0f));
    // Which texel columns each pixel column reads (and how much of each) is the same on every
    // row: worked out once.
    const float u = q.source.x + (float(x0) + 0.5f - c0.x) * dudx;
    _texel.resize(size_t(n));
    _weight.resize(size_t(n));
    int first = 0;
    if (exact) {
        float uk = u;
        for (int k = 0; k < n; ++k, uk += dudx)
            _texel[size_t(k)] = std::clamp(int(std::floor(uk)), smp.x0, smp.x1);
    } else {
        // Texel centres lie at halves, hence the 0.5. For u = 0.25 the value is -16384: the shift
        // rounds down to column -1 and the weight is 192 of 256 towards column 0. Source
        // coordinates up to 16384 (see drawable) keep this start within 32 bits.
        int32_t uf = int32_t(std::floor((u - 0.5f) * 65536.0f));
        first = uf >> 16;
        for (int k = 0; k < n; ++k, uf += du) {
            _texel[size_t(k)] = (uf >> 16) - first;
            _weight[size_t(k)] = (uint32_t(uf) >> 8) & 255;
        }
    }
    // The offsets rise from left to right, so the final one marks the last column; mixedRow is
    // asked for one more because each pixel also reads its right neighbour.
    const int last = first + (n ? _texel[size_t(n - 1)] : 0);
    for (int y = y0; y < y1; ++y) {
        float v = q.source.y + (float(y) + 0.5f - c0.y) * dvdy;
        uint8_t* d = _fb.data() + (size_t(y) * w + x0) * 4;
        if (exact) {
            int ty = std::clamp(int(std::floor(v)), smp.y0, smp.y1);
            spans::blendCopied(d, smp.px + size_t(ty) * smp.stride, _texel.data(), n, tint);
            continue;
        }
        // The two texture rows are mixed once per texel column, then each pixel only mixes two
        // neighbouring columns.
        int32_t vf = int32_t(std::floor((v - 0.5f) * 65536.0f));
        int iy = vf >> 16;
        uint32_t wy = (uint32_t(vf) >> 8) & 255;
        // At the picture's top or bottom edge both rows clamp to the same one, which lets mixedRow
        // skip the mixing.
        const uint32_t* ra = smp.px + size_t(std::clamp(iy, smp.y0, smp.y1)) * smp.stride;
        const uint32_t* rb = smp.px + size_t(std::clamp(iy + 1, smp.y0, smp.y1)) * smp.stride;
        const uint32_t* col = mixedRow(ra, rb, wy, first, last + 1, smp.x0, smp.x1);
        spans::blendFiltered(d, col, _texel.data(), _weight.data(), n, tint);
    }
}

// Element 0 of the result is column `first`. It points either into the picture or into _row, which
// the next call overwrites, so it must be used up before then.
const uint32_t* SoftwareRenderer::mixedRow(const uint32_t* ra, const uint32_t* rb, uint32_t wy,
                                           int first, int last, int minX, int maxX) {
    // Mixing a texel with itself gives it back: a row inside the picture is read in place.
    if ((wy == 0 || ra == rb) && first >= minX && last <= maxX)
        return ra + first;
    _row.resize(size_t(last - first + 1));
    uint32_t* out = _row.data();
    const int inFrom = std::max(first, minX), inTo = std::min(last, maxX);
    for (int i = first; i <= last; ++i) {
        // The columns inside the source are mixed in one run and the loop jumps past them. For
        // columns -1..5 and a source of 0..3, column -1 repeats texel 0, 0..3 are the run, and 4
        // and 5 repeat texel 3. Without an overlap every column takes the clamped path.
        if (i == inFrom && inFrom <= inTo) {
            spans::mixRows(ra + i, rb + i, wy, out + (i - first), inTo - inFrom + 1);
            i = inTo;
            continue;
        }
        // Columns past the source's edges repeat its edge texels.
        const int tx = std::clamp(i, minX, maxX);
        out[i - first] = lerp(ra[tx], rb[tx], wy);
    }
    return out;
}

void SoftwareRenderer::drawGeneral(const Quad& q, int x0, int y0, int x1, int y1) {
    const Point &c0 = q.corners[0], &c1 = q.corners[1], &c3 = q.corners[3];
    // Pixel centre p = c0 + s * U + t * V with U = c1 - c0, V = c3 - c0; (s, t) in [0, 1).
    float ux = c1.x - c0.x, uy = c1.y - c0.y, vx = c3.x - c0.x, vy = c3.y - c0.y;
    float det = ux * vy - uy * vx;
    // A quad squashed to a line or point has no inverse mapping and covers no area.
    if (std::abs(det) < 1e-9f)
        return;
    // The inverse of the matrix (U, V): how far s and t move for one pixel right or down.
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
        // Finds the k for which v0 + k * dv lies in [0, 1) and intersects them with [lo, hi). When
        // dv is 0 the row is wholly in or out, and hi = lo - 1 marks it empty.
        auto narrow = [&](float v0, float dv) {
            if (dv == 0) {
                if (v0 < 0 || v0 >= 1)
                    hi = lo - 1;
                return;
            }
            float a = -v0 / dv, b = (1 - v0) / dv;
            if (dv > 0) {
                // For v0 = -0.5 and dv = 0.25 the crossings are a = 2 and b = 6, so pixels 2..5
                // remain.
                lo = std::max(lo, std::ceil(a));
                hi = std::min(hi, std::ceil(b));
            } else {
                // Falling values swap the ends: v0 = 1.25 and dv = -0.25 give b = 1 and a = 5.
                // Pixel 1 has the excluded value 1 and pixel 5 the included 0, so 2..5 remain.
                lo = std::max(lo, std::floor(b) + 1);
                hi = std::min(hi, std::floor(a) + 1);
            }
        };
        narrow(s0, dsdx);
        narrow(t0, dtdx);
        if (hi <= lo)
            continue;
        // Narrowing only shrinks [0, x1 - x0), so the run stays inside the clipped box and the
        // framebuffer.
        int k0 = int(lo), k1 = int(hi);
        float s = s0 + k0 * dsdx, t = t0 + k0 * dtdx;
        uint8_t* d = _fb.data() + (size_t(y) * w + x0 + k0) * 4;
        if (smp)
            spans::blendSampled(d, *smp, q.source, s, dsdx, t, dtdx, k1 - k0, tint);
        else
            for (int k = k0; k < k1; ++k, d += 4)
                blend(d, solid);
    }
}

}  // namespace eng
