#pragma once

#include <memory>
#include <string>
#include <vector>

#include "subgameslogic/BaseSublevelLogic.h"

// Roman numerals: a crystal shows a number, the question the same number as a Roman numeral.
// Value and question: v1 the number.
class RomanNumeralsLogic : public BaseSublevelLogic {
  public:
    std::vector<std::unique_ptr<Level>> getLevels() override;
    bool testAnswer(const ValueData& question, const ValueData& value) const override;
    void generateAnswer(const Level& level, ValueData& value) override;
    void addCompatibleAnswers(const Level& level, const ValueData& chosen) override;
    std::string getCorrectAnswerText(const ValueData& question) const override;
};
