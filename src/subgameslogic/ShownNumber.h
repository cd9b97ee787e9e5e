#pragma once

#include <cstddef>
#include <string>

#include "subgameslogic/LevelData.h"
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

// What sum and difference objectives share: "qType" lists the kinds of question asked (1 and 2
// hide an operand, 4 the result), "step" (or "qStep") the steps of the operands, "fact" the
// scale.

// True when the objective asks questions of that kind.
bool hasKind(const LevelData& d, double kind);

// The step of operand i under key, 1 when absent (or unusable: a loop must move forward).
double stepOf(const LevelData& d, const char* key, std::size_t i);

// Appends n in units of the scale f, as the pupil reads it.
void appendScaled(std::string& out, double n, double f);

// Finishes a drawn record: its scale, which of its numbers the crystal shows (the one kind of
// the objective, or one drawn from its kinds) and that number as its display.
void chooseShown(const LevelData& d, ValueData& value);
