#pragma once

#include <cstdint>
#include <vector>

#include "subgameslogic/ValueData.h"

class BaseSublevelLogic;
class Level;

// A practice plan's say in a mission: which questions to favour, and which values to put on
// the wall so those questions can be asked. A generator without one asks as it always does.
class QuestionBias {
  public:
    virtual ~QuestionBias() = default;
    // How much to favour the question of that objective; 0 for no preference.
    virtual double weight(int32_t levelId, const ValueData& question) const = 0;
    // Rewrites some values of a freshly filled set (the mission's possible answers) so that
    // favoured questions have answers on the wall.
    virtual void seedValues(BaseSublevelLogic& logic, const std::vector<const Level*>& levels,
                            std::vector<ValueData*>& set) const = 0;
};
