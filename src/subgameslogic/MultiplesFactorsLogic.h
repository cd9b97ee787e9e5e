#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "subgameslogic/BaseSublevelLogic.h"

// Multiples, factors, primes, squares and cubes: crystals show whole numbers, the question names
// a property, and every crystal with that property answers it. Value: v1 the kind, v2 the number
// drawn, v3 the multiplier, factor or power, endValue the number shown. Question: v1 the kind,
// v2 the number named in the text (multiples, factors), endValue the value it was built from.
class MultiplesFactorsLogic : public BaseSublevelLogic {
  public:
    static constexpr int32_t MULTIPLES = 1;
    static constexpr int32_t FACTORS = 2;
    static constexpr int32_t PRIMES = 3;
    static constexpr int32_t SQUARES = 4;
    static constexpr int32_t CUBES = 5;
    static constexpr int32_t MAX_FACTOR_DRAWS = 1000;
    // 2 is left out on purpose: no value of this topic is ever 2.
    static constexpr std::array<int32_t, 9> PRIME_LIST = {3, 5, 7, 11, 13, 17, 19, 23, 29};

    std::vector<std::unique_ptr<Level>> getLevels() override;
    bool testAnswer(const ValueData& question, const ValueData& value) const override;
    void generateAnswer(const Level& level, ValueData& value) override;
    // Picks a kind of question first, then a question of that kind, so every kind that fits the
    // value is equally likely however many questions it has.
    void generateQuestion(const Levels& levels, const ValueData& chosen,
                          ValueData& result) override;
    void addCompatibleAnswers(const Level& level, const ValueData& chosen) override;
    int32_t getPerLevelCount(int32_t levelCount) const override;

    static bool isListedPrime(int64_t n);
    static bool isSquare(int64_t n);
    static bool isCube(int64_t n);

  private:
    std::vector<int32_t> _divisors;
    std::vector<int32_t> _kinds;
    std::vector<std::size_t> _ofKind;
};
