#pragma once

#include "engine/render/Renderer.h"

namespace testquads {

// An unturned quad at (x, y) of w x h window pixels showing the whole picture (solid when null).
inline eng::Quad upright(float x, float y, float w, float h, eng::Color tint,
                         const eng::PixelImage* image) {
    eng::Quad q;
    q.image = image;
    q.source = image ? eng::Rect{0, 0, float(image->width()), float(image->height())} : eng::Rect{};
    q.corners = {eng::Point{x, y}, eng::Point{x + w, y}, eng::Point{x + w, y + h},
                 eng::Point{x, y + h}};
    q.tint = tint;
    return q;
}

}  // namespace testquads
