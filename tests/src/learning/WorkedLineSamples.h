/*
 * Draws repeatable question samples for the tests of the worked lines. A topic number picks a game
 * logic, which is wrapped in a GeneratorProbe, asked for a batch of answers objective by
 * objective, and then for the questions each answer fits. A question that is kept becomes a Sample
 * with the answer's text and, where the batch holds one, a value that fails the question. The
 * random source is seeded before the draws and replaced after them, so those two calls belong
 * together.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Random.h"
#include "general/SubGameIds.h"
#include "learning/Fact.h"
#include "src/subgameslogic/GeneratorProbe.h"
#include "subgameslogic/AdditionLogic.h"
#include "subgameslogic/Division.h"
#include "subgameslogic/FractionsLogic.h"
#include "subgameslogic/FractionsToDecimals.h"
#include "subgameslogic/FractionsToPercent.h"
#include "subgameslogic/MultiplesFactorsLogic.h"
#include "subgameslogic/Multiplication.h"
#include "subgameslogic/ReadingNumbers.h"
#include "subgameslogic/RomanNumeralsLogic.h"
#include "subgameslogic/RoundingNumbersLogic.h"
#include "subgameslogic/SimplifyFractionsLogic.h"
#include "subgameslogic/SubtractionLogic.h"
#include "subgameslogic/TimeInWords.h"

// Questions the game asks, as the worked lines meet them: every objective of a topic, many
// seeds, long candidate lists sampled evenly, with the value a miss hit.
namespace workedsamples {

// One question with the answer it was drawn for. The hit stays empty when every value of the batch
// answers the question, so test it before reading it.
struct Sample {
    int32_t topic = 0;
    int32_t objective = 0;
    int32_t table = 0;  // the times table the objective practises, else 0
    ValueData question;
    std::optional<ValueData> hit;  // the value hit (the multiples topic's lines use it)
    std::string answer;            // what the crystal that answers shows
};

template <class Logic>
std::vector<Sample> samplesOf(int32_t topic, int32_t rounds) {
    GeneratorProbe<Logic> logic;
    // The seed depends on the topic alone, so a topic draws from the same starting point whichever
    // tests ran before it.
    eng::seedUniform(20261222 + uint64_t(topic));
    std::vector<Sample> out;
    for (const auto& objective : logic.levels()) {
        const Levels active = {objective.get()};
        // The topic is tested as well as the key, so a "table" entry in another topic's objective
        // still leaves 0 here.
        const int32_t table = objective->data().has("table") && topic == SubGameIds::MULTIPLICATION
                                  ? int32_t(objective->data().number("table"))
                                  : 0;
        ValueSet set;
        for (int32_t round = 0; round < rounds; ++round) {
            logic.getPossibleAnswers(active, set, 7);
            for (const auto& value : set) {
                const std::vector<ValueData> questions = logic.questionsFor(*objective, *value);
                // Takes about a dozen questions spread over the list: 100 questions give a stride
                // of 8 and 13 samples, 23 give a stride of 1 and all 23. Below 12 the division
                // yields 0, and without the max the loop would not advance.
                const size_t stride = std::max<size_t>(1, questions.size() / 12);
                for (size_t qi = 0; qi < questions.size(); qi += stride) {
                    Sample sample;
                    sample.topic = topic;
                    sample.objective = objective->id();
                    sample.table = table;
                    sample.question = questions[qi];
                    sample.answer = value->display;
                    // The first value of the same batch that fails this question serves as the
                    // miss.
                    for (const auto& other : set) {
                        if (!logic.testAnswer(questions[qi], *other)) {
                            sample.hit = *other;
                            break;
                        }
                    }
                    out.push_back(sample);
                    // The multiples topic words a miss and a right answer differently, so a sample
                    // with a hit is stored twice, with and without it. One that found no hit is
                    // already the second kind.
                    if (topic == SubGameIds::MULTIPLES_FACTORS_PRIME_SQUARE_CUBE && sample.hit) {
                        sample.hit.reset();  // a rock: one answer that holds
                        out.push_back(sample);
                    }
                }
            }
        }
    }
    // Ends the seeded run; a return placed above this line would leave the seeded source in use.
    eng::setUniformSource({});
    return out;
}

inline std::vector<Sample> samplesOfTopic(int32_t topic, int32_t rounds) {
    switch (topic) {
        case SubGameIds::FRACTIONS:
            return samplesOf<FractionsLogic>(topic, rounds);
        case SubGameIds::ADDITION:
            return samplesOf<AdditionLogic>(topic, rounds);
        case SubGameIds::SUBSTRACTION:
            return samplesOf<SubtractionLogic>(topic, rounds);
        case SubGameIds::ROMAN_NUMERALS:
            return samplesOf<RomanNumeralsLogic>(topic, rounds);
        case SubGameIds::ROUND_NUMBERS:
            return samplesOf<RoundingNumbersLogic>(topic, rounds);
        case SubGameIds::READ_NUMBERS:
            return samplesOf<ReadingNumbers>(topic, rounds);
        case SubGameIds::MULTIPLICATION:
            return samplesOf<Multiplication>(topic, rounds);
        case SubGameIds::DIVISION:
            return samplesOf<Division>(topic, rounds);
        case SubGameIds::FRACTION_TO_DECIMAL:
            return samplesOf<FractionsToDecimals>(topic, rounds);
        case SubGameIds::FRACTION_TO_PERCENT:
            return samplesOf<FractionsToPercent>(topic, rounds);
        case SubGameIds::TIME_IN_WORDS:
            return samplesOf<TimeInWords>(topic, rounds);
        case SubGameIds::MULTIPLES_FACTORS_PRIME_SQUARE_CUBE:
            return samplesOf<MultiplesFactorsLogic>(topic, rounds);
        case SubGameIds::SIMPLIFY_FRACTIONS:
            return samplesOf<SimplifyFractionsLogic>(topic, rounds);
        // An unlisted topic gives no samples, which lets a caller loop over topic numbers without
        // checking them first.
        default:
            return {};
    }
}

}  // namespace workedsamples
