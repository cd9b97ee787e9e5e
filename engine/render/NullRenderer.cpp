/*
 * Counts quads and finished frames and remembers the frame size; beginFrame restarts the per-frame
 * count, while the totals keep growing across frames.
 */
#include "engine/render/NullRenderer.h"

namespace eng {

void NullRenderer::beginFrame(int widthPx, int heightPx, Color) {
    _width = widthPx;
    _height = heightPx;
    _quadsInFrame = 0;
}

void NullRenderer::setClip(const std::optional<Rect>&) {}

void NullRenderer::drawQuad(const Quad&) {
    ++_quadsInFrame;
    ++_totalQuads;
}

void NullRenderer::endFrame() {
    ++_frames;
}

bool NullRenderer::readPixels(PixelImage&) {
    return false;
}

}  // namespace eng
