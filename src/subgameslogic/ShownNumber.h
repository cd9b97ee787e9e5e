#pragma once

#include "subgameslogic/ValueData.h"

// Sums and differences keep their numbers as integers in units of a scale (v4) and say in v5
// which of them a crystal shows or a question hides: 1 the first, 2 the second, anything else
// the result (endValue).
double shownNumber(const ValueData& record);

// The shown number cut to an integer, times the scale, rounded to two decimals: what the pupil
// reads, so a crystal answers whenever it reads the number the question hides.
double shownScaled(const ValueData& record);

// True when x is a whole multiple of step.
bool isMultipleOf(double x, double step);

// True when x lies on lo, lo + step, ... up to hi.
bool isOnSteps(double x, double lo, double hi, double step);
