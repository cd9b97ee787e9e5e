#pragma once

#include <memory>

#include "engine/render/Renderer.h"

namespace eng {

// Passes every call on to the renderer it owns and adds the time from beginFrame to the end
// of endFrame to a counter: the page's render time per frame.
class TimedRenderer : public Renderer {
  public:
    TimedRenderer(std::unique_ptr<Renderer> inner, double& renderMs)
        : _inner(std::move(inner)), _renderMs(renderMs) {}

    void beginFrame(int widthPx, int heightPx, Color clear) override;
    void setClip(const std::optional<Rect>& clipPx) override { _inner->setClip(clipPx); }
    void drawQuad(const Quad& quad) override { _inner->drawQuad(quad); }
    void endFrame() override;
    bool readPixels(PixelImage& out) override { return _inner->readPixels(out); }
    bool upload(const PixelImage& image) override { return _inner->upload(image); }
    void forget(uint64_t imageId) override { _inner->forget(imageId); }

    Renderer& inner() { return *_inner; }

  private:
    std::unique_ptr<Renderer> _inner;
    double& _renderMs;
    double _start = 0;
};

}  // namespace eng
