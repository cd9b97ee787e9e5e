#pragma once

#include "engine/geom/Geom.h"
#include "engine/platform/Keys.h"

class Game;

// Aiming and throwing without a touch: Left and Right turn the same arrow (and dwarf) as a
// touch would, Up points it straight up, Space or Enter throws. The steps are 1.5 degrees, a
// third of the spacing of the directions the wall is swept in before each question, so every
// crystal a question can be about lies on a step; Shift turns by 9 degrees.
class KeyboardAim {
  public:
    static constexpr double STEP_DEGREES = 1.5;
    static constexpr double BIG_STEP_DEGREES = 9;
    // The widest aim that still rises the 20 units every aim must (cos 78 degrees > 0.2).
    static constexpr double MAX_DEGREES = 78;
    static constexpr float REACH = 100;  // length of the aim point from the arrow's origin

    // Degrees from straight up, positive to the right, of an aim point.
    static double angleOf(eng::Point aim);
    static eng::Point pointAt(double degrees);

    // True when the key was one of the game's and the game took it.
    static bool keyPressed(Game& game, eng::Key key, eng::KeyMods mods);
};
