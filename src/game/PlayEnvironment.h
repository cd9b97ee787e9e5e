#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/Texture.h"
#include "engine/display/TextureAtlas.h"

namespace eng {
class Host;
}

// What mission play takes from the running program: the host (timers and the frame callback),
// the artwork in use and its scale, the frame rate and the sounds. The application fills it
// once the data folder is loaded; tests fill it with small atlases made in code.
class PlayEnvironment {
  public:
    enum class Sound { HIT, CRASH, EXPLODE, GAME_OVER, COMPLETE };

    static PlayEnvironment& instance();

    eng::Host* host = nullptr;
    // Pixels per logical unit of the artwork set; pictures are drawn at 1 / this.
    float texturesScaleFactor = 1;
    // Sub-steps of one frame's flight of the pickaxe.
    int collisionIterations = 5;
    // Logic frames per second.
    int frameRate = 60;

    std::shared_ptr<eng::TextureAtlas> throwAnimAtlas;
    std::shared_ptr<eng::TextureAtlas> missionEndAnimAtlas;
    std::shared_ptr<eng::TextureAtlas> explossionAtlas;

    std::function<void(Sound)> soundPlayer;
    void playSound(Sound sound) const {
        if (soundPlayer) {
            soundPlayer(sound);
        }
    }

    // Back to an empty environment (tests).
    void reset() { *this = PlayEnvironment(); }
};
