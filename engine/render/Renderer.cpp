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

Extent extentOf(const Quad& q) {
    Extent e{q.corners[0].x, q.corners[0].y, q.corners[0].x, q.corners[0].y};
    for (const Point& p : q.corners) {
        e.left = std::min(e.left, p.x);
        e.top = std::min(e.top, p.y);
        e.right = std::max(e.right, p.x);
        e.bottom = std::max(e.bottom, p.y);
    }
    return e;
}

Extent visibleExtent(const Quad& q, int widthPx, int heightPx, const std::optional<Rect>& clip) {
    Extent e = extentOf(q);
    Rect area{0, 0, float(widthPx), float(heightPx)};
    if (clip)
        area = area.intersection(*clip);
    e.left = std::max(e.left, area.x);
    e.top = std::max(e.top, area.y);
    e.right = std::min(e.right, area.right());
    e.bottom = std::min(e.bottom, area.bottom());
    return e;
}

Rect boundsOf(const Quad& q) {
    Extent e = extentOf(q);
    return Rect{e.left, e.top, e.right - e.left, e.bottom - e.top};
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
