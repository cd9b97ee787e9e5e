/*
 * Times two steps of the question generators: building a set of possible answers, and building a
 * question from the values of such a set. A static initialiser registers both benchmarks for each
 * choice of generator and objectives, under names that differ only in their prefix. Each run seeds
 * the random numbers and makes its own generator, then reuses one result object through all
 * iterations, so the timing covers the generator's work on storage that is already in use.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Random.h"
#include "subgameslogic/FractionsLogic.h"
#include "subgameslogic/FractionsToDecimals.h"
#include "subgameslogic/FractionsToPercent.h"
#include "subgameslogic/MultiplesFactorsLogic.h"
#include "subgameslogic/ReadingNumbers.h"
#include "subgameslogic/RomanNumeralsLogic.h"
#include "subgameslogic/RoundingNumbersLogic.h"
#include "subgameslogic/SimplifyFractionsLogic.h"
#include "subgameslogic/TimeInWords.h"

namespace {

// A generator with the objectives it is measured on.
template <class Logic>
struct Topic {
    // Ids count from 1, so id 11 picks levels[10]; each must lie within the list that getLevels()
    // returns.
    explicit Topic(const std::vector<int32_t>& ids) : levels(logic.getLevels()) {
        for (int32_t id : ids) {
            active.push_back(levels[static_cast<std::size_t>(id - 1)].get());
        }
    }
    // The order of these members matters: logic must be constructed before levels is filled from
    // it, and active holds plain pointers to the objects that levels owns.
    Logic logic;
    std::vector<std::unique_ptr<Level>> levels;
    Levels active;
};

// Building a mission's set of possible answers (seven numbers, as most missions ask).
template <class Logic>
void setBuilding(benchmark::State& state, std::vector<int32_t> ids) {
    eng::seedUniform(1);
    Topic<Logic> topic(ids);
    ValueSet set;
    for (auto _ : state) {
        benchmark::DoNotOptimize(topic.logic.getPossibleAnswers(topic.active, set, 7).data());
    }
}

// Building the question before a throw, over every value of a set as the reachable ones.
template <class Logic>
void questionBuilding(benchmark::State& state, std::vector<int32_t> ids) {
    eng::seedUniform(2);
    Topic<Logic> topic(ids);
    ValueSet set;
    // The set is built once, outside the timed loop, so only the question is measured.
    topic.logic.getPossibleAnswers(topic.active, set, 7);
    ValueList reachable;
    for (const auto& value : set) {
        // These pointers are borrowed from the set, which must therefore stay alive and unchanged
        // while questions are built.
        reachable.push_back(value.get());
    }
    ValueData question;
    for (auto _ : state) {
        benchmark::DoNotOptimize(&topic.logic.getQuestion(topic.active, reachable, question));
    }
}

template <class Logic>
void measure(const std::string& name, std::vector<int32_t> ids) {
    // The ids are captured by copy because the benchmark runs long after measure() has returned.
    benchmark::RegisterBenchmark(("SetBuilding/" + name).c_str(), [ids](benchmark::State& state) {
        setBuilding<Logic>(state, ids);
    });
    benchmark::RegisterBenchmark(
        ("QuestionBuilding/" + name).c_str(),
        [ids](benchmark::State& state) { questionBuilding<Logic>(state, ids); });
}

// The heaviest objective of each topic (all five for multiples, where several are chosen).
const bool registered = [] {
    measure<FractionsLogic>("fractions_11", {11});
    measure<FractionsLogic>("fractions_9", {9});
    measure<SimplifyFractionsLogic>("simplify_2", {2});
    measure<FractionsToDecimals>("decimals_4", {4});
    measure<FractionsToPercent>("percent_5", {5});
    measure<ReadingNumbers>("reading_6", {6});
    measure<RomanNumeralsLogic>("roman_4", {4});
    measure<RoundingNumbersLogic>("rounding_6", {6});
    measure<RoundingNumbersLogic>("rounding_3", {3});
    measure<TimeInWords>("time_4", {4});
    measure<MultiplesFactorsLogic>("multiples_all", {1, 2, 3, 4, 5});
    return true;
}();

}  // namespace
