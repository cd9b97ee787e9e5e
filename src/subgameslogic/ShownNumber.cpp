/*
 * Helpers for records that keep several numbers and show one of them. chooseShown settles the
 * scale and the shown number, and shownNumber and shownScaled read that choice back. The step
 * tests work on unscaled numbers, where remainders are exact.
 */
#include "subgameslogic/ShownNumber.h"

#include <cmath>

#include "util/NumberHelpers.h"
#include "util/NumberText.h"
#include "util/RandomHelpers.h"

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

// Use whole units: 0.3 is no multiple of 0.1 in binary. A zero step gives false.
bool isMultipleOf(double x, double step) {
    return step != 0 && std::fmod(x, step) == 0;
}

// Steps count from lo, not zero: from 5 by 10, 25 fits but 20 does not.
bool isOnSteps(double x, double lo, double hi, double step) {
    return x >= lo && x <= hi && isMultipleOf(x - lo, step);
}

bool hasKind(const LevelData& d, double kind) {
    const std::size_t kinds = d.size("qType");
    for (std::size_t i = 0; i < kinds; ++i) {
        if (d.entry("qType", i) == kind) {
            return true;
        }
    }
    return false;
}

double stepOf(const LevelData& d, const char* key, std::size_t i) {
    const double step = d.entry(key, i, 1);
    return step > 0 ? step : 1;
}

void appendScaled(std::string& out, double n, double f) {
    appendRounded(out, n * f);
}

// Call it once v1, v2 and endValue are drawn, as the display is built from them.
void chooseShown(const LevelData& d, ValueData& value) {
    value.v4 = d.number("fact", 1);
    const std::size_t kinds = d.size("qType");
    value.v5 = kinds > 1 ? d.entry("qType", static_cast<std::size_t>(randomIndex(kinds)))
                         : d.number("qType");
    appendScaled(value.display, shownNumber(value), value.v4);
}
