#pragma once

#include <string>

#include "subgameslogic/FractionsToXBase.h"

// Fractions written as decimals, up to three places (0.333, 1.5).
class FractionsToDecimals : public FractionsToXBase {
  public:
    std::string answerText(double numerator, double denominator) const override;
};
