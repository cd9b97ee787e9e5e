#pragma once

#include "engine/render/Renderer.h"

namespace eng {

// Draws nothing; counts what it was asked to draw, for tests and the headless host.
class NullRenderer : public Renderer {
  public:
    void beginFrame(int widthPx, int heightPx, Color clear) override;
    void setClip(const std::optional<Rect>& clipPx) override;
    void drawQuad(const Quad& quad) override;
    void endFrame() override;
    bool readPixels(PixelImage& out) override;

    int frames() const { return _frames; }
    // Quads of the last frame (of the frame being drawn, between beginFrame and endFrame).
    int quadsInFrame() const { return _quadsInFrame; }
    int width() const { return _width; }
    int height() const { return _height; }

  private:
    int _frames = 0;
    int _quadsInFrame = 0;
    long long _totalQuads = 0;
    int _width = 0;
    int _height = 0;
};

}  // namespace eng
