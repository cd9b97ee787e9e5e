// The page's hooks for the browser tests (tests/web): what a test reads of the screen, and
// drawing and stepping frames on request. Built into the web program only for the tests' site
// (SHARDMINE_PAGE_TEST_HOOKS); they answer only with the test parameter (?istest=1) even then.
#include "PageTestHooks.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>

#include "Main.h"
#include "controller/GameController.h"
#include "controller/KeyboardController.h"
#include "engine/controls/Button.h"
#include "engine/controls/KeyboardNavigator.h"
#include "engine/controls/ToggleButton.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/platform/web/WebHost.h"
#include "engine/render/webgl/WebGlRenderer.h"
#include "game/Crystals.h"
#include "game/Game.h"
#include "game/KeyboardAim.h"
#include "general/Settings.h"
#include "model/AppModel.h"
#include "model/GameModel.h"
#include "model/PlayerModel.h"
#include "model/ScreensModel.h"
#include "model/UserSettingsModel.h"
#include "src/game/AnswerAim.h"
#include "views/dialogs/GameEnd.h"
#include "views/dialogs/HighScore.h"
#include "views/dialogs/HighScores.h"
#include "views/dialogs/SettingsDlg.h"
#include "views/ui/SelectLevel.h"

namespace {

eng::WebHost* webHost = nullptr;
eng::WebGlRenderer* webGl = nullptr;  // owned by the host; null on the software fallback
const Main* program = nullptr;

// Text for JSON strings.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// How far a finger finds the button through its centre, across and down, in CSS pixels (the
// stage's own finger rule, probed a CSS pixel at a time).
eng::Point fingerArea(eng::Stage& stage, eng::Button& button, eng::Point centre) {
    const double ratio = emscripten_get_device_pixel_ratio();
    const float unitsPerCss =
        float((ratio > 0 ? ratio : 1) / std::max(stage.viewportMatrix().a, 1e-6f));
    auto takes = [&](eng::Point p) {
        for (eng::DisplayObject* n = stage.hitTestStage(p, true); n; n = n->parent()) {
            if (n == &button) {
                return true;
            }
        }
        return false;
    };
    auto reach = [&](float dx, float dy) {
        int steps = 0;
        while (steps < 400 && takes({centre.x + dx * float(steps + 1) * unitsPerCss,
                                     centre.y + dy * float(steps + 1) * unitsPerCss})) {
            ++steps;
        }
        return float(steps);
    };
    if (!takes(centre)) {
        return {0, 0};
    }
    return {reach(-1, 0) + reach(1, 0) + 1, reach(0, -1) + reach(0, 1) + 1};
}

void walkShown(eng::DisplayObject& node, const std::function<void(eng::DisplayObject&)>& visit) {
    if (!node.visible()) {
        return;
    }
    visit(node);
    if (auto* c = dynamic_cast<eng::DisplayObjectContainer*>(&node)) {
        for (eng::DisplayObject* child : c->children()) {
            walkShown(*child, visit);
        }
    }
}

// Window pixels to the page's CSS pixels, where a browser test touches.
eng::Point toCss(eng::Point px) {
    double ratio = emscripten_get_device_pixel_ratio();
    return {float(px.x / (ratio > 0 ? ratio : 1)), float(px.y / (ratio > 0 ? ratio : 1))};
}

std::string point(eng::Point p) {
    std::ostringstream out;
    out << "{\"x\":" << p.x << ",\"y\":" << p.y << "}";
    return out.str();
}

// What a browser test reads of the screen, as JSON; only with the test parameter (?istest=1),
// "null" otherwise, so the normal page tells nothing.
std::string testQuery(const std::string& what) {
    if (!Settings::isTest || !webHost) {
        return "null";
    }
    eng::Stage& stage = webHost->stage();
    if (what == "texts") {
        std::string out = "[";
        walkShown(stage, [&](eng::DisplayObject& node) {
            if (auto* t = dynamic_cast<eng::TextField*>(&node); t && !t->text().empty()) {
                out += (out.size() > 1 ? "," : "") + quoted(t->text());
            }
        });
        return out + "]";
    }
    if (what == "buttons") {
        std::string out = "[";
        walkShown(stage, [&](eng::DisplayObject& node) {
            if (auto* b = dynamic_cast<eng::Button*>(&node)) {
                eng::Rect r = b->getBounds(&stage);
                eng::Point centre{r.x + r.width / 2, r.y + r.height / 2};
                eng::Point c = toCss(stage.viewportMatrix().transform(centre));
                eng::Point touch = fingerArea(stage, *b, centre);
                out += std::string(out.size() > 1 ? "," : "") + "{\"label\":" + quoted(b->label()) +
                       ",\"x\":" + std::to_string(c.x) + ",\"y\":" + std::to_string(c.y) +
                       ",\"touchWidth\":" + std::to_string(touch.x) +
                       ",\"touchHeight\":" + std::to_string(touch.y) + "}";
            }
        });
        return out + "]";
    }
    auto* layer = dynamic_cast<GameController*>(AppModel::model().game());
    Game* g = layer ? &layer->game() : nullptr;
    if (what == "status") {
        const UserSettingsModel& settings = UserSettingsModel::model();
        auto flag = [](bool on) { return on ? std::string("true") : std::string("false"); };
        return "{\"app\":" + std::to_string(AppModel::model().appStatus()) +
               ",\"game\":" + std::to_string(GameModel::model().status()) +
               ",\"screen\":" + quoted(ScreensModel::model().currentScreen()) +
               ",\"player\":" + quoted(PlayerModel::model().displayName()) +
               ",\"music\":" + flag(settings.isOn(UserSettingsModel::MUSIC_ACTIVE)) +
               ",\"sound\":" + flag(settings.isOn(UserSettingsModel::SFX_ACTIVE)) +
               ",\"takesTouches\":" + flag(g && g->takesTouches()) + "}";
    }
    if (what == "focus") {
        // The label of the button the keyboard's (or the switch's) focus is on.
        auto* button = program
                           ? dynamic_cast<eng::Button*>(program->keyboard().navigator().focused())
                           : nullptr;
        return quoted(button ? button->label() : "");
    }
    if (what == "aim" && g && g->takesAim()) {
        // Where the aim points (degrees from straight up) and whether a crystal that answers
        // the question lies that way, as a switch user sees the sweep rest on it.
        const double aim = KeyboardAim::angleOf(g->aimPoint());
        bool onAnswer = false;
        const Crystals& field = g->crystals();
        for (size_t i = 0; i < field.shootableCrystals().size(); ++i) {
            const double degrees = field.shootableAngles()[i] * 180 / std::numbers::pi + 90;
            onAnswer = onAnswer || (std::fabs(degrees - aim) < 3.5 &&
                                    playtest::answersQuestion(*field.shootableCrystals()[i]));
        }
        std::ostringstream out;
        out << "{\"degrees\":" << aim << ",\"onAnswer\":" << (onAnswer ? "true" : "false") << "}";
        return out.str();
    }
    if (what == "answer" && g && g->takesTouches()) {
        // Where a finger touches to throw at a crystal that answers the question.
        if (std::optional<eng::Point> target = playtest::findAnswerTarget(*g)) {
            eng::Point touch = playtest::throwTouchPoint(*g, *target);
            return point(toCss(stage.viewportMatrix().transform(g->localToGlobal(touch))));
        }
    }
    if (what == "controls") {
        // The picture buttons a test needs, where they are shown (by the views' own accessors).
        std::string out = "{";
        auto add = [&](const char* name, eng::DisplayObject& node) {
            if (!node.visible() || !node.stage()) {
                return;
            }
            eng::Rect r = node.getBounds(&stage);
            out += std::string(out.size() > 1 ? "," : "") + quoted(name) + ":" +
                   point(toCss(
                       stage.viewportMatrix().transform({r.x + r.width / 2, r.y + r.height / 2})));
        };
        walkShown(stage, [&](eng::DisplayObject& node) {
            if (auto* levels = dynamic_cast<SelectLevel*>(&node)) {
                add("play", levels->playButton());
            } else if (auto* end = dynamic_cast<GameEnd*>(&node)) {
                add("highScores", end->highScoresButton());
            }
        });
        if (SettingsDlg::instance().isOpen()) {
            add("music", SettingsDlg::instance().musicSwitch());
            add("sound", SettingsDlg::instance().sfxSwitch());
        }
        if (HighScores::instance().isOpen()) {
            add("closeHighScores", HighScores::instance().closeButton());
        }
        return out + "}";
    }
    if (what == "highScores") {
        if (!HighScores::instance().isOpen()) {
            return "null";
        }
        std::string out = "[";
        for (int32_t k = 0; k < int32_t(HighScores::ROWS); ++k) {
            const HighScore& row = HighScores::instance().row(k);
            out += std::string(k ? "," : "") + "[" + quoted(row.player().text()) + "," +
                   quoted(row.score().text()) + "]";
        }
        return out + "]";
    }
    if (what == "audio") {
        return webHost->audioInfo();
    }
    if (what == "frame") {
        std::ostringstream out;
        out << "{\"tickMs\":" << webHost->lastTickMs()
            << ",\"renderMs\":" << webHost->lastRenderMs()
            << ",\"webgl\":" << (webGl ? webGl->webGlVersion() : 0)
            << ",\"drawCalls\":" << (webGl ? webGl->drawCallsInFrame() : 0)
            << ",\"quads\":" << (webGl ? webGl->quadsInFrame() : 0)
            << ",\"textures\":" << (webGl ? webGl->cachedTextures() : 0)
            << ",\"fromFiles\":" << (webGl ? webGl->picturesFromFiles() : 0) << "}";
        return out.str();
    }
    return "null";
}

}  // namespace

namespace pagetest {

void install(eng::WebHost& host, eng::WebGlRenderer* renderer, const Main& game) {
    webHost = &host;
    webGl = renderer;
    program = &game;
}

}  // namespace pagetest

// Draws the frame now, for a test that reads the canvas in the same task; only with the test
// parameter.
extern "C" EMSCRIPTEN_KEEPALIVE void shardmine_test_render() {
    if (Settings::isTest && webHost) {
        webHost->renderNow();
    }
}

// Runs exactly that many logic frames now and from then on only when asked, as the headless
// host steps them (a test compares a frame with the headless render of the same frame); only
// with the test parameter.
extern "C" EMSCRIPTEN_KEEPALIVE void shardmine_test_step(int frames) {
    if (Settings::isTest && webHost && frames >= 0) {
        webHost->stepFrames(frames);
    }
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* shardmine_test_query(const char* what) {
    static std::string answer;
    answer = testQuery(what ? what : "");
    return answer.c_str();
}
