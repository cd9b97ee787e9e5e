#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "subgameslogic/BaseSublevelLogic.h"

// Shared by the decimals and the percentages topics: a crystal shows a fraction converted, the
// question shows the fraction. Value and question: v1 denominator, v2 numerator. Answers agree
// when the two fractions round to the same two decimals, whatever precision the crystals show.
class FractionsToXBase : public BaseSublevelLogic {
  public:
    std::vector<std::unique_ptr<Level>> getLevels() override;
    bool testAnswer(const ValueData& question, const ValueData& value) const override;
    void generateAnswer(const Level& level, ValueData& value) override;
    void addCompatibleAnswers(const Level& level, const ValueData& chosen) override;
    std::string getCorrectAnswerText(const ValueData& question) const override;

    // The crystal's text for numerator / denominator ("0.333", "33.3%").
    virtual std::string answerText(double numerator, double denominator) const = 0;
};
