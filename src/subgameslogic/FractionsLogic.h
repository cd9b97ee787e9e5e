#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "subgameslogic/BaseSublevelLogic.h"

// Fractions of whole numbers: a crystal shows 3/4 of 40 worked out (30), the question names the
// fraction and the number. Value and question: v1 numerator, v2 denominator, v3 the whole
// number, endValue the result rounded to two decimals.
class FractionsLogic : public BaseSublevelLogic {
  public:
    std::vector<std::unique_ptr<Level>> getLevels() override;
    bool testAnswer(const ValueData& question, const ValueData& value) const override;
    void generateAnswer(const Level& level, ValueData& value) override;
    void addCompatibleAnswers(const Level& level, const ValueData& chosen) override;
    std::string getCorrectAnswerText(const ValueData& question) const override;

    // The result in hundredths, cut toward zero: equal fractions of equal amounts (1/3 of 7,
    // 1/6 of 14) give the same number, since the same rational always rounds the same way.
    static int64_t hundredths(double numerator, double denominator, double whole);
    static int64_t hundredths(const ValueData& value) {
        return hundredths(value.v1, value.v2, value.v3);
    }

  private:
    std::vector<int32_t> _choices;  // reused scratch list for the draws
};
