#pragma once

#include <memory>

#include "engine/display/DisplayObject.h"
#include "engine/display/Texture.h"
#include "engine/render/Renderer.h"

namespace eng {

// A nine-slice picture: the corners keep their size, the edges stretch along one axis and the
// centre along both. `centerPx` is the stretchable centre in pixels of the texture's region
// (frame offsets are not used). Corners are drawn at (pixels / texture scale) * textureScale
// logical units, so textureScale = 1 / texturesScaleFactor keeps them at logical size for
// textures whose own scale is 1. When the image is smaller than its two corners, the corners
// shrink in proportion.
class Scale9Image : public DisplayObject {
  public:
    Scale9Image(std::shared_ptr<Texture> texture, const Rect& centerPx, float textureScale = 1);

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    float textureScale() const { return _textureScale; }

    void setSize(float width, float height);
    // Resize instead of scaling, so corners stay sharp.
    void setWidth(float w) override;
    void setHeight(float h) override;
    Color color() const { return _color; }
    void setColor(Color c);

    Rect localBounds() const override { return {0, 0, _w, _h}; }
    void render(RenderContext& ctx) override;

  private:
    float unit() const;  // logical units per texture pixel

    std::shared_ptr<Texture> _texture;
    Rect _center;
    float _textureScale;
    float _w = 0, _h = 0;
    Color _color;
};

}  // namespace eng
