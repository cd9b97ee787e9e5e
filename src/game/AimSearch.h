#pragma once

#include <optional>
#include <vector>

#include "game/ThrowProbe.h"

class Item;

// Finds directions that really reach a crystal, by trial throws. A throw that only grazes its
// target can go astray by a hair's width of aim; the middle of the widest run of directions
// that reach it is the steady one.
class AimSearch {
  public:
    explicit AimSearch(ThrowProbe& probe) : _probe(probe) {}

    // Whether a throw at angle (radians) touches target first.
    bool reaches(float angle, const Item& target);
    // The middle of the widest run of directions between from and to (radians, step apart)
    // whose throws touch target first; none when no direction does.
    std::optional<float> steadyAngle(const Item& target, float from, float to, float step);
    // Every direction between from and to, step apart, that reaches target.
    const std::vector<float>& anglesReaching(const Item& target, float from, float to, float step);

    // The middle of the widest run of neighbouring directions (step apart) in angles, sorted.
    static std::optional<float> widestRunMiddle(const std::vector<float>& angles, float step);

  private:
    ThrowProbe& _probe;
    std::vector<float> _angles;
};
