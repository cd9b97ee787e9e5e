/*
 * Plays whole missions without a window: a bot throws at the real game on a headless host, and
 * each play comes back as a result with throws, score, stars and time. The constructor loads the
 * assets and puts one game on the stage, which all later plays reuse. A play selects the topic's
 * missions file, sets up the shared player and rules models, then alternates between stepping
 * frames and delivering a touch until the mission ends or gets stuck. Because those models are
 * singletons, plays have to run one after another.
 */
#include "missiontune/PlayBench.h"

#include <fstream>
#include <sstream>

#include "ProgramRun.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/Random.h"
#include "game/CrystalTextures.h"
#include "game/Game.h"
#include "game/PlayEnvironment.h"
#include "general/RunMembers.h"
#include "general/Settings.h"
#include "helper/assetloader/AssetLoader.h"
#include "model/AppModel.h"
#include "model/Assets.h"
#include "model/GameModel.h"
#include "model/HighScoresModel.h"
#include "model/MissionsModel.h"
#include "model/PlayerModel.h"

namespace missiontune {

namespace {

// Used both as the game's frame rate and to turn thinking seconds into steps, so the two stay in
// agreement.
constexpr int FRAMES_PER_SECOND = 60;
// Longest wait for the next question or the end (the balloon, the wall settling, the end
// animation take a few seconds); beyond it the game is stuck.
constexpr int WAIT_FRAMES = 60 * FRAMES_PER_SECOND;
// No mission of the files needs nearly this many throws.
constexpr int MAX_THROWS = 1000;

bool ended() {
    const int32_t status = GameModel::model().status();
    return status == GameModel::COMPLETE || status == GameModel::LOST;
}

}  // namespace

// A failed setup throws nothing: it leaves a text in _problem and returns before the game exists,
// and play() then answers with a stuck result.
PlayBench::PlayBench(std::filesystem::path assetsFolder, std::filesystem::path missionsFolder)
    : _missionsFolder(std::move(missionsFolder)), _run(std::make_unique<ProgramRun>(_store)) {
    if (!std::filesystem::exists(assetsFolder / "images")) {
        _problem = "no compiled data folder at " + assetsFolder.string();
        return;
    }
    eng::HeadlessHost::Config config;
    config.stage = Settings::stageSize;
    config.dataFolder = assetsFolder;
    _host = std::make_unique<eng::HeadlessHost>(std::move(config));
    Assets& assets = Assets::model();
    assets.setPlatform(AssetLoaderPlatform::of(*_host, Settings::dataPath));
    assets.init();
    // Loading advances as the host is stepped, for at most 10000 steps; a load that finishes but
    // lists problems counts as failed too.
    if (!_host->stepUntil([&] { return assets.loadComplete(); }, 10000) ||
        !assets.problems().empty()) {
        _problem = "the data folder did not load";
        return;
    }
    _run->setHost(_host.get());
    PlayEnvironment& env = PlayEnvironment::instance();
    env.frameRate = FRAMES_PER_SECOND;
    env.soundPlayer = [](PlayEnvironment::Sound) {};
    AppModel::model().init();
    PlayerModel& players = PlayerModel::model();
    players.newUserData("Tuning bot");
    // The stage owns the game; _game only points to it.
    _game = _host->stage().addChild(std::make_unique<Game>(currentRun("PlayBench")));
    _game->init();
}

// The game is stopped and taken off the stage while the host and the run still exist, and the run
// goes before the host it points to.
PlayBench::~PlayBench() {
    if (_game != nullptr) {
        _game->stopGame();
        _host->stage().removeChildren();
    }
    _run.reset();
    eng::setUniformSource({});
}

SubGame* PlayBench::topic(int32_t id) const {
    return AppModel::model().getSubgameById(id);
}

bool PlayBench::useTopic(int32_t topicId) {
    if (_loadedTopic == topicId) {
        return true;
    }
    // Cleared before the attempt, so after a failed load the next call reads the file again
    // instead of trusting a half-done one.
    _loadedTopic = 0;
    const std::filesystem::path path =
        _missionsFolder / ("missions_" + std::to_string(topicId) + ".json");
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in || !MissionsModel::model().loadText(text.str(), path.filename().string())) {
        return false;
    }
    _loadedTopic = topicId;
    return true;
}

int32_t PlayBench::missionCount(int32_t topicId) {
    return useTopic(topicId) ? MissionsModel::model().getMissionCount() : 0;
}

std::vector<std::vector<int32_t>> PlayBench::objectiveSets(int32_t topicId) {
    std::vector<std::vector<int32_t>> sets;
    SubGame* subject = topic(topicId);
    if (subject == nullptr) {
        return sets;
    }
    std::vector<int32_t> all;
    for (const auto& level : subject->levels()) {
        all.push_back(level->id());
    }
    const size_t least = size_t(std::max(1, subject->minSelect()));
    // Slides a window of `least` neighbouring ids over the list: ids 1 to 4 with least 2 give
    // {1,2}, {2,3} and {3,4}. Adding on the left keeps the unsigned sum from wrapping when there
    // are fewer ids than `least`; no window results then.
    for (size_t i = 0; i + least <= all.size(); ++i) {
        sets.emplace_back(all.begin() + std::ptrdiff_t(i), all.begin() + std::ptrdiff_t(i + least));
    }
    // With exactly `least` ids the single window is already the full list, so it isn't added
    // twice.
    if (subject->multiselectLevels() && all.size() > least) {
        sets.push_back(all);
    }
    return sets;
}

std::vector<int32_t> PlayBench::typicalObjectives(int32_t topicId) {
    const auto sets = objectiveSets(topicId);
    if (sets.empty()) {
        return {};
    }
    SubGame* subject = topic(topicId);
    // For a multiselect topic the last set is the full list of objectives.
    return subject->multiselectLevels() ? sets.back() : sets.front();
}

PlayResult PlayBench::play(const PlayRequest& request, const BotSkill& skill) {
    PlayResult result;
    SubGame* subject = topic(request.topicId);
    // useTopic() must come before the range check, because the mission count is that of the file
    // loaded last.
    if (_game == nullptr || subject == nullptr || !useTopic(request.topicId) ||
        request.mission < 0 || request.mission >= MissionsModel::model().getMissionCount()) {
        result.stuck = true;
        return result;
    }
    eng::seedUniform(request.seed);
    eng::seedEffects(request.seed);
    PlayerModel& players = PlayerModel::model();
    auto saved = _savedGames.find(request.topicId);
    // One saved game per topic is created at its first play and reused by later ones.
    if (saved == _savedGames.end()) {
        saved = _savedGames.emplace(request.topicId, players.addSubGame(request.topicId)).first;
    }
    players.setSubgame(saved->second);
    players.setLevels(request.objectives);
    players.setDifficulty(request.difficulty);

    GameModel& rules = GameModel::model();
    rules.setSubGame(subject);
    rules.setMissionId(request.mission);
    rules.setStatus(GameModel::START);
    const MissionData& mission = *rules.mission();
    // Difficulty runs from 1 to 3, the limit arrays from 0.
    const size_t index = size_t(request.difficulty - 1);
    result.timed = mission.seconds.has_value();
    result.limit = result.timed ? (*mission.seconds)[index]
                                : (mission.bubbles ? (*mission.bubbles)[index] : 0);

    // The bot gets its own seed, derived from the request's; seed 0 gives 17.
    MissionBot bot(*_game, skill, request.seed * 2654435761u + 17);
    _game->prepareMission();
    _game->startGame();
    while (!ended()) {
        if (!_host->stepUntil([&] { return _game->takesTouches() || ended(); }, WAIT_FRAMES) ||
            result.throws >= MAX_THROWS) {
            result.stuck = true;
            break;
        }
        if (ended()) {
            break;
        }
        if (result.timed) {
            // 3.5 seconds become 210 frames; a part of a frame is dropped.
            _host->step(int(bot.thinkingSeconds() * FRAMES_PER_SECOND));
        }
        const eng::Point release = bot.chooseThrow();
        // A right hit shatters something; the answer flag alone tells only about the last item
        // the pickaxe touched (an iron block beside the right crystal reads wrong).
        const double scoreBefore = rules.score();
        _host->deliverTouch(0, eng::TouchPhase::Began, release);
        _host->deliverTouch(0, eng::TouchPhase::Ended, release);
        // Checked before any frame is stepped: a touch that launched nothing would otherwise be
        // counted as a throw.
        if (!_game->shooting()) {
            result.stuck = true;
            break;
        }
        ++result.throws;
        // The throw is over when the next question is asked or the mission ends.
        if (!_host->stepUntil([&] { return _game->takesTouches() || ended(); }, WAIT_FRAMES)) {
            result.stuck = true;
            break;
        }
        const bool right = rules.score() > scoreBefore;
        if (right) {
            ++result.rightThrows;
        }
        bot.throwEnded(right);
    }
    _game->stopGame();
    result.won = rules.status() == GameModel::COMPLETE;
    result.score = rules.score();
    result.stars = rules.stars();
    // The timer holds what is left, so a limit of 90 with 30 remaining gives 60 seconds played.
    result.seconds = result.timed ? result.limit - rules.timer() : 0;
    return result;
}

}  // namespace missiontune
