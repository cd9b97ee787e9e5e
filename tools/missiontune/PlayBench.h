#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/MemoryRecordStore.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "missiontune/MissionBot.h"

class Game;
class ProgramRun;
class SubGame;

namespace missiontune {

// What one attempt at a mission came to.
struct PlayResult {
    bool won = false;
    // The attempt neither ended nor asked a question for too long (a fault of the game).
    bool stuck = false;
    bool timed = false;
    int32_t limit = 0;
    int32_t throws = 0;
    int32_t rightThrows = 0;
    // Seconds of the mission clock used (timed missions): the limit minus the time left.
    int32_t seconds = 0;
    double score = 0;
    int32_t stars = 0;
};

// One attempt to play: which topic, objectives, mission and difficulty, and the seed of the
// game's random draws (walls' values and questions) and of the bot's own choices.
struct PlayRequest {
    int32_t topicId = 1;
    std::vector<int32_t> objectives;
    int32_t mission = 0;
    int32_t difficulty = 1;
    uint32_t seed = 1;
};

// The game area on a headless host with the real artwork (its collision shapes) and the real
// topics, ready to play any mission of any topic: a whole mission runs on the virtual clock.
class PlayBench {
  public:
    // assetsFolder: the compiled data folder (artwork); missionsFolder: the folder holding the
    // missions files, missions_N.json.
    PlayBench(std::filesystem::path assetsFolder, std::filesystem::path missionsFolder);
    ~PlayBench();
    PlayBench(const PlayBench&) = delete;
    PlayBench& operator=(const PlayBench&) = delete;

    // Empty when the bench is ready; otherwise what went wrong.
    const std::string& problem() const { return _problem; }

    SubGame* topic(int32_t id) const;
    // The topic's missions (0 when its file could not be read).
    int32_t missionCount(int32_t topicId);
    // The objective sets a pupil would choose: each objective alone (pairs where the topic
    // needs two), and all of them together where the topic lets several be chosen.
    std::vector<std::vector<int32_t>> objectiveSets(int32_t topicId);
    // The one set the quick check plays per topic: all objectives where several may be
    // chosen, else the first.
    std::vector<int32_t> typicalObjectives(int32_t topicId);

    PlayResult play(const PlayRequest& request, const BotSkill& skill);

  private:
    bool useTopic(int32_t topicId);

    std::string _problem;
    std::filesystem::path _missionsFolder;
    eng::MemoryRecordStore _store;
    std::unique_ptr<ProgramRun> _run;  // the run this bench plays in, on its own records
    std::unique_ptr<eng::HeadlessHost> _host;
    Game* _game = nullptr;
    int32_t _loadedTopic = 0;
    std::map<int32_t, int32_t> _savedGames;
};

}  // namespace missiontune
