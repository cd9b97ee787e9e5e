/*
 * Builds five clips as children, shows one at a time and tells the game loop when it may go on.
 * Choosing a clip through reset, aimAt or endMission leaves it stopped; the next forwardAnimation
 * starts it on the main juggler. The caller then polls isAnimationCompleted, whose test depends on
 * _playComplete, set by whichever method chose the clip.
 */
#include "game/Dwarf.h"

#include <cmath>
#include <memory>

#include "engine/display/Juggler.h"
#include "game/Game.h"
#include "game/PlayEnvironment.h"

Dwarf::Dwarf() {
    setTouchable(false);
    const PlayEnvironment& env = PlayEnvironment::instance();
    _left = make(env.throwAnimAtlas, "left");
    _center = make(env.throwAnimAtlas, "center");
    _right = make(env.throwAnimAtlas, "right");
    _celebration = make(env.missionEndAnimAtlas, "celebration");
    _defeat = make(env.missionEndAnimAtlas, "defeat");
    for (eng::MovieClip* end : {_celebration, _defeat}) {
        end->setFrameDuration(end->numFrames() - 1, END_HOLD_SECONDS);
    }
    setActive(_center);
}

eng::MovieClip* Dwarf::make(const std::shared_ptr<eng::TextureAtlas>& atlas, const char* prefix) {
    std::vector<std::shared_ptr<eng::Texture>> frames;
    // Without an atlas the clip has no frames, which isAnimationCompleted counts as complete, so
    // the game loop does not wait on it.
    if (atlas) {
        frames = atlas->getTextures(prefix);
    }
    auto clip = std::make_unique<eng::MovieClip>(std::move(frames));
    clip->stop();
    clip->setScale(PlayEnvironment::pictureScale());
    clip->setVisible(false);
    clip->setTouchable(false);
    return addChild(std::move(clip));
}

void Dwarf::setActive(eng::MovieClip* animation) {
    if (animation == nullptr) {
        animation = _center;
    }
    // The outgoing clip leaves the juggler even when it is chosen again, as happens while a touch
    // moves; forwardAnimation adds it back.
    if (_activeAnimation != nullptr) {
        eng::Juggler::main().remove(_activeAnimation);
    }
    for (eng::MovieClip* clip : {_left, _center, _right, _celebration, _defeat}) {
        clip->setVisible(clip == animation);
    }
    _activeAnimation = animation;
    _activeAnimation->stop();
}

void Dwarf::reset() {
    setActive(_center);
    _playComplete = false;
}

void Dwarf::aimAt(eng::Point point) {
    // Sideways distance per unit of height: (-30, -100) gives -0.3 and picks left, (10, -100)
    // gives 0.1 and picks center. A zero y skips the division.
    const float ratio = point.y == 0 ? point.x : point.x / std::fabs(point.y);
    if (ratio < -0.2f) {
        setActive(_left);
    } else if (ratio > 0.2f) {
        setActive(_right);
    } else {
        setActive(_center);
    }
    _playComplete = false;
}

void Dwarf::endMission(int32_t status) {
    if (status == Game::STATUS_LOST) {
        setActive(_defeat);
        PlayEnvironment::instance().playSound(PlayEnvironment::Sound::GAME_OVER);
    } else {
        setActive(_celebration);
        PlayEnvironment::instance().playSound(PlayEnvironment::Sound::COMPLETE);
    }
    _playComplete = true;
}

void Dwarf::forwardAnimation() {
    if (!_activeAnimation->isPlaying()) {
        _activeAnimation->setLoop(false);
        _activeAnimation->play();
        eng::Juggler::main().add(_activeAnimation);
    }
}

bool Dwarf::isAnimationCompleted() {
    if (_playComplete) {
        return _activeAnimation->isComplete() || _activeAnimation->numFrames() == 0;
    }
    // A throw counts as done at THROW_FRAME, so the pickaxe can leave while the clip plays on.
    return _activeAnimation->currentFrame() >= THROW_FRAME || _activeAnimation->isComplete() ||
           _activeAnimation->numFrames() == 0;
}
