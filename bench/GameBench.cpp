// Mission play on the real data folder's "sd" artwork at 1280 x 800: one frame of flight (five
// sub-steps with pixel tests against the route), one 28-direction sweep of a full 240-cell
// wall, and one whole frame of the game screen (logic plus software rendering).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/platform/headless/HeadlessHost.h"
#include "game/Game.h"
#include "general/Settings.h"
#include "model/GameModel.h"
#include "model/MissionsModel.h"
#include "src/game/PlayTestSupport.h"

namespace {

// A mission of the full 240-cell wall, at rest before its first throw.
struct World {
    // The world owns the stage tree that game points into. The destructor body runs before the
    // members are destroyed, so stopGame() still finds the whole tree alive.
    std::unique_ptr<playtest::RealPlayWorld> real;
    Game* game = nullptr;
    bool ok = false;

    World() {
        eng::HeadlessHost::Config config;
        config.window = {1280, 800};
        config.softwareRenderer = true;
        real = std::make_unique<playtest::RealPlayWorld>(5, std::move(config));
        // Takes the larger of the two ratios, as a fit that covers the window does: 1280 / 425 is
        // about 3.01 and 800 / 320 is 2.5, so the scale is 3.01.
        Settings::setScaleFactor(1280.0 / 425.0 > 800.0 / 320.0 ? 1280.0 / 425.0 : 800.0 / 320.0);
        if (!real->setUp("Bench", 10000)) {
            return;
        }
        std::string cells;
        for (int i = 0; i < 240; ++i) {
            // Values come in runs of three: cells 0 to 2 hold 1, cells 3 to 5 hold 2, cells 18 to
            // 20 hold 7, and cell 21 starts again at 1.
            cells += (i ? "," : "") + std::to_string(1 + (i / 3) % 7);
        }
        MissionsModel::model().loadText(
            R"({"patterns": {"1": [)" + cells +
                R"(]}, "levels": [{"pattern": "1", "numberCount": 9, "seconds": [999, 999, 999], "stars": [1, 2, 3]}]})",
            "bench.json");

        real->addBackground();
        game = real->host->stage().addChild(std::make_unique<Game>());
        game->init();
        GameModel::model().setMissionId(0);
        game->prepareMission();
        game->startGame();
        // ok stays false when the game does not take touches within 600 steps, and also when
        // setUp() failed above, in which case game is still null.
        ok = real->host->stepUntil([&] { return game->takesTouches(); }, 600);
    }
    ~World() {
        if (game != nullptr) {
            game->stopGame();
        }
    }
};

// One world serves the three benchmarks, built on the first call, so what one of them does to the
// game is still there for the next.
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
    const eng::Matrix toWindow = w.real->host->stage().viewportMatrix();
    // The arrow position is local to the game, so the game's own position is added before the
    // stage's matrix turns it into window coordinates. The target lies 100 units above the arrow.
    const eng::Point p = toWindow.transform({game.x() + start.x, game.y() + start.y - 100});
    w.real->host->deliverTouch(0, eng::TouchPhase::Began, p);
    w.real->host->deliverTouch(0, eng::TouchPhase::Ended, p);
    if (!w.real->host->stepUntil([&] { return game.runningAnimations().empty(); }, 600)) {
        state.SkipWithError("the throw did not start");
        return;
    }
    game.stopGame();
    for (auto _ : state) {
        // Puts the bullet back before each pass, so that its position does not carry over from one
        // iteration to the next.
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
    // BM_FlightFrame leaves the shared game stopped, so it has to be resumed before whole frames
    // are measured.
    w.game->continueGame();
    for (auto _ : state) {
        // Asks for a drawing in each iteration, so that the step includes rendering even if its
        // logic changed nothing on screen.
        w.real->host->stage().setNeedsRender();
        w.real->host->step(1);
    }
    state.counters["quads"] = double(w.real->host->stage().lastQuadCount());
}
BENCHMARK(BM_GameScreenFrame);

}  // namespace
