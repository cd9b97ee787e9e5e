#pragma once

#include <memory>
#include <string>
#include <vector>

#include "subgameslogic/BaseSublevelLogic.h"

// Telling the time in words: a crystal shows a clock time (3:05), the question the same time in
// words. Value and question: v1 the hour (1 to 12), v2 the minutes.
class TimeInWords : public BaseSublevelLogic {
  public:
    std::vector<std::unique_ptr<Level>> getLevels() override;
    bool testAnswer(const ValueData& question, const ValueData& value) const override;
    void generateAnswer(const Level& level, ValueData& value) override;
    void addCompatibleAnswers(const Level& level, const ValueData& chosen) override;
    std::string getCorrectAnswerText(const ValueData& question) const override;
};
