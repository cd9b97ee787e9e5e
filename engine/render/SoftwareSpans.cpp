/*
 * Blends a row of premultiplied pixels into a destination: one solid colour, texels copied or
 * mixed through an index table, or bilinear samples of a turned picture; it also mixes two picture
 * rows into one. With SSE2 each public function takes groups of four pixels and hands the index of
 * the first one left over to its scalar helper, which finishes the row. Without SSE2 the helper
 * starts at 0 and does the whole row. Both paths have to agree to the bit, so a change to one
 * formula, or to lerp, blend, mul255 or Sampler, needs its match in the other.
 */
#include "engine/render/SoftwareSpans.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng::spans {

namespace {

// One pixel at a time, from k on: the whole row where SSE2 is missing, the last few pixels of
// it where it is there.
void blendFilteredFrom(int k, uint8_t* d, const uint32_t* row, const int32_t* texel,
                       const uint32_t* weight, int n, const Tint& tint) {
    // d is the start of the row, not pixel k, so the offset is applied here. When n is a multiple
    // of four the SSE2 caller arrives with k == n and the loop does nothing.
    for (d += size_t(k) * 4; k < n; ++k, d += 4) {
        // The right neighbour is read even when its weight is 0, so row needs a readable entry
        // after the largest texel index.
        const uint32_t l = row[texel[k]], r = row[texel[k] + 1];
        // Mixing a texel with an equal one gives it back exactly: skipped.
        uint32_t p = l == r ? l : lerp(l, r, weight[k]);
        if (p)
            blend(d, tint.apply(p));
    }
}

void blendCopiedFrom(int k, uint8_t* d, const uint32_t* row, const int32_t* texel, int n,
                     const Tint& tint) {
    for (d += size_t(k) * 4; k < n; ++k, d += 4)
        if (uint32_t p = row[texel[k]])
            blend(d, tint.apply(p));
}

void blendSampledFrom(int k, uint8_t* d, const Sampler& smp, const Rect& source, float s, float ds,
                      float t, float dt, int n, const Tint& tint) {
    // s and t must already belong to pixel k, while d still points at the start of the row: the
    // SSE2 caller advances the first two as it goes and leaves d alone.
    for (d += size_t(k) * 4; k < n; ++k, d += 4, s += ds, t += dt) {
        float u = source.x + std::clamp(s, 0.0f, 1.0f) * source.width;
        float v = source.y + std::clamp(t, 0.0f, 1.0f) * source.height;
        if (uint32_t p = smp.bilinear(u, v))
            blend(d, tint.apply(p));
    }
}

void blendSolidFrom(int k, uint8_t* d, uint32_t s, int n) {
    // The colour is the same for the whole row, so its alpha is tested once instead of in blend
    // for every pixel.
    const bool opaque = alphaOf(s) == 255;
    for (d += size_t(k) * 4; k < n; ++k, d += 4)
        if (opaque)
            store(d, s);
        else
            blend(d, s);
}

void mixRowsFrom(int i, const uint32_t* a, const uint32_t* b, uint32_t w, uint32_t* out, int n) {
    // With w = 0 or two equal texels lerp would return a[i] anyway, so the test only saves work
    // and the SSE2 loop can do without it.
    for (; i < n; ++i)
        out[i] = w && a[i] != b[i] ? lerp(a[i], b[i], w) : a[i];
}

}  // namespace

#if defined(__SSE2__)

namespace {

// Four pixels at a time, each channel in a 16-bit lane: every product and sum below stays
// under 2^16 (255 * 256 at most), so the lanes hold exactly what the scalar formulas compute.
inline __m128i load4(const void* p) {
    return _mm_loadu_si128(static_cast<const __m128i*>(p));
}

inline __m128i mul255x(__m128i x, __m128i f) {
    // mul255 in eight lanes. For 255 * 255 the sum is 65153, and adding its high byte 254 gives
    // 65407, still below 2^16; the shift then yields 255.
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, f), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

inline __m128i broadcastAlpha(__m128i px16) {
    // Lane 3 of each half is a pixel's alpha; 0xFF selects it for all four lanes of that half.
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, 0xFF), 0xFF);
}

// Tints, then blends four pixels (two in each 16-bit half) over d. With every colour channel
// at most its alpha, a clear pixel leaves d as it is and an opaque one replaces it, as the
// scalar shortcuts do.
struct Blender {
    // opaque speaks of the tint's alpha alone. The result is opaque only if the source pixels are
    // too, which the caller of put reports in allOpaque.
    bool identity, opaque;
    __m128i factors;

    explicit Blender(const Tint& t)
        : identity(t.identity),
          opaque(t.a == 255),
          factors(_mm_setr_epi16(short(t.r), short(t.g), short(t.b), short(t.a), short(t.r),
                                 short(t.g), short(t.b), short(t.a))) {}

    // allOpaque: every source alpha is 255 before the tint.
    inline void put(uint8_t* d, __m128i s01, __m128i s23, bool allOpaque) const {
        if (!identity) {
            s01 = mul255x(s01, factors);
            s23 = mul255x(s23, factors);
        }
        // Nothing of the destination would show through, so it is neither loaded nor blended.
        if (allOpaque && opaque) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(s01, s23));
            return;
        }
        const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
        __m128i dv = load4(d);
        __m128i d01 = _mm_unpacklo_epi8(dv, zero), d23 = _mm_unpackhi_epi8(dv, zero);
        // As in blend, d * (255 - alpha) / 255 + s: a channel of 200 under a source channel of 100
        // with alpha 128 becomes 100 + 100 = 200. The tint has to be applied before this point,
        // since the alpha used here is the tinted one.
        d01 = _mm_add_epi16(mul255x(d01, _mm_sub_epi16(full, broadcastAlpha(s01))), s01);
        d23 = _mm_add_epi16(mul255x(d23, _mm_sub_epi16(full, broadcastAlpha(s23))), s23);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(d01, d23));
    }
};

// Four pixels mixed between left and right by weights w (0..255 each, towards right), in
// 16-bit channels: pixels 0 and 1 in s01, 2 and 3 in s23. (l * (256 - w) + r * w) >> 8 is
// l + floor((r - l) * w / 256), which is mulhi((r - l) * 128, w * 2).
inline void mixPairs(__m128i left, __m128i right, __m128i w, __m128i& s01, __m128i& s23) {
    const __m128i zero = _mm_setzero_si128();
    __m128i w2 = _mm_slli_epi32(w, 1);
    w2 = _mm_or_si128(w2, _mm_slli_epi32(w2, 16));  // each weight in both halves
    __m128i w01 = _mm_unpacklo_epi32(w2, w2), w23 = _mm_unpackhi_epi32(w2, w2);
    __m128i l01 = _mm_unpacklo_epi8(left, zero), l23 = _mm_unpackhi_epi8(left, zero);
    // The difference lies in -255..255, so times 128 it still fits a signed lane, which its
    // product with w might not. With l = 10, r = 7, w = 100: -384 * 200 >> 16 is -2, giving 8, the
    // same as (10 * 156 + 7 * 100) >> 8. The high half rounds down for negative differences too,
    // as the scalar formula needs.
    __m128i d01 = _mm_slli_epi16(_mm_sub_epi16(_mm_unpacklo_epi8(right, zero), l01), 7);
    __m128i d23 = _mm_slli_epi16(_mm_sub_epi16(_mm_unpackhi_epi8(right, zero), l23), 7);
    s01 = _mm_add_epi16(l01, _mm_mulhi_epi16(d01, w01));
    s23 = _mm_add_epi16(l23, _mm_mulhi_epi16(d23, w23));
}

// floor(x) as integers, for |x| < 2^31.
inline __m128i floorToInt(__m128 x) {
    // The conversion cuts towards zero, which is one too high for negative fractions: -1.5 becomes
    // -1. The comparison is then all ones, that is -1, and adding it gives -2.
    __m128i i = _mm_cvttps_epi32(x);
    return _mm_add_epi32(i, _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(i), x)));
}

// True when all four pixels are 0. Callers pass the OR of several texel groups, which is 0 only
// where every one of them is.
inline bool allClear(__m128i px) {
    return _mm_movemask_epi8(_mm_cmpeq_epi32(px, _mm_setzero_si128())) == 0xFFFF;
}

// Callers with several texel groups pass their AND: its alpha is 255 only where every contributing
// alpha is, and mixing such texels keeps 255.
inline bool allOpaque(__m128i px) {
    const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(px, alpha), alpha)) == 0xFFFF;
}

}  // namespace

void mixRows(const uint32_t* a, const uint32_t* b, uint32_t w, uint32_t* out, int n) {
    int i = 0;
    // w may be 0..256. The two weights add up to 256, so w = 0 returns a and w = 256 returns b
    // exactly.
    const __m128i zero = _mm_setzero_si128(), wb = _mm_set1_epi16(short(w)),
                  wa = _mm_set1_epi16(short(256 - w));
    for (; i + 4 <= n; i += 4) {
        __m128i va = load4(a + i), vb = load4(b + i);
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(va, zero), wa),
                                   _mm_mullo_epi16(_mm_unpacklo_epi8(vb, zero), wb));
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(va, zero), wa),
                                   _mm_mullo_epi16(_mm_unpackhi_epi8(vb, zero), wb));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8)));
    }
    mixRowsFrom(i, a, b, w, out, n);
}

void blendSolid(uint8_t* d, uint32_t s, int n) {
    int k = 0;
    const __m128i px = _mm_set1_epi32(int(s));
    // An opaque colour needs no look at the destination, so whole groups are simply stored.
    if (alphaOf(s) == 255) {
        for (; k + 4 <= n; k += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + size_t(k) * 4), px);
    } else {
        // A white, opaque tint is the identity, so put blends s as it stands. s must therefore be
        // premultiplied and tinted already.
        const Blender blender(Tint({255, 255, 255, 255}));
        // Two widened copies of the colour, used for both halves of every group.
        const __m128i s16 = _mm_unpacklo_epi8(px, _mm_setzero_si128());
        for (; k + 4 <= n; k += 4)
            blender.put(d + size_t(k) * 4, s16, s16, false);
    }
    blendSolidFrom(k, d, s, n);
}

void blendFiltered(uint8_t* d, const uint32_t* row, const int32_t* texel, const uint32_t* weight,
                   int n, const Tint& tint) {
    const Blender blender(tint);
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        // Each pixel's two texels side by side, then all four left and all four right ones.
        __m128i p0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + texel[k]));
        __m128i p1 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + texel[k + 1]));
        __m128i p2 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + texel[k + 2]));
        __m128i p3 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + texel[k + 3]));
        // p01 holds left 0, left 1, right 0, right 1, and p23 the same for pixels 2 and 3; joining
        // their low halves gives the four left texels, their high halves the right ones.
        __m128i p01 = _mm_unpacklo_epi32(p0, p1), p23 = _mm_unpacklo_epi32(p2, p3);
        __m128i left = _mm_unpacklo_epi64(p01, p23), right = _mm_unpackhi_epi64(p01, p23);
        // Clear texels mix to clear pixels, which leave the destination as it is. Skipping is
        // possible because d is indexed by k and never advanced.
        if (allClear(_mm_or_si128(left, right)))
            continue;
        __m128i s01, s23;
        mixPairs(left, right, load4(weight + k), s01, s23);
        blender.put(d + size_t(k) * 4, s01, s23, allOpaque(_mm_and_si128(left, right)));
    }
    blendFilteredFrom(k, d, row, texel, weight, n, tint);
}

void blendCopied(uint8_t* d, const uint32_t* row, const int32_t* texel, int n, const Tint& tint) {
    const Blender blender(tint);
    const __m128i zero = _mm_setzero_si128();
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        // The table only grows: four texels three apart are side by side.
        __m128i px = texel[k + 3] - texel[k] == 3
                         ? load4(row + texel[k])
                         : _mm_setr_epi32(int(row[texel[k]]), int(row[texel[k + 1]]),
                                          int(row[texel[k + 2]]), int(row[texel[k + 3]]));
        if (allClear(px))
            continue;
        // Untinted opaque texels are the final bytes already, so they are stored without being
        // widened to 16 bits and packed again.
        if (blender.identity && allOpaque(px)) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + size_t(k) * 4), px);
            continue;
        }
        blender.put(d + size_t(k) * 4, _mm_unpacklo_epi8(px, zero), _mm_unpackhi_epi8(px, zero),
                    allOpaque(px));
    }
    blendCopiedFrom(k, d, row, texel, n, tint);
}

void blendSampled(uint8_t* d, const Sampler& smp, const Rect& source, float s, float ds, float t,
                  float dt, int n, const Tint& tint) {
    const Blender blender(tint);
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), half = _mm_set1_ps(0.5f),
                 fixed = _mm_set1_ps(65536.0f);
    const __m128 sx = _mm_set1_ps(source.x), sy = _mm_set1_ps(source.y),
                 sw = _mm_set1_ps(source.width), sh = _mm_set1_ps(source.height);
    alignas(16) int32_t uf[4], vf[4];
    alignas(16) uint32_t tl[4], tr[4], bl[4], br[4];
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        // The steps are added one at a time, as pixel by pixel they would be.
        const float s1 = s + ds, s2 = s1 + ds, s3 = s2 + ds, t1 = t + dt, t2 = t1 + dt,
                    t3 = t2 + dt;
        __m128 sv = _mm_min_ps(_mm_max_ps(_mm_setr_ps(s, s1, s2, s3), zero), one);
        __m128 tv = _mm_min_ps(_mm_max_ps(_mm_setr_ps(t, t1, t2, t3), zero), one);
        // Moved on before the skip below, so that a clear group still advances s and t for the
        // next group and for the scalar tail.
        s = s3 + ds;
        t = t3 + dt;
        __m128 u = _mm_add_ps(sx, _mm_mul_ps(sv, sw)), v = _mm_add_ps(sy, _mm_mul_ps(tv, sh));
        __m128i ufv = floorToInt(_mm_mul_ps(_mm_sub_ps(u, half), fixed));
        __m128i vfv = floorToInt(_mm_mul_ps(_mm_sub_ps(v, half), fixed));
        _mm_store_si128(reinterpret_cast<__m128i*>(uf), ufv);
        _mm_store_si128(reinterpret_cast<__m128i*>(vf), vfv);
        for (int j = 0; j < 4; ++j) {
            // The shift keeps the floor for negative values: half a texel left of 0 is -32768,
            // which gives -1, and the clamp turns that into x0.
            const int ix = uf[j] >> 16, iy = vf[j] >> 16;
            // Both neighbours are clamped separately, so at an edge of the source the edge texel
            // is mixed with itself and nothing from outside comes in.
            const int xa = std::clamp(ix, smp.x0, smp.x1), xb = std::clamp(ix + 1, smp.x0, smp.x1);
            const uint32_t* ra = smp.px + size_t(std::clamp(iy, smp.y0, smp.y1)) * smp.stride;
            const uint32_t* rb = smp.px + size_t(std::clamp(iy + 1, smp.y0, smp.y1)) * smp.stride;
            tl[j] = ra[xa];
            tr[j] = ra[xb];
            bl[j] = rb[xa];
            br[j] = rb[xb];
        }
        __m128i top0 = load4(tl), top1 = load4(tr), bottom0 = load4(bl), bottom1 = load4(br);
        if (allClear(_mm_or_si128(_mm_or_si128(top0, top1), _mm_or_si128(bottom0, bottom1))))
            continue;
        const __m128i lanes = _mm_set1_epi32(255);
        // The top eight bits of the fraction: 2.5 is 163840 in 16.16, and (163840 >> 8) & 255 is
        // 128, half way to the next texel.
        __m128i wx = _mm_and_si128(_mm_srli_epi32(ufv, 8), lanes);
        __m128i wy = _mm_and_si128(_mm_srli_epi32(vfv, 8), lanes);
        __m128i a01, a23, b01, b23;
        mixPairs(top0, top1, wx, a01, a23);
        mixPairs(bottom0, bottom1, wx, b01, b23);
        // Then top and bottom by wy, each pixel's weight in its four channels.
        __m128i wy16 = _mm_or_si128(wy, _mm_slli_epi32(wy, 16));
        __m128i iwy16 = _mm_sub_epi16(_mm_set1_epi16(256), wy16);
        __m128i w01 = _mm_unpacklo_epi32(wy16, wy16), w23 = _mm_unpackhi_epi32(wy16, wy16);
        __m128i iw01 = _mm_unpacklo_epi32(iwy16, iwy16), iw23 = _mm_unpackhi_epi32(iwy16, iwy16);
        // a01 and b01 are still in 16-bit lanes and at most 255, and the weights add up to 256, so
        // the sum is at most 65280.
        __m128i s01 =
            _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a01, iw01), _mm_mullo_epi16(b01, w01)), 8);
        __m128i s23 =
            _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a23, iw23), _mm_mullo_epi16(b23, w23)), 8);
        __m128i opaque = _mm_and_si128(_mm_and_si128(top0, top1), _mm_and_si128(bottom0, bottom1));
        blender.put(d + size_t(k) * 4, s01, s23, allOpaque(opaque));
    }
    // s and t now stand at pixel k, as the helper expects.
    blendSampledFrom(k, d, smp, source, s, ds, t, dt, n, tint);
}

#else

void blendSolid(uint8_t* d, uint32_t s, int n) {
    blendSolidFrom(0, d, s, n);
}

void mixRows(const uint32_t* a, const uint32_t* b, uint32_t w, uint32_t* out, int n) {
    mixRowsFrom(0, a, b, w, out, n);
}

void blendFiltered(uint8_t* d, const uint32_t* row, const int32_t* texel, const uint32_t* weight,
                   int n, const Tint& tint) {
    blendFilteredFrom(0, d, row, texel, weight, n, tint);
}

void blendCopied(uint8_t* d, const uint32_t* row, const int32_t* texel, int n, const Tint& tint) {
    blendCopiedFrom(0, d, row, texel, n, tint);
}

void blendSampled(uint8_t* d, const Sampler& smp, const Rect& source, float s, float ds, float t,
                  float dt, int n, const Tint& tint) {
    blendSampledFrom(0, d, smp, source, s, ds, t, dt, n, tint);
}

#endif

}  // namespace eng::spans
