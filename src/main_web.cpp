// The web program: the game in the page's canvas on the web host. The data folder is read from
// the server below Settings::dataPath; the page's query string gives the start parameters.
#include <memory>

#include "Main.h"
#include "controller/AppController.h"
#include "engine/platform/web/WebHost.h"
#include "engine/render/webgl/WebGlRenderer.h"
#ifdef SHARDMINE_PAGE_TEST_HOOKS
#include "PageTestHooks.h"  // tests/web/hooks: only in the site the browser tests build
#endif

namespace {

// The page keeps both for as long as it is open.
eng::WebHost* webHost = nullptr;
Main* game = nullptr;

}  // namespace

int main() {
    eng::WebHost::Config config;
    config.dataUrl = AppController::WEB_DATA_PATH;
    // The page starts the program only where WebGL exists; should the context still fail, the
    // software renderer draws instead onto a 2D canvas.
    auto renderer = std::make_unique<eng::WebGlRenderer>();
    eng::WebGlRenderer* webGl = nullptr;  // owned by the host; null on the software fallback
    if (renderer->valid()) {
        webGl = renderer.get();
        config.renderer = std::move(renderer);
    }
    webHost = new eng::WebHost(std::move(config));
    if (webGl) {
        webGl->setContextRestoredCallback([] { webHost->stage().setNeedsRender(); });
    }
#ifdef SHARDMINE_PAGE_TEST_HOOKS
    pagetest::install(*webHost, webGl);
#endif
    game = new Main(*webHost);
    webHost->run();
    return 0;
}
