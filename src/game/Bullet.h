#pragma once

#include <cstdint>

#include "engine/display/MovieClip.h"
#include "engine/geom/Geom.h"
#include "game/CollisionObject.h"
#include "game/IAnimatableElement.h"

// The pickaxe: made once, reset before every throw, flown in sub-steps by the game loop, and
// afterwards either gone at once (a throw that shattered something) or showing its miss
// animation.
class Bullet : public CollisionObject, public IAnimatableElement {
  public:
    static constexpr float SPEED_NORM = 30;

    void init();
    void reset(int kind = 1);

    void setSpeed(eng::Point towards);
    const eng::Point& speed() const { return _speed; }
    // Sets the move per sub-step as it is (a flight put back after a trial).
    void setVelocity(eng::Point perStep) { _speed = perStep; }
    bool move();
    // One sub-step along the speed, without showing the flight (a trial throw).
    void advance() { setPosition(x() + _speed.x, y() + _speed.y); }
    void bounceInWall();
    int32_t radius() const { return _radius; }

    int32_t animationSuccess() const { return _animationSuccess; }
    void setAnimationSuccess(int32_t value);

    bool flightShown() const { return _spinningGraphic != nullptr && _spinningGraphic->visible(); }
    bool missShown() const { return _animation != nullptr && _animation->visible(); }

    void forwardAnimation() override;
    bool isAnimationCompleted() override;
    void resetAnimation() override;

  private:
    void build();

    float _speedNorm = SPEED_NORM;
    eng::MovieClip* _animation = nullptr;
    int32_t _animationSuccess = 0;
    int32_t _radius = 0;
    eng::MovieClip* _spinningGraphic = nullptr;
    eng::Point _speed;
};
