/*
 * Declares an animated figure with one active clip at a time. The game puts it in its running list
 * at a throw and again at the mission's end, and drops it once isAnimationCompleted returns true.
 * Until then the pickaxe does not fly and the final status is not set, so that answer must become
 * true at some point.
 */
#pragma once

#include <cstdint>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/MovieClip.h"
#include "engine/display/TextureAtlas.h"
#include "engine/geom/Geom.h"
#include "game/IAnimatableElement.h"

// The thrower at the bottom of the mine: three throw animations and the two end animations,
// played on the animation clock.
class Dwarf : public eng::DisplayObjectContainer, public IAnimatableElement {
  public:
    static constexpr int THROW_FRAME = 6;
    static constexpr float END_HOLD_SECONDS = 1;

    Dwarf();

    void reset();
    // The game passes a point relative to the aim widget, with y already limited to negative
    // values, so it lies above the thrower's aim origin.
    void aimAt(eng::Point point);
    // Game::STATUS_WON or Game::STATUS_LOST.
    void endMission(int32_t status);

    eng::MovieClip* activeAnimation() const { return _activeAnimation; }
    eng::MovieClip* left() const { return _left; }
    eng::MovieClip* center() const { return _center; }
    eng::MovieClip* right() const { return _right; }
    eng::MovieClip* celebration() const { return _celebration; }
    eng::MovieClip* defeat() const { return _defeat; }

    void forwardAnimation() override;
    bool isAnimationCompleted() override;
    void resetAnimation() override {}

  private:
    eng::MovieClip* make(const std::shared_ptr<eng::TextureAtlas>& atlas, const char* prefix);
    void setActive(eng::MovieClip* animation);

    eng::MovieClip* _left = nullptr;
    eng::MovieClip* _center = nullptr;
    eng::MovieClip* _right = nullptr;
    eng::MovieClip* _celebration = nullptr;
    eng::MovieClip* _defeat = nullptr;
    eng::MovieClip* _activeAnimation = nullptr;
    bool _playComplete = false;
};
