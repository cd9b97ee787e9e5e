/*
 * Steps a frame animation by hand: the caller advances it, asks whether it is done and resets it
 * for reuse.
 */
#include "game/CrystalAnimation.h"

#include "game/PlayEnvironment.h"
#include "model/UserSettingsModel.h"

CrystalAnimation::CrystalAnimation(std::vector<std::shared_ptr<eng::Texture>> frames,
                                   std::string textureName)
    : eng::MovieClip(std::move(frames)), _textureName(std::move(textureName)) {
    stop();
    setScale(PlayEnvironment::pictureScale());
    setTouchable(false);
}

void CrystalAnimation::forwardAnimation() {
    if (numFrames() == 0) {
        return;
    }
    if (UserSettingsModel::model().lessMotion()) {
        // No shattering frames: the crystal is simply gone.
        setCurrentFrame(numFrames() - 1);
        return;
    }
    // Stepping past the last frame wraps to 0, so completion must be checked before the next step:
    // with 5 frames, frame 4 is done and another step restarts.
    setCurrentFrame(currentFrame() >= numFrames() - 1 ? 0 : currentFrame() + 1);
}

bool CrystalAnimation::isAnimationCompleted() {
    return currentFrame() >= numFrames() - 1;
}

void CrystalAnimation::resetAnimation() {
    setCurrentFrame(0);
}
