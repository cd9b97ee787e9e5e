#pragma once

#include <string>

#include "subgameslogic/BaseSublevelLogic.h"

// Division: a crystal shows a half or a quotient (endValue times the scale v3); the question
// names the division (v1 the number divided, v2 the divisor).
class Division : public BaseSublevelLogic {
  public:
    Division();

    std::vector<std::unique_ptr<Level>> getLevels() override;
    bool testAnswer(const ValueData& question, const ValueData& value) const override;
    void generateAnswer(const Level& level, ValueData& value) override;
    void addCompatibleAnswers(const Level& level, const ValueData& chosen) override;
    std::string getCorrectAnswerText(const ValueData& question) const override;
};
