/*
 * Draws a texture stretched over a size the image stores itself, so swapping the picture need not
 * alter the layout. The setters return early when nothing differs and otherwise call
 * markChanged(). At draw time render() scales the texture's region by the ratio of stored size to
 * texture size.
 */
#include "engine/display/Image.h"

#include "engine/display/RenderContext.h"

namespace eng {

Image::Image(std::shared_ptr<Texture> texture) : _texture(std::move(texture)) {
    readjustSize();
}

void Image::setTexture(std::shared_ptr<Texture> texture, bool readjust) {
    if (texture == _texture)
        return;
    _texture = std::move(texture);
    if (readjust)
        readjustSize();
    markChanged();
}

void Image::readjustSize() {
    float w = _texture ? _texture->width() : 0, h = _texture ? _texture->height() : 0;
    if (w == _w && h == _h)
        return;
    _w = w;
    _h = h;
    markChanged();
}

void Image::setColor(Color c) {
    if (c == _color)
        return;
    _color = c;
    markChanged();
}

void Image::render(RenderContext& ctx) {
    if (!_texture || !_texture->image() || _texture->width() <= 0 || _texture->height() <= 0)
        return;
    // Map the texture's logical rectangle onto the image's size; the region keeps its place
    // inside the (untrimmed) frame.
    float sx = _w / _texture->width(), sy = _h / _texture->height();
    // Shown at _w = 200, a 100-wide texture gives sx = 2, so a region at x = 10 is drawn from x =
    // 20.
    Rect r = _texture->regionInFrame();
    ctx.drawRect(_texture->image(), _texture->region(),
                 {r.x * sx, r.y * sy, r.width * sx, r.height * sy}, _color);
}

}  // namespace eng
