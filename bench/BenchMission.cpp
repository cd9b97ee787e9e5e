/*
 * Turns the options into a mission ready to play: the constructor sets up the world, loads a
 * generated one-level mission into the shared MissionsModel, puts a Game on the stage and steps
 * the host until touches are taken. An early return leaves `game` null and `ok` false.
 */
#include "BenchMission.h"

#include <string>
#include <utility>

#include "game/Game.h"
#include "general/RunMembers.h"
#include "general/Settings.h"
#include "model/GameModel.h"
#include "model/MissionsModel.h"

BenchMission::BenchMission(Options options) {
    real = std::make_unique<playtest::RealPlayWorld>(options.seed, std::move(options.host));
    Settings::setScaleFactor(options.scaleFactor);
    if (!real->setUp("Bench", 10000)) {
        return;
    }
    std::string cells;
    for (int i = 0; i < options.cells; ++i) {
        // Cells 0 to 2 get 1, cells 18 to 20 get 7, and cell 21 starts again at 1.
        cells += (i ? "," : "") + std::to_string(1 + (i / 3) % 7);
    }
    const std::string seconds = std::to_string(options.seconds);
    MissionsModel::model().loadText(R"({"patterns": {"1": [)" + cells +
                                        R"(]}, "levels": [{"pattern": "1", "numberCount": 9, )" +
                                        R"("seconds": [)" + seconds + ", " + seconds + ", " +
                                        seconds + R"(], "stars": [1, 2, 3]}]})",
                                    "bench.json");
    real->addBackground();
    game = real->host->stage().addChild(std::make_unique<Game>(currentRun("BenchMission")));
    game->init();
    GameModel::model().setMissionId(0);
    game->prepareMission();
    game->startGame();
    ok = real->host->stepUntil([&] { return game->takesTouches(); }, 600);
}

BenchMission::~BenchMission() {
    // Null when setUp failed; the stage owns the Game, so it is only stopped here.
    if (game != nullptr) {
        game->stopGame();
    }
}
