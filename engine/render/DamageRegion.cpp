/*
 * Collects the changed parts of a frame. Each new rectangle is widened, then tested against the
 * stored ones and merged until no merge is worthwhile; only then is it stored, so the list stays
 * short.
 */
#include "engine/render/DamageRegion.h"

#include <cmath>

namespace eng {

namespace {

float areaOf(const Rect& r) {
    return r.empty() ? 0 : r.width * r.height;
}

// Overlapping or touching, or cheaper drawn as one.
bool worthMerging(const Rect& a, const Rect& b) {
    bool touch = a.x <= b.right() && b.x <= a.right() && a.y <= b.bottom() && b.y <= a.bottom();
    return touch || areaOf(a.united(b)) <= areaOf(a) + areaOf(b);
}

}  // namespace

void DamageRegion::add(const Rect& r) {
    if (r.empty()) {
        return;
    }
    const float l = std::floor(r.x), t = std::floor(r.y);
    // The width comes from the rounded edges: x 1.5 and width 2 give the edges 1 and 4, so width
    // 3.
    Rect merged{l, t, std::ceil(r.right()) - l, std::ceil(r.bottom()) - t};
    // A merge may make the result reach others: repeat until it stands alone.
    for (size_t i = 0; i < _rects.size();) {
        if (worthMerging(_rects[i], merged)) {
            merged = merged.united(_rects[i]);
            // The order of the list does not matter, so the last entry fills the gap.
            _rects[i] = _rects.back();
            _rects.pop_back();
            i = 0;
        } else {
            ++i;
        }
    }
    if (_rects.size() == MAX_RECTS) {
        for (const Rect& other : _rects) {
            merged = merged.united(other);
        }
        _rects.clear();
    }
    _rects.push_back(merged);
}

float DamageRegion::area() const {
    float sum = 0;
    for (const Rect& r : _rects) {
        sum += areaOf(r);
    }
    return sum;
}

}  // namespace eng
