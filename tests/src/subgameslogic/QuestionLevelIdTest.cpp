#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/platform/Random.h"
#include "src/subgameslogic/GeneratorProbe.h"
#include "subgameslogic/AdditionLogic.h"
#include "subgameslogic/MultiplesFactorsLogic.h"

namespace {

// The objective named for a question is one that asks it: its own candidates hold the question.
template <class Logic>
void checkObjectiveOfEachQuestion(const std::vector<int32_t>& ids) {
    GeneratorProbe<Logic> logic;
    eng::seedUniform(7);
    const Levels active = logic.some(ids);
    ValueSet set;
    std::set<int32_t> seen;
    for (int round = 0; round < 30; ++round) {
        logic.getPossibleAnswers(active, set, 7);
        for (const auto& value : set) {
            const ValueData question = logic.getQuestion(active, {value.get()});
            const int32_t id = logic.questionLevelId();
            ASSERT_TRUE(std::find(ids.begin(), ids.end(), id) != ids.end()) << id;
            seen.insert(id);
            // Texts of a shuffled objective may come in the other order; the numbers agree.
            const std::vector<ValueData> candidates = logic.questionsFor(id, *value);
            const bool asked = std::any_of(candidates.begin(), candidates.end(),
                                           [&](const ValueData& q) { return q.equal(question); });
            EXPECT_TRUE(asked) << question.display << " is not asked by objective " << id;
        }
    }
    EXPECT_EQ(seen.size(), ids.size());  // every chosen objective got to ask
    eng::setUniformSource({});
}

TEST(QuestionLevelId, NamesTheObjectiveThatAskedTheQuestion) {
    checkObjectiveOfEachQuestion<AdditionLogic>({1, 2, 7});
    checkObjectiveOfEachQuestion<MultiplesFactorsLogic>({1, 3, 4});
}

}  // namespace
