#pragma once

#include "engine/display/DisplayObject.h"
#include "engine/render/Renderer.h"

namespace eng {

// A solid rectangle from (0, 0) to (width, height) of local space; the colour's alpha combines
// with the node's alpha.
class ColorRect : public DisplayObject {
  public:
    ColorRect(float width, float height, Color color = {255, 255, 255, 255});

    Color color() const { return _color; }
    void setColor(Color c);
    void setSize(float width, float height);
    // Resize (in the parent's units) rather than scale.
    void setWidth(float w) override;
    void setHeight(float h) override;

    Rect localBounds() const override { return {0, 0, _w, _h}; }
    void render(RenderContext& ctx) override;

  private:
    float _w, _h;
    Color _color;
};

}  // namespace eng
