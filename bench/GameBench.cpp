// Mission play on the real data folder's "sd" artwork at 1280 x 800: one frame of flight (five
// sub-steps with pixel tests against the route), one 28-direction sweep of a full 240-cell
// wall, and one whole frame of the game screen (logic plus software rendering).
#include <benchmark/benchmark.h>

#include "BenchMission.h"
#include "game/Crystals.h"
#include "game/Game.h"

namespace {

// A mission of the full 240-cell wall, at rest before its first throw.
BenchMission& world() {
    static BenchMission w([] {
        BenchMission::Options options;
        options.seed = 5;
        options.host.window = {1280, 800};
        options.host.softwareRenderer = true;
        options.scaleFactor = 1280.0 / 425.0 > 800.0 / 320.0 ? 1280.0 / 425.0 : 800.0 / 320.0;
        options.cells = 240;
        options.seconds = 999;
        return options;
    }());
    return w;
}

void BM_FlightFrame(benchmark::State& state) {
    BenchMission& w = world();
    if (!w.ok) {
        state.SkipWithError("the data folder did not load");
        return;
    }
    Game& game = *w.game;
    const eng::Point start = game.arrowPosition();
    // Throw straight up the middle and let the dwarf's throw finish.
    const eng::Matrix toWindow = w.real->host->stage().viewportMatrix();
    const eng::Point p = toWindow.transform({game.x() + start.x, game.y() + start.y - 100});
    w.real->host->deliverTouch(0, eng::TouchPhase::Began, p);
    w.real->host->deliverTouch(0, eng::TouchPhase::Ended, p);
    if (!w.real->host->stepUntil([&] { return game.runningAnimations().empty(); }, 600)) {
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
    BenchMission& w = world();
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
    BenchMission& w = world();
    if (!w.ok) {
        state.SkipWithError("the data folder did not load");
        return;
    }
    w.game->continueGame();
    for (auto _ : state) {
        w.real->host->stage().setNeedsRender();
        w.real->host->step(1);
    }
    state.counters["quads"] = double(w.real->host->stage().lastQuadCount());
}
BENCHMARK(BM_GameScreenFrame);

}  // namespace
