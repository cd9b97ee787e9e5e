/*
 * Adds up render time in milliseconds, from just before the inner beginFrame to just after the
 * inner endFrame.
 */
#include "engine/platform/web/TimedRenderer.h"

#include <emscripten.h>

namespace eng {

void TimedRenderer::beginFrame(int widthPx, int heightPx, Color clear) {
    _start = emscripten_get_now();
    _inner->beginFrame(widthPx, heightPx, clear);
}

void TimedRenderer::endFrame() {
    _inner->endFrame();
    _renderMs += emscripten_get_now() - _start;
}

}  // namespace eng
