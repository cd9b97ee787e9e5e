#include "subgameslogic/ShownNumber.h"

#include <cmath>

#include "util/NumberHelpers.h"

double shownNumber(const ValueData& record) {
    if (record.v5 == 1) {
        return record.v1;
    }
    if (record.v5 == 2) {
        return record.v2;
    }
    return record.endValue;
}

double shownScaled(const ValueData& record) {
    return aproximate(std::trunc(shownNumber(record)) * record.v4);
}

bool isMultipleOf(double x, double step) {
    return step != 0 && std::fmod(x, step) == 0;
}

bool isOnSteps(double x, double lo, double hi, double step) {
    return x >= lo && x <= hi && isMultipleOf(x - lo, step);
}
