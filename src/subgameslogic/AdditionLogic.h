#pragma once

#include <string>

#include "subgameslogic/BaseSublevelLogic.h"

// Addition: a crystal shows one addend or the sum; the question shows the sum with "?" in place
// of that number.
class AdditionLogic : public BaseSublevelLogic {
  public:
    AdditionLogic();

    std::vector<std::unique_ptr<Level>> getLevels() override;
    bool testAnswer(const ValueData& question, const ValueData& value) const override;
    void generateAnswer(const Level& level, ValueData& value) override;
    void addCompatibleAnswers(const Level& level, const ValueData& chosen) override;
    std::string getCorrectAnswerText(const ValueData& question) const override;
};
