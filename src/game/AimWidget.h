#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "engine/geom/Geom.h"

// The aiming arrow at the pickaxe's start: it points from there towards the aim point.
class AimWidget : public eng::DisplayObjectContainer {
  public:
    void init();
    void aimAt(eng::Point point);
    float holdRotation() const { return _hold ? _hold->rotation() : 0; }

  private:
    eng::Image* _graphic = nullptr;
    eng::DisplayObjectContainer* _hold = nullptr;
};
