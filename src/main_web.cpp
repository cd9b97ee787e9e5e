// The web program: the game in the page's canvas on the web host. The data folder is read from
// the server below Settings::dataPath; the page's query string gives the start parameters.
#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Main.h"
#include "controller/AppController.h"
#include "controller/UiScreensController.h"
#include "engine/platform/web/WebHost.h"
#include "engine/render/webgl/WebGlRenderer.h"
#include "general/Settings.h"
#include "model/Assets.h"
#include "model/HandedOver.h"
#include "model/PlayerModel.h"
#include "model/ProgressTransfer.h"
#ifdef SHARDMINE_PAGE_TEST_HOOKS
#include "PageTestHooks.h"  // tests/web/hooks: only in the site the browser tests build
#include "general/Settings.h"
#endif

namespace {

// The page keeps both for as long as it is open.
eng::WebHost* webHost = nullptr;
Main* game = nullptr;

// The picture set a window filling the screen would choose, in either orientation (the
// largest set a window of this device may need).
std::string largestSetOfScreen() {
    double ratio = emscripten_get_device_pixel_ratio();
    double w = EM_ASM_DOUBLE({ return screen.width || 0; }) * (ratio > 0 ? ratio : 1);
    double h = EM_ASM_DOUBLE({ return screen.height || 0; }) * (ratio > 0 ? ratio : 1);
    eng::WindowSize window = webHost->windowSize();
    auto rank = [](const std::string& s) { return s == "ld" ? 0 : s == "sd" ? 1 : 2; };
    std::string largest = Settings::resId;
    for (auto [width, height] : {std::pair{w, h}, std::pair{h, w},
                                 std::pair{double(window.width), double(window.height)}}) {
        if (width > 0 && height > 0) {
            StageFit fit = fitStage(width, height);
            std::string set =
                Settings::resolutionSetFor(fit.viewport.height / Settings::getHeight());
            if (rank(set) > rank(largest)) {
                largest = set;
            }
        }
    }
    return largest;
}

// Once the chosen set has loaded, the offline cache also keeps every other set up to the
// largest a window of this device may choose: a bigger window, or the same profile in a
// bigger browser, then still starts without a connection.
void askToKeepSets() {
    std::vector<std::string> paths;
    std::string largest = largestSetOfScreen();
    for (const char* set : {"ld", "sd", "hd"}) {
        for (const std::string& path : Assets::cataloguePaths(set)) {
            if (std::find(paths.begin(), paths.end(), path) == paths.end()) {
                paths.push_back(path);
            }
        }
        if (largest == set) {
            break;
        }
    }
    webHost->keepForOffline(paths);
}

// A little after the entry screen, so that a first visit's own files have the school's line
// to themselves.
constexpr int KEEP_SETS_AFTER_MS = 3000;

void keepSetsForOffline() {
    if (!Assets::model().loadComplete()) {
        webHost->setTimeout(500, keepSetsForOffline);
        return;
    }
    webHost->setTimeout(KEEP_SETS_AFTER_MS, askToKeepSets);
}

std::string jsonText(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The page's answer; what was taken shows on the menu at once.
std::string answered(const handedover::Outcome& outcome) {
    if (outcome.ok) {
        if (UiScreensController* screens = UiScreensController::instance()) {
            screens->handedOver();
        }
    }
    auto flag = [](bool on) { return on ? std::string("true") : std::string("false"); };
    return "{\"handled\":" + flag(outcome.handled) + ",\"ok\":" + flag(outcome.ok) +
           ",\"message\":" + jsonText(outcome.message) + "}";
}

}  // namespace

// What the page hands over: the address's fragment at start ("#set=…", "#class=…") and files
// dropped on the page or chosen. The answer is JSON: {"handled":…,"ok":…,"message":"…"}.
extern "C" EMSCRIPTEN_KEEPALIVE const char* shardmine_open_fragment(const char* fragment) {
    static std::string answer;
    answer = answered(handedover::openFragment(fragment ? fragment : ""));
    return answer.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* shardmine_open_file(const char* text, int size) {
    static std::string answer;
    answer = answered(handedover::openFile(text ? std::string(text, size_t(size)) : ""));
    return answer.c_str();
}

// "Save my progress": the current player's progress file and the name to offer it under, as
// JSON {"name":"…","text":"…"}; null when no player is chosen.
extern "C" EMSCRIPTEN_KEEPALIVE const char* shardmine_progress_file() {
    static std::string answer;
    const std::string player = PlayerModel::model().userName();
    std::optional<std::string> text =
        player.empty() ? std::nullopt : progresstransfer::progressText(player);
    answer = text ? "{\"name\":" + jsonText(progresstransfer::suggestedFileName(player)) +
                        ",\"text\":" + jsonText(*text) + "}"
                  : "null";
    return answer.c_str();
}

int main() {
    eng::WebHost::Config config;
    config.stage = Settings::stageSize;
    config.dataUrl = AppController::WEB_DATA_PATH;
    // The catalogue of the chosen set, once loading has fixed the set.
    config.filesToPrefetch = [] {
        return Settings::resolutionSetLocked() ? Assets::cataloguePaths(Settings::resId)
                                               : std::vector<std::string>{};
    };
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
    game = new Main(*webHost);
#ifdef SHARDMINE_PAGE_TEST_HOOKS
    pagetest::install(*webHost, webGl, *game);
#endif
    keepSetsForOffline();
    webHost->run();
    return 0;
}
