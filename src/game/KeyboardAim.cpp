/*
 * Turns key presses into aim points and throws on the game, converting between points and degrees
 * so that arrow keys move in fixed steps.
 */
#include "game/KeyboardAim.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/Game.h"

// The y axis points down, so it is negated: (0, -20) gives 0 degrees and (100, 0) gives 90.
double KeyboardAim::angleOf(eng::Point aim) {
    return std::atan2(double(aim.x), -double(aim.y)) * 180 / std::numbers::pi;
}

eng::Point KeyboardAim::pointAt(double degrees) {
    double r = degrees * std::numbers::pi / 180;
    return {float(REACH * std::sin(r)), float(-REACH * std::cos(r))};
}

bool KeyboardAim::keyPressed(Game& game, eng::Key key, eng::KeyMods mods) {
    if (!game.takesAim()) {
        return false;
    }
    switch (key) {
        case eng::Key::Left:
        case eng::Key::Right: {
            // From wherever the last aim (a touch's too) left the arrow, onto the steps.
            double now = std::round(angleOf(game.aimPoint()) / STEP_DEGREES) * STEP_DEGREES;
            // An aim at 10.2 degrees has been rounded to 10.5, so Right leads to 12.
            double step = mods.shift ? BIG_STEP_DEGREES : STEP_DEGREES;
            double next = now + (key == eng::Key::Left ? -step : step);
            // From 75, a big step right would reach 84 and is held at 78.
            game.aimAt(pointAt(std::clamp(next, -MAX_DEGREES, MAX_DEGREES)));
            return true;
        }
        case eng::Key::Up:
            game.aimAt(pointAt(0));
            return true;
        case eng::Key::Space:
        case eng::Key::Enter:
            game.throwAtAim();
            return true;
        default:
            return false;
    }
}
