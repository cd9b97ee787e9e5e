#pragma once

#include <string>

#include "subgameslogic/BaseSublevelLogic.h"

// Subtraction: a crystal shows the first number, the second number or the difference; the
// question shows the subtraction with "?" in place of that number.
class SubtractionLogic : public BaseSublevelLogic {
  public:
    SubtractionLogic();

    std::vector<std::unique_ptr<Level>> getLevels() override;
    bool testAnswer(const ValueData& question, const ValueData& value) const override;
    void generateAnswer(const Level& level, ValueData& value) override;
    void addCompatibleAnswers(const Level& level, const ValueData& chosen) override;
    std::string getCorrectAnswerText(const ValueData& question) const override;
};
