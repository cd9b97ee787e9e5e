/*
 * Picks out the facts of one topic that still need practice and turns them into a bias for a
 * mission. The constructor filters and orders them once; after that the methods only read them.
 * weight gives a question that matches a kept fact a weight by its box, and seedValues overwrites
 * some of the mission's values with answers to those facts, the lowest boxes first. Both go by the
 * box a fact had when the plan was built.
 */
#include "learning/PracticePlan.h"

#include <algorithm>

#include "subgameslogic/BaseSublevelLogic.h"
#include "util/RandomHelpers.h"

namespace learning {

PracticePlan::PracticePlan(int32_t topic, const std::vector<const Fact*>& facts) : _topic(topic) {
    for (const Fact* fact : facts) {
        // A fact with no miss is kept too while its box is 1 or 2; one that was ever missed stays
        // in whatever its box.
        if (fact->topic == topic && (fact->missed() > 0 || fact->box < 3)) {
            _facts.push_back(*fact);
        }
    }
    // The least sure first, for seeding.
    std::stable_sort(_facts.begin(), _facts.end(),
                     [](const Fact& a, const Fact& b) { return a.box < b.box; });
}

double PracticePlan::boxWeight(int32_t box) {
    switch (box) {
        case 1:
            return 8;
        case 2:
            return 4;
        case 3:
            return 2;
        default:
            return 1;
    }
}

double PracticePlan::weight(int32_t /*levelId*/, const ValueData& question) const {
    // A fact is one question whichever objective asks it.
    for (const Fact& fact : _facts) {
        if (fact.sameFact(_topic, question.display)) {
            return boxWeight(fact.box);
        }
    }
    return 0;
}

void PracticePlan::seedValues(BaseSublevelLogic& logic, const std::vector<const Level*>& levels,
                              std::vector<ValueData*>& set) const {
    if (set.empty() || _facts.empty() || levels.empty()) {
        return;
    }
    const int32_t per = logic.getPerLevelCount(int32_t(levels.size()));
    // With 9 values, 9 × 0.5 is cut to 4; a set of one value still gets its one seed.
    const size_t seeded = std::max<size_t>(1, size_t(double(set.size()) * SEEDED_SHARE));
    std::vector<bool> taken(set.size(), false);
    ValueData candidate;
    ValueList others;
    size_t done = 0;
    for (const Fact& fact : _facts) {
        if (done >= seeded) {
            break;
        }
        const auto level = std::find_if(levels.begin(), levels.end(),
                                        [&](const Level* l) { return l->id() == fact.objective; });
        if (level == levels.end()) {
            continue;  // an objective not chosen any more
        }
        // The slots this fact may take: its objective's block when the set is made in blocks.
        size_t from = 0, to = set.size();
        if (per > 0) {
            // With per 5, the second chosen level owns slots 5 to 9; a block that starts past the
            // end of the set has no free slot, and the fact is passed over.
            from = size_t(level - levels.begin()) * size_t(per);
            to = std::min(set.size(), from + size_t(per));
        }
        size_t slot = to;
        for (size_t i = to; i-- > from;) {
            if (!taken[i]) {
                slot = i;
                break;
            }
        }
        if (slot == to) {
            continue;
        }
        const ValueData question = fact.questionRecord();
        others.clear();
        for (size_t i = 0; i < set.size(); ++i) {
            if (i != slot) {
                others.push_back(set[i]);
            }
        }
        // Answers are drawn until one fits the question; if none does within the limit, the slot
        // keeps its value and stays free for the next fact.
        for (int32_t attempt = 0; attempt < TRIES_PER_VALUE; ++attempt) {
            candidate.reset();
            logic.generateAnswer(**level, candidate);
            if (candidate.display.empty() || !logic.testAnswer(question, candidate)) {
                continue;
            }
            // Already on the wall: nothing to seed, the slot stays as it was.
            if (logic.isInValueVector(others, candidate)) {
                break;
            }
            set[slot]->setData(candidate);
            taken[slot] = true;
            ++done;
            break;
        }
    }
}

}  // namespace learning
