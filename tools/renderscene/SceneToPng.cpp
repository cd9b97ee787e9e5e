// Draws the render scene with the software renderer and writes it as a PNG: the reference the
// browser's WebGL frame is compared with (tests/web). Beside OUT.png it writes OUT-changed.png,
// the next frame after the scene repainted one of its pictures.
#include <cstdio>
#include <string>

#include "engine/render/ImageCodec.h"
#include "engine/render/SoftwareRenderer.h"
#include "renderscene/RenderScene.h"

namespace {

bool drawTo(renderscene::RenderScene& scene, eng::SoftwareRenderer& renderer,
            const std::string& path) {
    scene.stage().render(renderer, renderscene::kWindowWidth, renderscene::kWindowHeight,
                         renderscene::kClear);
    eng::PixelImage frame;
    if (!renderer.readPixels(frame) || !eng::savePng(frame, path)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s: %dx%d, %d quads\n", path.c_str(), frame.width(), frame.height(),
                renderer.quadsDrawn());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
        return 2;
    }
    std::string out = argv[1];
    std::string changed = out.size() > 4 && out.ends_with(".png")
                              ? out.substr(0, out.size() - 4) + "-changed.png"
                              : out + "-changed.png";
    renderscene::RenderScene scene;
    eng::SoftwareRenderer renderer;
    if (!drawTo(scene, renderer, out))
        return 1;
    scene.changePicture();
    return drawTo(scene, renderer, changed) ? 0 : 1;
}
