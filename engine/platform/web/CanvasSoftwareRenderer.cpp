/*
 * Finishes the frame in software, then reads it back and passes the pixels to the page, unless
 * it's empty.
 */
#include "engine/platform/web/CanvasSoftwareRenderer.h"

extern "C" void webhost_present(const uint8_t* rgba, int width, int height);

namespace eng {

void CanvasSoftwareRenderer::endFrame() {
    SoftwareRenderer::endFrame();
    PixelImage frame;
    if (readPixels(frame) && frame.width() > 0) {
        webhost_present(frame.data(), frame.width(), frame.height());
    }
}

}  // namespace eng
