#pragma once

#include <string>

#include "subgameslogic/BaseSublevelLogic.h"

// Multiplication: a crystal shows a double, a times-table product, a square or a cube (v2,
// unscaled, times the scale v3); the question names the factors or the power.
class Multiplication : public BaseSublevelLogic {
  public:
    Multiplication();

    std::vector<std::unique_ptr<Level>> getLevels() override;
    bool testAnswer(const ValueData& question, const ValueData& value) const override;
    void generateAnswer(const Level& level, ValueData& value) override;
    void addCompatibleAnswers(const Level& level, const ValueData& chosen) override;
    std::string getCorrectAnswerText(const ValueData& question) const override;
};
