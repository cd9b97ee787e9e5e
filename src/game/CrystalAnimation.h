#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/display/MovieClip.h"
#include "game/IAnimatableElement.h"

// A breaking or blast animation. It never runs on the animation clock: the field steps it one
// frame per display frame, and it counts as done while it shows its last frame.
class CrystalAnimation : public eng::MovieClip, public IAnimatableElement {
  public:
    CrystalAnimation(std::vector<std::shared_ptr<eng::Texture>> frames, std::string textureName);

    const std::string& textureName() const { return _textureName; }

    void forwardAnimation() override;
    bool isAnimationCompleted() override;
    void resetAnimation() override;

  private:
    std::string _textureName;
};
