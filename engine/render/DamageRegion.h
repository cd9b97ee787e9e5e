#pragma once

#include <vector>

#include "engine/geom/Geom.h"

namespace eng {

// The part of a frame to draw again, as a few rectangles of whole window pixels. Rectangles that
// overlap or touch are merged, and so are two whose bounding box costs no more than the two
// apart; past a handful, all become one bounding box (each rectangle is a pass over the frame's
// quads, so a few large ones beat many small ones).
class DamageRegion {
  public:
    static constexpr size_t MAX_RECTS = 8;

    void clear() { _rects.clear(); }
    // Adds a rectangle, widened to whole pixels.
    void add(const Rect& r);
    const std::vector<Rect>& rects() const { return _rects; }
    bool empty() const { return _rects.empty(); }
    // The pixels covered, overlaps counted once per rectangle (an upper bound).
    float area() const;

  private:
    std::vector<Rect> _rects;
};

}  // namespace eng
