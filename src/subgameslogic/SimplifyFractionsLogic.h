#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "subgameslogic/BaseSublevelLogic.h"

// Simplifying fractions: a crystal shows a fraction in its simplest form (v1 / v2), the question
// an equivalent one (v3 / v4) to be simplified.
class SimplifyFractionsLogic : public BaseSublevelLogic {
  public:
    static constexpr std::array<int32_t, 9> PRIMES = {2, 3, 5, 7, 11, 13, 17, 19, 23};

    std::vector<std::unique_ptr<Level>> getLevels() override;
    bool testAnswer(const ValueData& question, const ValueData& value) const override;
    void generateAnswer(const Level& level, ValueData& value) override;
    void addCompatibleAnswers(const Level& level, const ValueData& chosen) override;
    std::string getCorrectAnswerText(const ValueData& question) const override;

    // The largest multiplier a simplest form over denominator is asked with.
    static int32_t multiplierLimit(int32_t denominator);

  private:
    std::vector<int32_t> _choices;
};
