/*
 * Plain float value types for 2D geometry, without shared state: each operation returns a new
 * value. Rectangles store a corner and a size, and derive their far edges on demand. Matrices
 * carry points and rectangles between coordinate spaces, and inversion gives the way back.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace eng {

struct Point {
    float x = 0;
    float y = 0;
};

// The logical stage's size in stage units; the program names it (the engine has none of its
// own).
struct StageSize {
    float width = 0;
    float height = 0;
    bool valid() const { return width > 0 && height > 0; }
};

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    float left() const { return x; }
    float top() const { return y; }
    float right() const { return x + width; }
    float bottom() const { return y + height; }
    bool empty() const { return width <= 0 || height <= 0; }
    // Right and bottom edges are outside, so a point on the border of two adjoining rectangles
    // belongs to one only.
    bool contains(Point p) const { return p.x >= x && p.y >= y && p.x < right() && p.y < bottom(); }

    Rect intersection(const Rect& o) const {
        float l = std::max(x, o.x), t = std::max(y, o.y);
        float r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        if (r <= l || b <= t)
            return Rect{l, t, 0, 0};
        return Rect{l, t, r - l, b - t};
    }
    // Empty rectangles count too: {0,0,0,0} united with {10,10,5,5} gives {0,0,15,15}.
    Rect united(const Rect& o) const {
        float l = std::min(x, o.x), t = std::min(y, o.y);
        float r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
        return Rect{l, t, r - l, b - t};
    }
    bool operator==(const Rect&) const = default;
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Point transform(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

    // this * other: apply `other` first, then this.
    Matrix operator*(const Matrix& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    Matrix inverted() const {
        float det = a * d - b * c;
        // A collapsed transform has no inverse; the identity stands in and avoids dividing by
        // zero.
        if (det == 0)
            return Matrix{};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The offset is undone after the scaling: scale 2 with tx 10 inverts to 0.5 and -5, so 3
        // becomes 16 and then 3 again.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }

    // Axis-aligned bounds of a rectangle after this transform.
    Rect transformRect(const Rect& r) const {
        // Rotation can make any corner the extreme one: a quarter turn (a=0, b=1, c=-1, d=0) takes
        // {0,0,2,1} to {-1,0,1,2}.
        Point p[4] = {transform({r.x, r.y}), transform({r.right(), r.y}),
                      transform({r.right(), r.bottom()}), transform({r.x, r.bottom()})};
        float l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
        for (auto& q : p) {
            l = std::min(l, q.x);
            t = std::min(t, q.y);
            rr = std::max(rr, q.x);
            bb = std::max(bb, q.y);
        }
        return {l, t, rr - l, bb - t};
    }
};

}  // namespace eng
