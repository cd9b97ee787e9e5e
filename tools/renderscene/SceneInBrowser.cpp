// The render scene drawn by the WebGL renderer into the page's canvas; the page (tests/web)
// calls these functions and reads the canvas back.
#include <emscripten/emscripten.h>

#include <chrono>
#include <memory>

#include "engine/render/webgl/WebGlRenderer.h"
#include "renderscene/RenderScene.h"

namespace {
std::unique_ptr<renderscene::RenderScene> scene;
std::unique_ptr<eng::WebGlRenderer> renderer;
double lastDrawMs = 0;
eng::PixelImage readBack;
}  // namespace

extern "C" {

// Makes the renderer (WebGL 2 unless maxVersion is 1) and the scene; the WebGL version got, 0
// when there is no context.
EMSCRIPTEN_KEEPALIVE int sceneStart(int maxVersion) {
    eng::WebGlRenderer::Options options;
    options.canvas = "#canvas";
    options.maxVersion = maxVersion;
    options.preserveDrawingBuffer = true;
    renderer = std::make_unique<eng::WebGlRenderer>(options);
    scene = std::make_unique<renderscene::RenderScene>();
    return renderer->valid() ? renderer->webGlVersion() : 0;
}

// Draws one frame; its draw calls.
EMSCRIPTEN_KEEPALIVE int sceneDraw() {
    auto start = std::chrono::steady_clock::now();
    scene->stage().setNeedsRender();
    scene->stage().render(*renderer, renderscene::kWindowWidth, renderscene::kWindowHeight,
                          renderscene::kClear);
    lastDrawMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return renderer->drawCallsInFrame();
}

// Repaints one of the scene's pictures (the next sceneDraw must show it).
EMSCRIPTEN_KEEPALIVE void sceneChangePicture() {
    scene->changePicture();
}

EMSCRIPTEN_KEEPALIVE int sceneQuads() {
    return renderer->quadsInFrame();
}
EMSCRIPTEN_KEEPALIVE int sceneTextures() {
    return int(renderer->cachedTextures());
}
EMSCRIPTEN_KEEPALIVE int sceneUploads() {
    return renderer->uploadsInFrame();
}
EMSCRIPTEN_KEEPALIVE double sceneDrawMs() {
    return lastDrawMs;
}

// The renderer's own read-back of the frame (straight colour, top row first): the address of
// width x height x 4 bytes, 0 when it cannot read.
EMSCRIPTEN_KEEPALIVE const uint8_t* sceneReadBack() {
    return renderer->readPixels(readBack) ? readBack.data() : nullptr;
}
EMSCRIPTEN_KEEPALIVE int sceneReadBackWidth() {
    return readBack.width();
}
}

int main() {
    return 0;
}
