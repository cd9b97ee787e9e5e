/*
 * Converts a pixel region and its optional frame into logical sizes by dividing by the scale.
 */
#include "engine/display/Texture.h"

namespace eng {

// A scale of zero or less becomes 1, since the size methods divide by it.
Texture::Texture(std::shared_ptr<const PixelImage> image, const Rect& regionPx,
                 std::optional<Rect> framePx, float scale)
    : _image(std::move(image)), _region(regionPx), _frame(framePx), _scale(scale > 0 ? scale : 1) {}

std::shared_ptr<Texture> Texture::fromImage(std::shared_ptr<const PixelImage> image, float scale) {
    Rect r{0, 0, image ? float(image->width()) : 0, image ? float(image->height()) : 0};
    return std::make_shared<Texture>(std::move(image), r, std::nullopt, scale);
}

float Texture::width() const {
    return (_frame ? _frame->width : _region.width) / _scale;
}
float Texture::height() const {
    return (_frame ? _frame->height : _region.height) / _scale;
}

// Frame offsets are negated: frameX -6 at scale 2 puts the region 3 units from the left.
Rect Texture::regionInFrame() const {
    float ox = _frame ? -_frame->x : 0, oy = _frame ? -_frame->y : 0;
    return {ox / _scale, oy / _scale, _region.width / _scale, _region.height / _scale};
}

}  // namespace eng
