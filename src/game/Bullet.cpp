/*
 * Moves the pickaxe along a straight line in small steps and then plays or skips its miss
 * animation. reset builds the three pictures on its first call and must run before a flight;
 * setSpeed then fixes the move per sub-step, and move repeats it. When the flight is over, the
 * sign of _animationSuccess decides whether the object counts as finished at once or after the
 * last miss frame.
 */
#include "game/Bullet.h"

#include <cmath>
#include <memory>
#include <vector>

#include "game/CrystalTextures.h"
#include "game/PlayEnvironment.h"
#include "general/Settings.h"

namespace {

void centre(eng::DisplayObject& picture) {
    picture.setPosition(-picture.width() / 2, -picture.height() / 2);
}

}  // namespace

void Bullet::init() {
    setTouchable(false);
}

void Bullet::build() {
    CrystalTextures& textures = CrystalTextures::instance();
    const PlayEnvironment& env = PlayEnvironment::instance();
    const float scale = PlayEnvironment::pictureScale();

    // setBitmapdata looks the hit mask up by this name, so it must be the name of the picture in
    // _graphic.
    _textureName = "bullet_active0000";
    auto active = std::make_unique<eng::Image>(textures.getTexture(_textureName));
    active->setScale(scale);
    // The still picture stays hidden, yet it gives the radius and the size of the hit mask.
    active->setVisible(false);
    _graphic = addChild(std::move(active));

    std::vector<std::shared_ptr<eng::Texture>> pike;
    if (env.throwAnimAtlas) {
        pike = env.throwAnimAtlas->getTextures("pike");
    }
    auto spinning = std::make_unique<eng::MovieClip>(std::move(pike));
    spinning->stop();
    spinning->setScale(scale);
    _spinningGraphic = addChild(std::move(spinning));

    std::vector<std::shared_ptr<eng::Texture>> miss;
    for (const char* name :
         {"bullet_simple0001", "bullet_simple0002", "bullet_simple0003", "bullet_simple0004"}) {
        // A missing picture is left out, so the miss clip may be shorter or empty.
        if (auto texture = textures.getTexture(name)) {
            miss.push_back(texture);
        }
    }
    auto animation = std::make_unique<eng::MovieClip>(std::move(miss));
    animation->stop();
    animation->setScale(scale);
    animation->setVisible(false);
    _animation = addChild(std::move(animation));
    for (eng::DisplayObject* child : children()) {
        child->setTouchable(false);
    }
}

void Bullet::reset(int) {
    if (_graphic == nullptr) {
        build();
    }
    _spinningGraphic->setVisible(false);
    _animation->setVisible(false);
    // The radius is cut to a whole number: a picture 25 wide gives 12.
    _radius = int32_t(_graphic->width() / 2);
    centre(*_graphic);
    centre(*_spinningGraphic);
    centre(*_animation);
    setBitmapdata();
    _speed = {0, 0};
}

void Bullet::setSpeed(eng::Point towards) {
    // Only the direction of towards counts. For (3, 4) the length is 5, and the speed becomes 0.6
    // and 0.8 of perStep. A zero vector has no direction and would divide by zero, so it stops the
    // pickaxe instead.
    const float length = std::hypot(towards.x, towards.y);
    if (length == 0) {
        _speed = {0, 0};
        return;
    }
    // The speed is shared out over the sub-steps, so collisionIterations moves together cover
    // _speedNorm units.
    const float perStep = _speedNorm / float(Settings::collisionIterations);
    _speed = {towards.x / length * perStep, towards.y / length * perStep};
}

bool Bullet::move() {
    if (_speed.x == 0 && _speed.y == 0) {
        return false;
    }
    if (_spinningGraphic) {
        _spinningGraphic->setVisible(true);
    }
    advance();
    return true;
}

void Bullet::bounceInWall() {
    // Only the sideways part turns round; the pickaxe keeps its vertical speed.
    _speed.x = -_speed.x;
}

void Bullet::setAnimationSuccess(int32_t value) {
    _animationSuccess = value;
    if (value == 0) {
        PlayEnvironment::instance().playSound(PlayEnvironment::Sound::HIT);
    }
}

void Bullet::forwardAnimation() {
    if (_animationSuccess > 0) {
        ++_animationSuccess;
        return;
    }
    if (_animation && _animation->numFrames() > 0) {
        // Nothing here stops at the last frame, so isAnimationCompleted should be asked before
        // each step.
        _animation->setCurrentFrame(_animation->currentFrame() + 1);
    }
}

bool Bullet::isAnimationCompleted() {
    if (_animationSuccess > 0) {
        if (_spinningGraphic) {
            _spinningGraphic->setVisible(false);
        }
        return true;
    }
    // With no frames 0 + 1 >= 0 holds, so an empty miss clip is finished at once.
    if (_animation == nullptr || _animation->currentFrame() + 1 >= _animation->numFrames()) {
        if (_animation) {
            _animation->setVisible(false);
        }
        return true;
    }
    return false;
}

void Bullet::resetAnimation() {
    if (_animation == nullptr) {
        return;
    }
    _animation->setCurrentFrame(0);
    _animation->setVisible(true);
    _spinningGraphic->setVisible(false);
}
