#pragma once

#include <optional>

#include "engine/render/Renderer.h"

namespace eng {

// Draws quads into a framebuffer in memory: affine texture mapping (bilinear filtering, or
// exact texel copies when a quad is drawn unrotated at 1:1), tint multiply, source-over
// blending and an axis-aligned clip. Used for screenshots, headless frames and as the fallback.
// A pixel belongs to a quad when its centre lies inside it (the top and left edges included).
class SoftwareRenderer : public Renderer {
  public:
    void beginFrame(int widthPx, int heightPx, Color clear) override;
    void setClip(const std::optional<Rect>& clipPx) override;
    void drawQuad(const Quad& quad) override;
    void endFrame() override;
    bool readPixels(PixelImage& out) override;

    const PixelImage& framebuffer() const { return _fb; }
    // Off: always nearest texel (crisp, faster).
    void setSmoothing(bool on) { _smoothing = on; }
    int quadsDrawn() const { return _quads; }

  private:
    void fillSolid(const Quad& q, int x0, int y0, int x1, int y1);
    void drawAxisAligned(const Quad& q, int x0, int y0, int x1, int y1);
    void drawGeneral(const Quad& q, int x0, int y0, int x1, int y1);

    PixelImage _fb;
    std::optional<Rect> _clip;
    bool _smoothing = true;
    bool _finished = false;
    int _quads = 0;
};

}  // namespace eng
