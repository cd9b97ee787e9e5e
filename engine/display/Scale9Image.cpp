/*
 * Draws a texture as a grid of up to nine pieces, so that resizing leaves the corners undistorted
 * while there is room for them. Each axis is cut independently into three spans, and pairing the
 * spans gives the source and destination of each piece. Width and height setters change the stored
 * size instead of the node's scale, and the cuts are worked out anew on each draw.
 */
#include "engine/display/Scale9Image.h"

#include <algorithm>
#include <cmath>

#include "engine/display/RenderContext.h"

namespace eng {

Scale9Image::Scale9Image(std::shared_ptr<Texture> texture, const Rect& centerPx, float textureScale)
    : _texture(std::move(texture)), _center(centerPx), _textureScale(textureScale) {
    if (_texture) {
        _w = _texture->region().width * unit();
        _h = _texture->region().height * unit();
    }
}

float Scale9Image::unit() const {
    // With _textureScale 1 and a texture scale of 2 this is 0.5, so a 20-pixel corner takes 10
    // units.
    return _textureScale / (_texture ? _texture->scale() : 1.0f);
}

void Scale9Image::setSize(float width, float height) {
    width = std::max(width, 0.0f);
    height = std::max(height, 0.0f);
    if (width == _w && height == _h)
        return;
    _w = width;
    _h = height;
    markChanged();
}

void Scale9Image::setWidth(float w) {
    // The stored size is multiplied by the node's scale when shown: for w = 100 at scale 2 it
    // becomes 50. A zero scale cannot be divided by, so w is then stored as given.
    setSize(scaleX() != 0 ? w / std::abs(scaleX()) : w, _h);
}

void Scale9Image::setHeight(float h) {
    setSize(_w, scaleY() != 0 ? h / std::abs(scaleY()) : h);
}

void Scale9Image::setColor(Color c) {
    if (c == _color)
        return;
    _color = c;
    markChanged();
}

namespace {
// Splits one axis into three spans: source pixels and destination logical units.
struct Axis {
    float src[4];
    float dst[4];
};

Axis splitAxis(float srcStart, float srcLen, float cStart, float cLen, float dstLen, float unit) {
    // Keep the centre inside the region.
    cStart = std::clamp(cStart, 0.0f, srcLen);
    // Limited to what remains after cStart, so the trailing span cannot be negative.
    cLen = std::clamp(cLen, 0.0f, srcLen - cStart);
    float lead = cStart, trail = srcLen - cStart - cLen;
    float leadDst = lead * unit, trailDst = trail * unit;
    float fixed = leadDst + trailDst;
    if (fixed > dstLen && fixed > 0) {
        // Ends of 30 and 10 units in a length of 20 give k = 0.5, so they become 15 and 5 and the
        // middle gets nothing.
        float k = dstLen / fixed;
        leadDst *= k;
        trailDst *= k;
    }
    Axis a;
    a.src[0] = srcStart;
    a.src[1] = srcStart + lead;
    a.src[2] = srcStart + lead + cLen;
    a.src[3] = srcStart + srcLen;
    a.dst[0] = 0;
    a.dst[1] = leadDst;
    a.dst[2] = dstLen - trailDst;
    a.dst[3] = dstLen;
    return a;
}
}  // namespace

void Scale9Image::render(RenderContext& ctx) {
    if (!_texture || !_texture->image() || _w <= 0 || _h <= 0)
        return;
    const Rect& reg = _texture->region();
    Axis ax = splitAxis(reg.x, reg.width, _center.x, _center.width, _w, unit());
    Axis ay = splitAxis(reg.y, reg.height, _center.y, _center.height, _h, unit());
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            Rect src{ax.src[i], ay.src[j], ax.src[i + 1] - ax.src[i], ay.src[j + 1] - ay.src[j]};
            Rect dst{ax.dst[i], ay.dst[j], ax.dst[i + 1] - ax.dst[i], ay.dst[j + 1] - ay.dst[j]};
            // A centre flush with the region's edge, or a middle squeezed to nothing, leaves spans
            // of zero length.
            if (src.empty() || dst.empty())
                continue;
            ctx.drawRect(_texture->image(), src, dst, _color);
        }
    }
}

}  // namespace eng
