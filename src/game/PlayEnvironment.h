#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/BitmapFont.h"
#include "engine/display/DisplayObject.h"
#include "engine/display/Texture.h"
#include "engine/display/TextureAtlas.h"

// What mission play takes from the running program besides the models and the host (the run's,
// currentHost()): the animation atlases, the fonts and the sounds. The atlases come from the asset
// catalogue once it is loaded, or from tests' own small atlases.
class PlayEnvironment {
  public:
    enum class Sound { HIT, CRASH, EXPLODE, GAME_OVER, COMPLETE };

    static PlayEnvironment& instance();

    // Logic frames per second.
    int frameRate = 60;

    std::shared_ptr<eng::TextureAtlas> throwAnimAtlas;
    std::shared_ptr<eng::TextureAtlas> missionEndAnimAtlas;
    std::shared_ptr<eng::TextureAtlas> explossionAtlas;
    // The game screen's panels and gauge, the loading banner and its messages.
    std::shared_ptr<eng::TextureAtlas> uiAtlas;
    std::shared_ptr<eng::Texture> loadingBanner;
    std::vector<std::string> adMessages;
    // The plain font of the question.
    std::shared_ptr<eng::BitmapFont> questionFont;
    // The rimmed font of the crystals' values (null: the display font).
    std::shared_ptr<eng::BitmapFont> valueFont;
    // Its narrow face, for values too long to stay tall in the other (null: none).
    std::shared_ptr<eng::BitmapFont> narrowValueFont;
    // The loading animation of the banner (made on demand; null without one).
    std::function<std::unique_ptr<eng::DisplayObject>()> loadingAnimation;

    // Plays an effect; unset, the effects of the sound switches play.
    std::function<void(Sound)> soundPlayer;
    void playSound(Sound sound) const;

    // Takes the game's atlases from the asset catalogue (atlases already given stay) and makes
    // the game atlas the one of the crystal textures.
    void useAssets();
    // 1 / texturesScaleFactor: pictures of every artwork set show at their logical size.
    static float pictureScale();

    // Back to an empty environment (tests).
    void reset() { *this = PlayEnvironment(); }
};
