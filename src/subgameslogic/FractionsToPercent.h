#pragma once

#include <string>

#include "subgameslogic/FractionsToXBase.h"

// Fractions written as percentages, up to one decimal place (33.3%, 58%).
class FractionsToPercent : public FractionsToXBase {
  public:
    std::string answerText(double numerator, double denominator) const override;
};
