#pragma once

#include <memory>
#include <optional>

#include "engine/geom/Geom.h"
#include "engine/render/Renderer.h"

namespace eng {

// A rectangle of a shared picture. `scale` is pixels per logical unit (the resolution set's
// factor), so the texture's logical size is its pixel size / scale. An optional frame (pixels,
// as in atlas descriptors: frameX/frameY are minus the offset of the trimmed region inside the
// untrimmed picture) restores the untrimmed size and places the region inside it.
class Texture {
  public:
    Texture(std::shared_ptr<const PixelImage> image, const Rect& regionPx,
            std::optional<Rect> framePx = std::nullopt, float scale = 1);

    // A texture covering the whole picture.
    static std::shared_ptr<Texture> fromImage(std::shared_ptr<const PixelImage> image,
                                              float scale = 1);

    const PixelImage* image() const { return _image.get(); }
    const Rect& region() const { return _region; }
    const std::optional<Rect>& frame() const { return _frame; }
    float scale() const { return _scale; }

    // Logical size (untrimmed when a frame is given).
    float width() const;
    float height() const;
    // Where the region's pixels go inside the logical (untrimmed) rectangle, in logical units.
    Rect regionInFrame() const;

  private:
    std::shared_ptr<const PixelImage> _image;
    Rect _region;
    std::optional<Rect> _frame;
    float _scale;
};

}  // namespace eng
