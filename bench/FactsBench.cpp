// Reading the learning facts record and writing the teacher's report from it, for records near
// the size limit: 150 players of 400 facts (60,000 facts, about 10 MB, trimmed to the cap over
// all players), and 1,000 players of 9 facts (over that cap). Both were quadratic once (22 s
// for the first); the target is well under a second in the release build.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "engine/platform/MemoryRecordStore.h"
#include "model/FactsModel.h"
#include "model/FactsReport.h"
#include "model/ModelRun.h"

namespace {

std::string factsRecord(int players, int factsEach) {
    std::string text = R"({"players":{)";
    for (int p = 0; p < players; ++p) {
        text += (p ? "," : "") + std::string("\"pupil ") + std::to_string(p) + "\":[";
        for (int i = 0; i < factsEach; ++i) {
            char fact[400];
            std::snprintf(fact, sizeof fact,
                          R"(%s{"topic":1,"objective":%d,"question":"%d + %d = ?","asked":%d,)"
                          R"("right":%d,"lastWrong":"%d","lastSeen":"2026-12-%02dT10:%02d:%02dZ",)"
                          R"("box":%d,"numbers":[%d,%d,0,0,0,0,0,%d]})",
                          i ? "," : "", 1 + i % 20, i, p, 1 + i % 9, i % 9, i + p + 1, 1 + i % 28,
                          i % 60, p % 60, 1 + i % 5, i, p, i + p);
            text += fact;
        }
        text += "]";
    }
    return text + "}}";
}

void loadAndReport(benchmark::State& state) {
    const std::string text = factsRecord(int(state.range(0)), int(state.range(1)));
    eng::MemoryRecordStore store;
    ModelRun run(store);
    for (auto _ : state) {
        store.save(FactsModel::RECORD, text);
        FactsModel::model().load();
        const std::string csv = factsreport::csv();
        benchmark::DoNotOptimize(csv.data());
    }
    state.counters["record MB"] = double(text.size()) / 1e6;
}
BENCHMARK(loadAndReport)->Args({150, 400})->Args({1000, 9})->Unit(benchmark::kMillisecond);

}  // namespace
