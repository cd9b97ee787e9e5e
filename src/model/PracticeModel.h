#pragma once

#include <memory>

#include "learning/PracticePlan.h"
#include "mvc/BaseModel.h"

class SubGame;

// The practice mission in play, if any: its plan steers the topic's questions and wall values
// from the mission's preparation until it ends or is left. Announces "practice".
class PracticeModel : public BaseModel {
  public:
    static PracticeModel& model();

    // Puts the plan on the topic; false (and no practice) when the plan has nothing to practise.
    bool start(SubGame& topic, std::unique_ptr<learning::PracticePlan> plan);
    void stop();
    bool active() const { return _plan != nullptr; }
    const learning::PracticePlan* plan() const { return _plan.get(); }

    // Forgets the plan without touching the topic (the topics are gone); for tests.
    void reset();

  private:
    friend class ModelRun;  // makes the one of each run
    PracticeModel() = default;

    SubGame* _topic = nullptr;
    std::unique_ptr<learning::PracticePlan> _plan;
};
