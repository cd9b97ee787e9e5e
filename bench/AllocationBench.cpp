// Heap allocations of mission play once its pools are warm: a counting allocator (this file
// replaces the global operator new) over many throws of the real game on the real data folder,
// each thrown at a right answer when one is in reach (else straight up), with every logic frame
// stepped and drawn as the headless host does. Reports allocations per throw, per logic frame
// of the whole play and per logic frame at rest (the goal of all three is 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "engine/platform/headless/HeadlessHost.h"
#include "game/Crystals.h"
#include "game/Game.h"
#include "general/Settings.h"
#include "model/GameModel.h"
#include "model/MissionsModel.h"
#include "src/game/PlayPupil.h"
#include "src/game/PlayTestSupport.h"

namespace {
std::atomic<long> g_allocations{0};
std::atomic<long> g_bytes{0};
}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    g_bytes.fetch_add(long(size), std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
// The replacements pair malloc with free; GCC cannot see that through operator new.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

constexpr int CELLS = 160;

// A mission of a wall of CELLS cells with a long clock, ready for its first throw.
struct PlayingWorld {
    std::unique_ptr<playtest::RealPlayWorld> real;
    Game* game = nullptr;
    bool ok = false;

    PlayingWorld() {
        eng::HeadlessHost::Config config;
        // Window pixels are stage units here, as the scripted pupil's touches assume.
        config.window = {425, 320};
        real = std::make_unique<playtest::RealPlayWorld>(11, std::move(config));
        Settings::setScaleFactor(1);
        if (!real->setUp("Bench", 10000)) {
            return;
        }
        std::string cells;
        for (int i = 0; i < CELLS; ++i) {
            cells += (i ? "," : "") + std::to_string(1 + (i / 3) % 7);
        }
        MissionsModel::model().loadText(
            R"({"patterns": {"1": [)" + cells +
                R"(]}, "levels": [{"pattern": "1", "numberCount": 9, "seconds": [9999, 9999, 9999], "stars": [1, 2, 3]}]})",
            "bench.json");
        real->addBackground();
        game = real->host->stage().addChild(std::make_unique<Game>());
        game->init();
        GameModel::model().setMissionId(0);
        game->prepareMission();
        game->startGame();
        ok = real->host->stepUntil([&] { return game->takesTouches(); }, 600);
    }
    ~PlayingWorld() {
        if (game != nullptr) {
            game->stopGame();
        }
    }
};

// Where the next throw goes: every third misses on purpose (a wrong hit: highlights, the answer
// balloon, a rock), the others hit a right answer when one is in reach, else straight up. The
// pupil's own search is not the game's work, so it is not counted.
eng::Point chooseThrow(PlayingWorld& w, playtest::PlayPupil& pupil) {
    static int turn = 0;
    eng::Point aim;
    Item* wrong = ++turn % 3 == 0 ? playtest::findWrongTarget(*w.game) : nullptr;
    if (wrong != nullptr) {
        return w.game->crystals().fieldPosition(*wrong);
    }
    if (pupil.findAim(aim)) {
        return aim;
    }
    return {w.game->arrowPosition().x, 0};
}

// The throw and everything up to the next turn; false when the mission ended.
bool playThrow(PlayingWorld& w, playtest::PlayPupil& pupil, eng::Point aim, long& frames) {
    pupil.throwAt(aim);
    const int64_t before = w.real->host->frameLoop().logicFrameCount();
    const bool more = pupil.waitForQuestion();
    frames += long(w.real->host->frameLoop().logicFrameCount() - before);
    return more;
}

void BM_AllocationsPerThrow(benchmark::State& state) {
    PlayingWorld w;
    if (!w.ok) {
        state.SkipWithError("the data folder did not load");
        return;
    }
    playtest::PlayPupil pupil(*w.real->host, *w.game);
    long frames = 0;
    // Warm-up: the pools fill, every kind of explosion and question has been seen once.
    for (int i = 0; i < 20; ++i) {
        if (!playThrow(w, pupil, chooseThrow(w, pupil), frames)) {
            state.SkipWithError(("the mission ended during the warm-up, throw " +
                                 std::to_string(i) + ", status " +
                                 std::to_string(GameModel::model().status()))
                                    .c_str());
            return;
        }
    }
    long throws = 0, allocations = 0, bytes = 0;
    bool ended = false;
    frames = 0;
    for (auto _ : state) {
        if (ended) {
            continue;  // the wall is gone: the figures are those of the throws played
        }
        const eng::Point aim = chooseThrow(w, pupil);
        const long a = g_allocations.load(), b = g_bytes.load();
        ended = !playThrow(w, pupil, aim, frames);
        allocations += g_allocations.load() - a;
        bytes += g_bytes.load() - b;
        ++throws;
    }
    if (throws < 10) {
        state.SkipWithError("fewer than 10 throws were played");
        return;
    }
    if (ended) {
        // At rest needs a mission that runs.
        state.counters["allocs/throw"] = double(allocations) / double(throws);
        return;
    }
    // At rest: the game loop runs, nothing is thrown.
    const long a = g_allocations.load();
    w.real->host->step(600);
    const long atRest = g_allocations.load() - a;

    state.counters["allocs/throw"] = double(allocations) / double(throws);
    state.counters["bytes/throw"] = double(bytes) / double(throws);
    state.counters["allocs/frame"] = double(allocations) / double(std::max(frames, 1L));
    state.counters["allocs/rest frame"] = double(atRest) / 600.0;
    state.counters["throws"] = double(throws);
}
BENCHMARK(BM_AllocationsPerThrow)->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace
