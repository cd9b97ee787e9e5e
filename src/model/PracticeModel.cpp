/*
 * Lends the topic's logic a raw pointer to a plan owned here, so stop() takes the pointer back
 * before the plan is destroyed.
 */
#include "model/PracticeModel.h"

#include "general/RunMembers.h"
#include "subgameslogic/SubGame.h"

PracticeModel& PracticeModel::model() {
    return *currentRun("PracticeModel::model()").practice;
}

bool PracticeModel::start(SubGame& topic, std::unique_ptr<learning::PracticePlan> plan) {
    // Comes before the check, so even a refused plan ends the practice in play.
    stop();
    if (!plan || plan->empty()) {
        return false;
    }
    _topic = &topic;
    _plan = std::move(plan);
    _topic->logic().setQuestionBias(_plan.get());
    changed("practice");
    return true;
}

void PracticeModel::stop() {
    if (_plan == nullptr) {
        return;
    }
    if (_topic != nullptr) {
        _topic->logic().setQuestionBias(nullptr);
    }
    _topic = nullptr;
    _plan.reset();
    changed("practice");
}

void PracticeModel::reset() {
    _topic = nullptr;
    _plan.reset();
}
