/*
 * Scales the quotient to percent and keeps tenths: 1/3 becomes 33.3%.
 */
#include "subgameslogic/FractionsToPercent.h"

#include "util/NumberText.h"

std::string FractionsToPercent::answerText(double numerator, double denominator) const {
    return roundedText(numerator / denominator * 100, 10) + "%";
}
