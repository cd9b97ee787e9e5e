#include "controller/SwitchScan.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "controller/KeyboardController.h"
#include "engine/controls/FocusManager.h"
#include "engine/controls/KeyboardNavigator.h"
#include "engine/display/Stage.h"
#include "engine/platform/Host.h"
#include "game/AimSearch.h"
#include "game/Crystals.h"
#include "game/Game.h"
#include "game/KeyboardAim.h"
#include "model/UserSettingsModel.h"

namespace {

constexpr double FRAMES_PER_SECOND = 60;

}  // namespace

SwitchScan::SwitchScan(eng::Host& host, eng::KeyboardNavigator& navigator)
    : _host(host), _navigator(navigator) {
    UserSettingsModel::model().suscribe(this);
    afterChangeEvent(nullptr, "");
}

SwitchScan::~SwitchScan() {
    UserSettingsModel::model().unsuscribe(this);
    if (_frames != 0) {
        _host.removeFrameCallback(_frames);
        _host.stage().setTouchTaker(nullptr);
    }
}

void SwitchScan::afterChangeEvent(BaseModel*, const std::string&) {
    const bool scanning = mode() == Mode::OneSwitch;
    if (scanning && _frames == 0) {
        _framesToNextStep = std::llround(scanSeconds() * FRAMES_PER_SECOND);
        _frames = _host.addFrameCallback([this] { frame(); });
        // A click or a touch anywhere is the switch too (many switch boxes send a click), so
        // it presses what the focus is on, or throws, never what lies under the pointer; the
        // pointer's moves are not aim either.
        _host.stage().setTouchTaker([](int, eng::TouchPhase phase) {
            if (phase == eng::TouchPhase::Began) {
                eng::FocusManager::instance().deliverKey(eng::Key::Space, {});
            }
            return true;
        });
    } else if (!scanning && _frames != 0) {
        _host.removeFrameCallback(_frames);
        _frames = 0;
        _host.stage().setTouchTaker(nullptr);
    }
}

SwitchScan::Mode SwitchScan::mode() {
    const auto value = UserSettingsModel::model().getSetting(UserSettingsModel::SWITCH_MODE, "");
    if (value == ONE) {
        return Mode::OneSwitch;
    }
    return value == TWO ? Mode::TwoSwitches : Mode::Off;
}

double SwitchScan::scanSeconds() {
    const auto value = UserSettingsModel::model().getSetting(UserSettingsModel::SCAN_SECONDS,
                                                             DEFAULT_SCAN_SECONDS);
    const double seconds = value.is_number() ? value.get<double>() : DEFAULT_SCAN_SECONDS;
    return std::isfinite(seconds) ? std::clamp(seconds, MIN_SCAN_SECONDS, MAX_SCAN_SECONDS)
                                  : DEFAULT_SCAN_SECONDS;
}

bool SwitchScan::keyPressed(eng::Key key, eng::KeyMods mods, bool inMission) {
    (void)mods;
    if (mode() != Mode::TwoSwitches || key != eng::Key::Tab || !inMission || !Game::game()) {
        return false;
    }
    aimAtNextCrystal(*Game::game());
    return true;
}

void SwitchScan::frame() {
    if (mode() != Mode::OneSwitch) {
        return;
    }
    if (KeyboardController::inMission()) {
        if (Game* game = Game::game(); game && game->takesAim()) {
            sweepAim(*game);
        }
        return;
    }
    // The menus: one step of the focus every scan interval.
    if (--_framesToNextStep > 0) {
        return;
    }
    _framesToNextStep = std::llround(scanSeconds() * FRAMES_PER_SECOND);
    _navigator.keyPressed(eng::Key::Tab, {});
}

double SwitchScan::degreesOf(float fieldRadians) {
    // The field's angle (atan2 of the stage's y down, x right) as degrees from straight up.
    return double(fieldRadians) * 180 / std::numbers::pi + 90;
}

std::vector<SwitchScan::CrystalAim> SwitchScan::crystalAims(Game& game) {
    std::vector<CrystalAim> aims;
    const Crystals& field = game.crystals();
    for (size_t i = 0; i < field.shootableAngles().size(); ++i) {
        const double degrees = degreesOf(field.shootableAngles()[i]);
        if (std::fabs(degrees) <= KeyboardAim::MAX_DEGREES) {
            aims.push_back({degrees, field.shootableCrystals()[i]});
        }
    }
    std::sort(aims.begin(), aims.end(),
              [](const CrystalAim& a, const CrystalAim& b) { return a.degrees < b.degrees; });
    return aims;
}

double SwitchScan::steadyAim(Game& game, const CrystalAim& aim) {
    // The sweep's direction may only graze the crystal; the middle of the run of directions
    // that reach it is the one a throw keeps to.
    constexpr float SPAN = float(3 * std::numbers::pi / 180);
    constexpr float STEP = float(0.1 * std::numbers::pi / 180);
    const auto radians = float((aim.degrees - 90) * std::numbers::pi / 180);
    AimSearch search(game);
    const std::optional<float> steady =
        search.steadyAngle(*aim.crystal, radians - SPAN, radians + SPAN, STEP);
    const double degrees = steady ? degreesOf(*steady) : aim.degrees;
    return std::clamp(degrees, -KeyboardAim::MAX_DEGREES, KeyboardAim::MAX_DEGREES);
}

void SwitchScan::sweepAim(Game& game) {
    if (_pauseFrames > 0) {
        --_pauseFrames;
        return;
    }
    const double now = KeyboardAim::angleOf(game.aimPoint());
    double next = now + _direction * SWEEP_DEGREES_PER_FRAME;
    if (std::fabs(next) >= KeyboardAim::MAX_DEGREES) {
        next = std::clamp(next, -KeyboardAim::MAX_DEGREES, KeyboardAim::MAX_DEGREES);
        _direction = -_direction;
    }
    // Passing a crystal's direction: stop on it exactly for a scan interval.
    for (const CrystalAim& aim : crystalAims(game)) {
        const bool passed = (now - aim.degrees) * (next - aim.degrees) <= 0 &&
                            std::fabs(aim.degrees - _pausedAt) > 1e-6;
        if (passed) {
            next = steadyAim(game, aim);
            _pausedAt = aim.degrees;
            _pauseFrames = std::llround(scanSeconds() * FRAMES_PER_SECOND);
            break;
        }
    }
    if (std::fabs(next - _pausedAt) > 2 * SWEEP_DEGREES_PER_FRAME && _pauseFrames == 0) {
        _pausedAt = 1000;  // moved on: the same crystal may stop the sweep on the way back
    }
    game.aimAt(KeyboardAim::pointAt(next));
}

void SwitchScan::aimAtNextCrystal(Game& game) {
    const std::vector<CrystalAim> aims = crystalAims(game);
    if (aims.empty()) {
        return;
    }
    // On from the crystal last aimed at, left to right, round to the first again.
    auto next = std::find_if(aims.begin(), aims.end(),
                             [this](const CrystalAim& a) { return a.degrees > _pausedAt + 1e-6; });
    if (next == aims.end()) {
        next = aims.begin();
    }
    _pausedAt = next->degrees;
    game.aimAt(KeyboardAim::pointAt(steadyAim(game, *next)));
}
