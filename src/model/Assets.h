#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/display/BitmapFont.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/display/PixelMask.h"
#include "engine/display/Texture.h"
#include "engine/display/TextureAtlas.h"
#include "helper/assetloader/AssetLoader.h"
#include "mvc/BaseModel.h"

// The catalogue of everything loaded from the data folder, plus the loading pictures built into
// the program. init() queues every file in the chosen resolution set; once the loader is done
// the catalogue builds the game atlas and its frame pictures, registers the big font and
// announces "load_complete".
//
// Textures are at pixel scale 1; the image makers draw them at 1 / texturesScaleFactor.
class GameModel;

class Assets : public BaseModel {
  public:
    static constexpr const char* LOAD_COMPLETE = "load_complete";
    static constexpr const char* BIG_FONT_NAME = "DesignosaurBM";
    static constexpr const char* HELP_PATH = "help/help.anim";
    // The pictures the help animation's layers show.
    static constexpr const char* HELP_ATLAS_PATH = "help/help.png";
    static constexpr float LOADING_ANIMATION_FPS = 24;
    // The widest or tallest picture of the data folder, in logical units (pixels at the set's
    // texture scale): more than twice the stage's width, and more than any picture needs.
    static constexpr int MAX_PICTURE_UNITS = 1024;

    // The six sound keys, in loading order.
    static const std::vector<std::string>& soundKeys();

    // One queued file, as init() queues it.
    struct QueuedFile {
        std::string path;
        std::string key;
        bool suffix = false;
        bool texture = false;
        bool atlas = false;
        std::string atlasExtension = "xml";
        bool required = true;  // the game cannot run without it
    };
    // The files init() queues for the current Settings (web or app build, isTest).
    static std::vector<QueuedFile> catalogue();
    // The paths of the files init() reads when the picture set `set` is chosen (an atlas's
    // picture and its descriptor), in the catalogue's order.
    static std::vector<std::string> cataloguePaths(const std::string& set);
    // The frames the game draws from each atlas, by the atlas's key ("gameAtlasXML" for the
    // game atlas): an atlas without one of them cannot be used.
    static const std::map<std::string, std::vector<std::string>>& requiredFrames();

    // A data file the game needs that did not load, or did not make sense.
    struct Problem {
        std::string file;    // path inside the data folder, resolution suffix included
        std::string reason;  // short, for the loading-error screen
    };

    static Assets& model();

    // How files are read and sounds decoded (the host). Set before init().
    void setPlatform(AssetLoaderPlatform platform) { _platform = std::move(platform); }
    // The pictures built into the program: the loading background and the loading atlas.
    // The scales are the pixels per logical unit each was drawn at.
    void setBuiltIn(std::shared_ptr<const eng::PixelImage> loadingBackground,
                    std::shared_ptr<const eng::PixelImage> loadingAtlasPicture,
                    const std::string& loadingAtlasXml, double backgroundScale = 1,
                    double atlasScale = 1);
    // The pictures compiled into the program, the atlas of the set chosen now.
    void loadBuiltIn();
    // How much larger the loading animation is drawn than the background's scale would draw
    // it, when the two were drawn at different pixel scales.
    double loadingAnimationRelativeScale() const { return _loadingRelativeScale; }

    // Null without a built-in picture, and once loading is complete (the renderer's copy is
    // dropped then).
    std::unique_ptr<eng::Image> getLoadingBG() const;
    std::shared_ptr<eng::Texture> loadingBGTexture() const;
    // The "loading_animation" frames of the built-in atlas at 24 a second (null without them).
    std::unique_ptr<eng::MovieClip> getLoadingAnimation() const;

    // Queues the data files with the suffix of the set chosen now and starts loading. Once.
    void init();
    bool loadComplete() const { return _complete; }
    // The keys of the pictures the menus show, uploaded as they load; the others wait for
    // uploadNextPicture.
    static const std::set<std::string>& menuPictures();
    // Hands the next loaded picture the menus do not show to the renderer, whose own copy lets
    // its decoded pixels go; false when none was left (call once the menus were drawn).
    bool uploadNextPicture();
    // The loading picture will not be shown again: the renderer's copy and the picture go.
    void releaseLoadingBackground();

    std::shared_ptr<eng::Texture> menuBG() const;
    std::shared_ptr<eng::Texture> gameBG() const;
    std::shared_ptr<eng::Texture> loadingBanner() const;
    std::shared_ptr<const AnimationDocument> help() const;
    std::shared_ptr<eng::TextureAtlas> helpAtlas() const;
    std::shared_ptr<eng::TextureAtlas> uiAtlas() const;
    std::shared_ptr<eng::TextureAtlas> uiBordersAtlas() const;
    std::shared_ptr<eng::TextureAtlas> uiButtonsAtlas() const;
    std::shared_ptr<eng::TextureAtlas> explossionAtlas() const;
    std::shared_ptr<eng::TextureAtlas> gameAtlas() const { return _gameAtlas; }
    const std::map<std::string, std::shared_ptr<const eng::AlphaPlane>>& gameAtlasBitmaps() const {
        return _gameAtlasBitmaps;
    }
    std::shared_ptr<eng::BitmapFont> bmFontBig() const;
    std::shared_ptr<eng::BitmapFont> bmFontArial() const;
    // The crystals' values: the display font, narrower, with a heavy dark rim.
    std::shared_ptr<eng::BitmapFont> bmFontValues() const;
    // The values' narrow face, for values too long for a crystal in the other.
    std::shared_ptr<eng::BitmapFont> bmFontValuesNarrow() const;
    std::shared_ptr<eng::TextureAtlas> throwAnimAtlas() const;
    std::shared_ptr<eng::TextureAtlas> missionEndAnimAtlas() const;
    // The language file's member for the code, or null.
    const nlohmann::json* getLanguage(const std::string& code) const;
    // The whole language file, or null when it did not load.
    const nlohmann::json* language() const;
    // The promotional texts (empty when the file did not load or has no list).
    std::vector<std::string> adMessages() const;
    // Sound keys to the host's names of the loaded sounds; "musicChannel" holds the playing
    // music's channel (0 when none).
    std::map<std::string, std::string>& sound() { return _sound; }
    const std::map<std::string, std::string>& sound() const { return _sound; }
    uint64_t musicChannel = 0;

    // The missions data of the current topic (web build: the one file), or null.
    const nlohmann::json* missions() const;
    // The file name of the current topic's missions file, for messages.
    std::string missionsFileName() const;
    // The missions file of a topic in the app build (web build: the one file), or null.
    const nlohmann::json* missionsOf(int32_t topicId) const;
    static std::string missionsPath(int32_t topicId);

    // Required files that are missing or broken, found when loading completed; empty when the
    // game can run. Optional files (sounds, the help animation, the texts) never appear here.
    const std::vector<Problem>& problems() const { return _problems; }
    // The folder (data path) the files were looked for in.
    const std::string& basePath() const { return _basePath; }

    const AssetTable& table() const;

    // Forgets everything loaded (not the built-in pictures); for tests.
    void reset();

  private:
    friend class ModelRun;  // makes the one of each run
    explicit Assets(const GameModel& game) : _game(game) {}
    const GameModel& _game;  // the topic being played names its missions
    void complete();
    void checkRequired(const std::vector<QueuedFile>& files, const std::string& suffix);

    AssetLoaderPlatform _platform;
    std::unique_ptr<AssetLoader> _loader;
    bool _started = false;
    bool _complete = false;
    bool _memoryReturned = false;
    std::string _basePath;

    std::shared_ptr<const eng::PixelImage> _loadingBackground;
    std::shared_ptr<eng::TextureAtlas> _loadingAtlas;
    double _loadingRelativeScale = 1;

    std::shared_ptr<eng::TextureAtlas> _gameAtlas;
    std::string _gameAtlasProblem;  // why the game atlas was not built
    std::map<std::string, std::shared_ptr<const eng::AlphaPlane>> _gameAtlasBitmaps;
    std::map<std::string, std::string> _sound;
    std::vector<Problem> _problems;
};
