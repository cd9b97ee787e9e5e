/*
 * Divides and rounds to thousandths, so 1/3 shows as 0.333.
 */
#include "subgameslogic/FractionsToDecimals.h"

#include "util/NumberText.h"

std::string FractionsToDecimals::answerText(double numerator, double denominator) const {
    return roundedText(numerator / denominator, 1000);
}
