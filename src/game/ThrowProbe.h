#pragma once

#include <vector>

class Item;

// Flies a throw without playing it: what a pickaxe thrown now in a direction would first touch.
// The game area answers it with its own flight, so the field can tell which crystals a throw
// really reaches.
class ThrowProbe {
  public:
    virtual ~ThrowProbe() = default;
    // The items the pickaxe thrown at angle (radians, -pi/2 straight up) touches first; empty
    // when it leaves through the top.
    virtual const std::vector<Item*>& firstContact(float angle) = 0;
};
