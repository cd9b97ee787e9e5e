#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "engine/display/BitmapFont.h"
#include "engine/display/TextureAtlas.h"
#include "engine/platform/MemoryRecordStore.h"
#include "engine/platform/Random.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "game/CrystalTextures.h"
#include "game/PlayEnvironment.h"
#include "general/Settings.h"
#include "model/GameModel.h"
#include "model/HighScoresModel.h"
#include "model/MissionsModel.h"
#include "model/PlayerModel.h"
#include "subgameslogic/BaseSublevelLogic.h"
#include "subgameslogic/SubGame.h"

namespace playtest {

// Pictures drawn in code: every frame name mission play asks for, in four small atlases.
struct PlayArt {
    std::shared_ptr<eng::TextureAtlas> game, explosion, throwAnim, missionEnd, ui;
    std::shared_ptr<eng::Texture> banner;
    std::shared_ptr<CrystalTextures::Bitmaps> bitmaps;
};

// A font whose glyphs are blocks: every printable character advances 5 units at size 12,
// except 'W', which advances 13.
std::shared_ptr<eng::BitmapFont> blockFont();
PlayArt makePlayArt();

// A topic of whole numbers 1..99: the question "Find n" is answered by the crystal n.
class NumberLogic : public BaseSublevelLogic {
  public:
    std::vector<std::unique_ptr<Level>> getLevels() override;
    void generateAnswer(const Level& level, ValueData& value) override;
    void addCompatibleAnswers(const Level& level, const ValueData& chosen) override;
    std::string getCorrectAnswerText(const ValueData& question) const override;
};

// The world of one mission on the headless host: art, models, a player with a saved game and
// a missions file made from the given patterns and missions.
class PlayWorld {
  public:
    PlayWorld();
    ~PlayWorld();

    // Loads {"patterns": patterns, "levels": levels} as the missions file.
    void loadMissions(const std::string& patternsJson, const std::string& levelsJson);
    // Makes value records 1..count the field's possible values (crystal i shows i + 1 when
    // drawn in order).
    void fillValues(ValueSet& set, int count);

    eng::MemoryRecordStore store;
    ProgramRun run{store};  // a fresh run of the program for this world, on its records
    eng::HeadlessHost host{eng::HeadlessHost::Config{.stage = Settings::stageSize}};
    PlayArt art;
    SubGame topic;
    std::vector<PlayEnvironment::Sound> sounds;
};

// A mission world on the real data folder (its artwork and shipped missions) on a headless
// host: the number topic in play and a player with a saved game of it, in a run of its own.
// Destroying it clears the stage, then ends the run (stop a running game first).
class RealPlayWorld {
  public:
    // Whether the data folder has been built (without it there is nothing to load).
    static bool dataBuilt();

    // A host of the data folder with the given window and renderer; uniform() seeded with seed.
    explicit RealPlayWorld(uint64_t seed, eng::HeadlessHost::Config config = {});
    ~RealPlayWorld();

    // Loads the data folder, then puts the number topic in play and a new player of that name
    // with a saved game of it; false when loading did not finish within frames or found
    // problems.
    bool setUp(const std::string& player = "Pupil", int frames = 5000);
    // The shipped missions of the number topic's id as the missions in play.
    bool loadShippedMissions();
    // The game's background picture on the stage, scaled as the game screen shows it.
    void addBackground();

    eng::MemoryRecordStore store;
    ProgramRun run{store};
    std::unique_ptr<eng::HeadlessHost> host;
    SubGame topic{"Numbers", 1, std::make_unique<NumberLogic>()};
};

}  // namespace playtest
