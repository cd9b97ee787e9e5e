#pragma once

#include <memory>

#include "engine/display/DisplayObject.h"
#include "engine/display/Texture.h"
#include "engine/render/Renderer.h"

namespace eng {

// Draws a texture over the rectangle (0, 0, width, height) of local space. Its size starts as
// the texture's logical size (pixels / texture scale); scaling or setWidth stretches it.
class Image : public DisplayObject {
  public:
    explicit Image(std::shared_ptr<Texture> texture);

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    // Swaps the picture. By default the image keeps its current size (frames of one animation
    // share a size); readjust = true takes the new texture's size.
    void setTexture(std::shared_ptr<Texture> texture, bool readjust = false);
    // Takes the texture's logical size again.
    void readjustSize();

    // Colour multiplied into the picture (white leaves it unchanged).
    Color color() const { return _color; }
    void setColor(Color c);

    Rect localBounds() const override { return {0, 0, _w, _h}; }
    void render(RenderContext& ctx) override;

  private:
    std::shared_ptr<Texture> _texture;
    float _w = 0, _h = 0;
    Color _color;
};

}  // namespace eng
