/*
 * Resets, copies and compares records field by field, so a new field must be added to reset and
 * setData, or a reused record keeps a stale value, and to equal if it belongs to the value's
 * identity.
 */
#include "subgameslogic/ValueData.h"

void ValueData::reset() {
    display.clear();
    v1 = v2 = v3 = v4 = v5 = v6 = v7 = 0;
    levelId = 0;
    endValue = 0;
}

void ValueData::setData(const ValueData& other) {
    if (this == &other) {
        return;
    }
    display.assign(other.display);
    v1 = other.v1;
    v2 = other.v2;
    v3 = other.v3;
    v4 = other.v4;
    v5 = other.v5;
    v6 = other.v6;
    v7 = other.v7;
    levelId = other.levelId;
    endValue = other.endValue;
}

bool ValueData::equal(const ValueData& other) const {
    return endValue == other.endValue && v1 == other.v1 && v2 == other.v2 && v3 == other.v3 &&
           v4 == other.v4 && v5 == other.v5 && v6 == other.v6 && v7 == other.v7;
}
