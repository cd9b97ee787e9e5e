// Draws the render scene with the software renderer and writes it as a PNG: the reference the
// browser's WebGL frame is compared with (tests/web).
#include <cstdio>

#include "engine/render/ImageCodec.h"
#include "engine/render/SoftwareRenderer.h"
#include "tools/renderscene/RenderScene.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
        return 2;
    }
    auto stage = renderscene::buildScene();
    eng::SoftwareRenderer renderer;
    stage->render(renderer, renderscene::kWindowWidth, renderscene::kWindowHeight,
                  renderscene::kClear);
    eng::PixelImage frame;
    if (!renderer.readPixels(frame) || !eng::savePng(frame, argv[1])) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s: %dx%d, %d quads\n", argv[1], frame.width(), frame.height(),
                renderer.quadsDrawn());
    return 0;
}
