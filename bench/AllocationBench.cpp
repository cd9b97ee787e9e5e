// Heap allocations of mission play once its pools are warm: a counting allocator (this file
// replaces the global operator new) over many throws of the real game on the real data folder,
// with every logic frame stepped and drawn as the headless host does; the game alone on a long
// wall, then the whole program's game screen. Reports allocations per throw, per logic frame
// of the throws and per logic frame at rest (the goal of all three is 0).
#include <benchmark/benchmark.h>

#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "BenchMission.h"
#include "engine/platform/RecordStoreTestSupport.h"
#include "game/Crystals.h"
#include "game/Game.h"
#include "model/GameModel.h"
#include "src/game/PlayPupil.h"
#include "support/GameSession.h"
#include "support/Pupil.h"

namespace {
std::atomic<long> g_allocations{0};
std::atomic<long> g_bytes{0};
// ALLOC_TRACE=1 in the environment prints the call stack of every allocation in the measured
// throws and at rest to stderr (module offsets: `addr2line -fCi -e <bench>` names them), and
// after each throw a line that says whether it was counted.
std::atomic<bool> g_trace{false};
thread_local bool t_tracing = false;

void traceAllocation(std::size_t size) {
    if (t_tracing) {
        return;
    }
    t_tracing = true;
    void* frames[32];
    const int n = backtrace(frames, 32);
    char line[64];
    const int length = std::snprintf(line, sizeof line, "allocation of %zu bytes\n", size);
    (void)!write(2, line, std::size_t(length));
    backtrace_symbols_fd(frames, n, 2);
    t_tracing = false;
}
}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    g_bytes.fetch_add(long(size), std::memory_order_relaxed);
    if (g_trace.load(std::memory_order_relaxed)) {
        traceAllocation(size);
    }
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

// A mission of a 160-cell wall with a long clock, ready for its first throw.
BenchMission::Options allocationMission() {
    BenchMission::Options options;
    options.seed = 11;
    // Window pixels are stage units here, as the scripted pupil's touches assume.
    options.host.window = {425, 320};
    options.cells = 160;
    options.seconds = 9999;
    return options;
}

// Where the next throw goes: every third misses on purpose (a wrong hit: highlights, the answer
// balloon, a rock), the others hit a right answer when one is in reach, else straight up. The
// pupil's own search is not the game's work, so it is not counted.
eng::Point chooseThrow(Game& game, int& turn) {
    Item* wrong = ++turn % 3 == 0 ? playtest::findWrongTarget(game) : nullptr;
    if (wrong != nullptr) {
        return game.crystals().fieldPosition(*wrong);
    }
    if (std::optional<eng::Point> right = playtest::findAnswerTarget(game)) {
        return *right;
    }
    return {game.arrowPosition().x, 0};
}

struct Count {
    long allocations = 0;
    long bytes = 0;
};

// What `work` allocates (the call stacks printed when ALLOC_TRACE is set), and its result.
template <class Work>
bool counting(Count& count, Work&& work) {
    static const bool trace = std::getenv("ALLOC_TRACE") != nullptr;
    const long a = g_allocations.load(), b = g_bytes.load();
    g_trace = trace;
    const bool result = work();
    g_trace = false;
    count = {g_allocations.load() - a, g_bytes.load() - b};
    if (trace) {
        std::fputs(result ? "end of a counted run\n" : "end of a run left out\n", stderr);
    }
    return result;
}

// The figures of the throws counted, and of 600 logic frames at rest.
struct Figures {
    long throws = 0, frames = 0;
    Count inThrows;

    void add(const Count& count, long logicFrames) {
        ++throws;
        frames += logicFrames;
        inThrows.allocations += count.allocations;
        inThrows.bytes += count.bytes;
    }
    void report(benchmark::State& state) const {
        const double n = double(std::max(throws, 1L));
        state.counters["allocs/throw"] = double(inThrows.allocations) / n;
        state.counters["bytes/throw"] = double(inThrows.bytes) / n;
        state.counters["allocs/frame"] =
            double(inThrows.allocations) / double(std::max(frames, 1L));
        state.counters["throws"] = double(throws);
    }
    // `step(frames)` runs the game loop with nothing thrown.
    template <class Step>
    static void reportAtRest(benchmark::State& state, Step&& step) {
        Count atRest;
        counting(atRest, [&] {
            step(600);
            return true;
        });
        state.counters["allocs/rest frame"] = double(atRest.allocations) / 600.0;
    }
};

void BM_AllocationsPerThrow(benchmark::State& state) {
    BenchMission w(allocationMission());
    if (!w.ok) {
        state.SkipWithError("the data folder did not load");
        return;
    }
    eng::HeadlessHost& host = *w.real->host;
    playtest::PlayPupil pupil(host, *w.game);
    int turn = 0;
    // The throw and everything up to the next question; false when the mission ended.
    auto playThrow = [&](eng::Point aim) {
        pupil.throwAt(aim);
        return pupil.waitForQuestion();
    };
    // Warm-up: the pools fill, every kind of explosion and question has been seen once.
    for (int i = 0; i < 20; ++i) {
        if (!playThrow(chooseThrow(*w.game, turn))) {
            state.SkipWithError(("the mission ended during the warm-up, throw " +
                                 std::to_string(i) + ", status " +
                                 std::to_string(GameModel::model().status()))
                                    .c_str());
            return;
        }
    }
    Figures figures;
    bool ended = false;
    for (auto _ : state) {
        if (ended) {
            continue;  // the wall is gone: the figures are those of the throws played
        }
        const eng::Point aim = chooseThrow(*w.game, turn);
        const int64_t before = host.frameLoop().logicFrameCount();
        Count count;
        ended = !counting(count, [&] { return playThrow(aim); });
        figures.add(count, long(host.frameLoop().logicFrameCount() - before));
    }
    if (figures.throws < 10) {
        state.SkipWithError("fewer than 10 throws were played");
        return;
    }
    figures.report(state);
    if (!ended) {  // at rest needs a mission that runs
        Figures::reportAtRest(state, [&](int frames) { host.step(frames); });
    }
}
BENCHMARK(BM_AllocationsPerThrow)->Iterations(40)->Unit(benchmark::kMillisecond);

// The same on the real program's game screen (its clock, score and question labels, the
// topic's own questions, the learning records and touch dispatch through the screens): a pupil
// starts the first Addition mission and throws as above. A throw that ends the mission is left
// out of the figures and the mission is played again.
void BM_AllocationsPerThrowOnTheGameScreen(benchmark::State& state) {
    testsupport::TempFolder saves;
    e2e::GameSession session{{.saveFolder = saves.path() / "saves"}};
    e2e::Pupil pupil{session};
    if (!session.start() || !pupil.startFirstMission("Bench", "Addition") ||
        !pupil.waitForTurn(1200)) {
        state.SkipWithError(("no mission started: " + pupil.lastError).c_str());
        return;
    }
    int turn = 0;
    // True when the throw's turn came round again; false when it ended the mission.
    auto playThrow = [&](eng::Point aim) {
        pupil.throwAt(aim);
        return pupil.waitForTurn(1200);
    };
    auto playAgain = [&] {
        return pupil.tap("retry") && pupil.waitForMissionStart() && pupil.waitForTurn(1200);
    };
    for (int i = 0; i < 20; ++i) {
        if (!playThrow(chooseThrow(*pupil.game(), turn)) && !playAgain()) {
            state.SkipWithError(("the mission did not start again: " + pupil.lastError).c_str());
            return;
        }
    }
    Figures figures;
    for (auto _ : state) {
        const eng::Point aim = chooseThrow(*pupil.game(), turn);
        const int64_t before = session.host().frameLoop().logicFrameCount();
        Count count;
        if (counting(count, [&] { return playThrow(aim); })) {
            figures.add(count, long(session.host().frameLoop().logicFrameCount() - before));
        } else if (!playAgain()) {
            state.SkipWithError(("the mission did not start again: " + pupil.lastError).c_str());
            return;
        }
    }
    if (figures.throws < 10) {
        state.SkipWithError("fewer than 10 throws were counted");
        return;
    }
    figures.report(state);
    Figures::reportAtRest(state, [&](int frames) { session.step(frames); });
}
BENCHMARK(BM_AllocationsPerThrowOnTheGameScreen)->Iterations(60)->Unit(benchmark::kMillisecond);

}  // namespace
