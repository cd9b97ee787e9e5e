/*
 * Draws a rectangle from its stored size and colour, and reports a change only when one of them
 * really differs. Width and height requests change the stored size and leave the node's scale
 * alone.
 */
#include "engine/display/ColorRect.h"

#include <cmath>

#include "engine/display/RenderContext.h"

namespace eng {

ColorRect::ColorRect(float width, float height, Color color)
    : _w(width), _h(height), _color(color) {}

void ColorRect::setColor(Color c) {
    if (c == _color)
        return;
    _color = c;
    markChanged();
}

void ColorRect::setSize(float width, float height) {
    if (width == _w && height == _h)
        return;
    _w = width;
    _h = height;
    markChanged();
}

void ColorRect::setWidth(float w) {
    // Dividing by the scale turns parent units into local ones: at scale 2, a width of 100 stores
    // 50. The absolute value keeps a mirrored node's size positive, and a zero scale is not
    // divided by.
    setSize(scaleX() != 0 ? w / std::abs(scaleX()) : w, _h);
}

void ColorRect::setHeight(float h) {
    setSize(_w, scaleY() != 0 ? h / std::abs(scaleY()) : h);
}

void ColorRect::render(RenderContext& ctx) {
    ctx.drawRect(nullptr, {}, localBounds(), _color);
}

}  // namespace eng
