#pragma once

#include <cstdint>
#include <vector>

#include "learning/Fact.h"
#include "subgameslogic/QuestionBias.h"

namespace learning {

// A Leitner-box practice of one topic's facts: every fact that was ever missed, or is not yet
// sure, is favoured by its box (box 1 eight times as much as box 4 and above), and the wall is
// seeded with values that answer the most favoured facts. Right answers move a fact up a box
// (FactsModel), so it comes up less often the next time.
class PracticePlan : public QuestionBias {
  public:
    // Up to this share of a mission's values are seeded with answers to practised facts.
    static constexpr double SEEDED_SHARE = 0.5;
    static constexpr int32_t TRIES_PER_VALUE = 80;

    PracticePlan(int32_t topic, const std::vector<const Fact*>& facts);

    static double boxWeight(int32_t box);
    bool empty() const { return _facts.empty(); }
    const std::vector<Fact>& facts() const { return _facts; }

    double weight(int32_t levelId, const ValueData& question) const override;
    void seedValues(BaseSublevelLogic& logic, const std::vector<const Level*>& levels,
                    std::vector<ValueData*>& set) const override;

  private:
    int32_t _topic;
    std::vector<Fact> _facts;  // copies: the record may change while the mission runs
};

}  // namespace learning
