#include "engine/render/Renderer.h"

#include <algorithm>

namespace eng {

namespace {

// Coordinates beyond these cannot come from a sensible scene (the corners are window pixels,
// the source picture pixels).
constexpr float MAX_CORNER = 16777216.0f;  // 2^24
constexpr float MAX_SOURCE = 16384.0f;

bool inRange(float v, float limit) {
    return v >= -limit && v <= limit;  // false for NaN too
}

}  // namespace

Rect boundsOf(const Quad& q) {
    float l = q.corners[0].x, t = q.corners[0].y, r = l, b = t;
    for (const Point& p : q.corners) {
        l = std::min(l, p.x);
        t = std::min(t, p.y);
        r = std::max(r, p.x);
        b = std::max(b, p.y);
    }
    return Rect{l, t, r - l, b - t};
}

bool drawable(const Quad& q) {
    for (const Point& p : q.corners) {
        if (!inRange(p.x, MAX_CORNER) || !inRange(p.y, MAX_CORNER)) {
            return false;
        }
    }
    if (!q.image) {
        return true;
    }
    const Rect& s = q.source;
    return inRange(s.x, MAX_SOURCE) && inRange(s.y, MAX_SOURCE) && inRange(s.right(), MAX_SOURCE) &&
           inRange(s.bottom(), MAX_SOURCE);
}

}  // namespace eng
