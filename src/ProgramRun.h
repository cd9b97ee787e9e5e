#pragma once

#include <memory>

#include "general/RunMembers.h"

namespace eng {
class Host;
class MemoryRecordStore;
class StageServices;
}  // namespace eng

// One run of the program: owns everything that run has and makes it, in this order,
//   1. the per-run settings, back to a fresh start's values
//   2. the stage's services: animation clock, focus manager, pop-up manager (and theme slot,
//      fonts by name)
//   3. the models' part (ModelRun): the records it must not write; the translator; the models
//      (user settings, players, high scores, window state, missions, game, assets, addresses,
//      screens, application, save status, facts, practice, classroom, class join); the sound
//      effects
//   4. the play environment, the crystal textures
//   5. the slots of the three reused dialogs (high scores, settings, help)
//   6. then it reads the stored records into the models (user settings, players, high
//      scores, window state, facts)
// and destroys it in the reverse order, leaving nothing of the run behind. While it lives it is
// the current run: the accessors (AppModel::model() and the like) answer with its members. A
// run made while another lives stands in front of it until it goes (tests nest them).
//
// Main owns the run of the program; a run can be made before Main (records read before the
// window opens, tests preparing layers) and handed to it. Main gives the run its host, and game
// code reaches the host only through the run (currentHost()); the run lets go of it once all it
// owns is gone. Tools and tests may make a run without a host.
class ProgramRun : private RunMembers {
  public:
    // records: the host's records (Host::records()), which must outlive the run.
    explicit ProgramRun(eng::RecordStore& records);
    // A run with its own records in memory (tests, tools).
    ProgramRun();
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    eng::RecordStore& records() const { return *RunMembers::records; }
    // What its members are made with (GameController(RunMembers&) and the like).
    RunMembers& members() { return *this; }

    // The host the run plays on (null: none, or taken back); it must outlive the run or be
    // taken back before it goes.
    void setHost(eng::Host* host) { RunMembers::host = host; }
    eng::Host* host() const { return RunMembers::host; }

  private:
    void create();
    void destroy();

    struct Owned;
    std::unique_ptr<eng::MemoryRecordStore> _ownRecords;
    std::unique_ptr<Owned> _owned;
    RunMembers* _previous = nullptr;
};
