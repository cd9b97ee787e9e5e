#pragma once

#include <cstdint>
#include <memory>

#include "engine/platform/headless/HeadlessHost.h"
#include "src/game/PlayTestSupport.h"

class Game;

// A mission of the real data folder on a headless host, ready for its first throw: a wall of
// `cells` cells (the colours 1 to 7, three cells each in turn) and a clock too long to run out.
struct BenchMission {
    struct Options {
        uint64_t seed = 1;
        eng::HeadlessHost::Config host;
        double scaleFactor = 1;
        int cells = 160;
        int seconds = 9999;
    };

    explicit BenchMission(Options options);
    ~BenchMission();

    std::unique_ptr<playtest::RealPlayWorld> real;
    Game* game = nullptr;
    bool ok = false;  // false when the data folder did not load or the mission did not start
};
