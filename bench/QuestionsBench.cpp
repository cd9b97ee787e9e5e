#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/platform/Random.h"
#include "subgameslogic/AdditionLogic.h"
#include "subgameslogic/Multiplication.h"
#include "subgameslogic/SubtractionLogic.h"

namespace {

// A question for one reachable value on the heaviest objectives: three-digit ranges asking all
// three kinds, about two thousand candidates per value.
template <class Logic>
void questionOnObjective(benchmark::State& state) {
    Logic logic;
    const std::vector<std::unique_ptr<Level>> levels = logic.getLevels();
    const Level* level = levels[static_cast<std::size_t>(state.range(0) - 1)].get();
    ValueData value;
    value.v1 = 500;
    value.v2 = 300;
    value.v4 = level->data().number("fact", 1);
    value.v5 = 1;  // shows 500: a first number, a second number and a result all fit
    value.endValue = 800;
    const ValueList values{&value};
    ValueData question;
    eng::seedUniform(1);
    for (auto _ : state) {
        logic.getQuestion({level}, values, question);
        benchmark::DoNotOptimize(question.display.data());
    }
}

void BM_AdditionQuestion(benchmark::State& state) {
    questionOnObjective<AdditionLogic>(state);
}
BENCHMARK(BM_AdditionQuestion)->Arg(19)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_SubtractionQuestion(benchmark::State& state) {
    questionOnObjective<SubtractionLogic>(state);
}
BENCHMARK(BM_SubtractionQuestion)->Arg(18)->Arg(19)->Unit(benchmark::kMicrosecond);

// A set of 30 from the two three-digit addition objectives, and the worst case of set building: an
// objective with only nine distinct values, so most slots spend their hundred tries.
void BM_AdditionSetOf30(benchmark::State& state) {
    AdditionLogic logic;
    const std::vector<std::unique_ptr<Level>> levels = logic.getLevels();
    const Levels chosen{levels[18].get(), levels[19].get()};
    ValueSet set;
    eng::seedUniform(2);
    for (auto _ : state) {
        logic.getPossibleAnswers(chosen, set, 30);
        benchmark::DoNotOptimize(set.data());
    }
}
BENCHMARK(BM_AdditionSetOf30)->Unit(benchmark::kMicrosecond);

void BM_SmallObjectiveSetOf30(benchmark::State& state) {
    Multiplication logic;
    const std::vector<std::unique_ptr<Level>> levels = logic.getLevels();
    const Levels chosen{levels[0].get()};  // doubles of 2 to 10
    ValueSet set;
    eng::seedUniform(3);
    for (auto _ : state) {
        logic.getPossibleAnswers(chosen, set, 30);
        benchmark::DoNotOptimize(set.data());
    }
}
BENCHMARK(BM_SmallObjectiveSetOf30)->Unit(benchmark::kMicrosecond);

}  // namespace
