#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "subgameslogic/BaseSublevelLogic.h"

// Rounding: the crystals show a run of consecutive rounded values, the question asks to round a
// number lying near one of them. Everything is kept in stored units (whole numbers) and shown
// times the objective's scale. Value: v1 the unit, v2 the position in its run (0 lowest,
// 1 highest, 2 other), v4 the scale, endValue the rounded value; a question adds v3, the number
// to round.
class RoundingNumbersLogic : public BaseSublevelLogic {
  public:
    static constexpr int32_t SET_SIZE = 6;
    static constexpr int32_t QUESTIONS_PER_VALUE = 3;
    static constexpr double LOWEST = 0;
    static constexpr double HIGHEST = 1;
    static constexpr double INSIDE = 2;

    std::vector<std::unique_ptr<Level>> getLevels() override;
    // Always six values, whatever the mission's count.
    ValueSet& getPossibleAnswers(const Levels& levels, ValueSet& set, int32_t count = -1) override;
    bool testAnswer(const ValueData& question, const ValueData& value) const override;
    void generateQuestion(const Levels& levels, const ValueData& chosen,
                          ValueData& result) override;
    void addCompatibleAnswers(const Level& level, const ValueData& chosen) override;
    std::string getCorrectAnswerText(const ValueData& question) const override;

    // The seed's decimal digits with every 0 replaced, from the left, by a drawn digit 1 to 9.
    static int32_t replaceZeros(int32_t seed);
    // Writes count records of a run for unit into set from index first: consecutive multiples
    // of unit from base × unit upward.
    static void fillRun(ValueSet& set, std::size_t first, int32_t count, double unit, int64_t base,
                        double scale);
    // The numbers a value may be asked with: those that round to it and are not themselves
    // multiples of its unit, within [min, max]. Written into out.
    static void candidates(const ValueData& value, double min, double max,
                           std::vector<int64_t>& out);

  private:
    std::vector<int64_t> _candidates;
    // A copy of the last set, to ask about another value should the chosen one give nothing.
    std::vector<ValueData> _lastSet;
};
