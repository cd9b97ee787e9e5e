// Mission play on the real data folder's "sd" artwork at 1280 x 800: one frame of flight (five
// sub-steps with pixel tests against the route), one 28-direction sweep of a full 240-cell
// wall, and one whole frame of the game screen (logic plus software rendering).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/display/Image.h"
#include "engine/platform/MemoryRecordStore.h"
#include "engine/platform/Random.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "game/Game.h"
#include "game/PlayEnvironment.h"
#include "general/Settings.h"
#include "helper/assetloader/AssetLoader.h"
#include "model/Assets.h"
#include "model/GameModel.h"
#include "model/HighScoresModel.h"
#include "model/MissionsModel.h"
#include "model/PlayerModel.h"
#include "subgameslogic/SubGame.h"
#include "util/RandomHelpers.h"

namespace {

class BenchLogic : public BaseSublevelLogic {
  public:
    std::vector<std::unique_ptr<Level>> getLevels() override {
        std::vector<std::unique_ptr<Level>> levels;
        levels.push_back(std::make_unique<Level>(1, "Numbers", "N", LevelData()));
        return levels;
    }
    void generateAnswer(const Level&, ValueData& value) override {
        value.reset();
        value.v1 = randomInt(1, 99);
        value.display = std::to_string(int(value.v1));
    }
    void addCompatibleAnswers(const Level&, const ValueData& chosen) override {
        ValueData& q = _compatibleAnswers.add();
        q.v1 = chosen.v1;
        q.display = "Find " + std::to_string(int(chosen.v1));
    }
};

// A mission of the full 240-cell wall, at rest before its first throw.
struct World {
    eng::MemoryRecordStore store;
    std::unique_ptr<eng::HeadlessHost> host;
    SubGame topic{"Numbers", 1, std::make_unique<BenchLogic>()};
    Game* game = nullptr;
    bool ok = false;

    World() {
        eng::HeadlessHost::Config config;
        config.dataFolder = SHARDMINE_ASSETS_DIR;
        config.window = {1280, 800};
        config.softwareRenderer = true;
        host = std::make_unique<eng::HeadlessHost>(std::move(config));
        eng::RecordStore::setCurrent(&store);
        eng::seedUniform(5);
        Settings::reset();
        Settings::setScaleFactor(1280.0 / 425.0 > 800.0 / 320.0 ? 1280.0 / 425.0 : 800.0 / 320.0);
        Assets& assets = Assets::model();
        assets.setPlatform(AssetLoaderPlatform::of(*host, Settings::dataPath));
        assets.init();
        if (!host->stepUntil([&] { return assets.loadComplete(); }, 10000) ||
            !assets.problems().empty()) {
            return;
        }
        PlayEnvironment::instance().host = host.get();
        PlayEnvironment::instance().soundPlayer = [](PlayEnvironment::Sound) {};
        topic.setActiveLevelIds({1});
        GameModel::model().setSubGame(&topic);
        std::string cells;
        for (int i = 0; i < 240; ++i) {
            cells += (i ? "," : "") + std::to_string(1 + (i / 3) % 7);
        }
        MissionsModel::model().loadText(
            R"({"patterns": {"1": [)" + cells +
                R"(]}, "levels": [{"pattern": "1", "numberCount": 9, "seconds": [999, 999, 999], "stars": [1, 2, 3]}]})",
            "bench.json");
        PlayerModel& players = PlayerModel::model();
        players.load();
        HighScoresModel::model().load();
        players.newUserData("Bench");
        players.setSubgame(players.addSubGame(1));
        players.setLevels({1});
        players.setDifficulty(1);

        auto bg = std::make_unique<eng::Image>(assets.gameBG());
        bg->setScale(PlayEnvironment::pictureScale());
        host->stage().addChild(std::move(bg));
        game = host->stage().addChild(std::make_unique<Game>());
        game->init();
        GameModel::model().setMissionId(0);
        game->prepareMission();
        game->startGame();
        ok = host->stepUntil([&] { return game->takesTouches(); }, 600);
    }
};

World& world() {
    static World w;
    return w;
}

void BM_FlightFrame(benchmark::State& state) {
    World& w = world();
    if (!w.ok) {
        state.SkipWithError("the data folder did not load");
        return;
    }
    Game& game = *w.game;
    const eng::Point start = game.arrowPosition();
    // Throw straight up the middle and let the dwarf's throw finish.
    const eng::Matrix toWindow = w.host->stage().viewportMatrix();
    const eng::Point p = toWindow.transform({game.x() + start.x, game.y() + start.y - 100});
    w.host->deliverTouch(0, eng::TouchPhase::Began, p);
    w.host->deliverTouch(0, eng::TouchPhase::Ended, p);
    if (!w.host->stepUntil([&] { return game.runningAnimations().empty(); }, 600)) {
        state.SkipWithError("the throw did not start");
        return;
    }
    game.stopGame();
    for (auto _ : state) {
        game.bullet().setPosition(start.x, start.y);
        game.gameLoop();
        benchmark::DoNotOptimize(game.bullet().y());
    }
}
BENCHMARK(BM_FlightFrame);

void BM_SweepFullWall(benchmark::State& state) {
    World& w = world();
    if (!w.ok) {
        state.SkipWithError("the data folder did not load");
        return;
    }
    Crystals& field = w.game->crystals();
    const eng::Point start = w.game->arrowPosition();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            field.getShootableValues(start.x, start.y, float(w.game->bullet().radius())).size());
    }
}
BENCHMARK(BM_SweepFullWall);

void BM_GameScreenFrame(benchmark::State& state) {
    World& w = world();
    if (!w.ok) {
        state.SkipWithError("the data folder did not load");
        return;
    }
    w.game->continueGame();
    for (auto _ : state) {
        w.host->stage().setNeedsRender();
        w.host->step(1);
    }
    state.counters["quads"] = double(w.host->stage().lastQuadCount());
}
BENCHMARK(BM_GameScreenFrame);

}  // namespace
