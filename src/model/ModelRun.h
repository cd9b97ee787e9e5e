#pragma once

#include <memory>

#include "general/RunMembers.h"

namespace eng {
class MemoryRecordStore;
}  // namespace eng

// The models' part of a run of the program, made in this order: the names of the records the
// run must not write, the translator, then the models (user settings, players, high scores,
// window state, missions, game, assets, addresses, screens, application, save status, facts,
// practice, classroom, class join), then the sound effects; destroyed in reverse (the language
// does it: ModelRun::Owned's members, each a RunMember). loadRecords() reads the
// stored records into the models once they all exist.
//
// ProgramRun makes one as part of the whole run. Tools and fuzzers that need only the models
// make one on its own: it is then the current run, with no stage, play or dialogs, and reads
// its records at once.
class ModelRun {
  public:
    // Part of a whole run: fills in the members' entries for the models.
    explicit ModelRun(RunMembers& members);
    // On its own, on the given records (or records of its own in memory).
    explicit ModelRun(eng::RecordStore& records);
    ModelRun();
    ~ModelRun();
    ModelRun(const ModelRun&) = delete;
    ModelRun& operator=(const ModelRun&) = delete;

    void loadRecords();

  private:
    struct Owned;
    void create();
    void startAlone(eng::RecordStore& records);

    std::unique_ptr<RunMembers> _alone;  // the members when on its own
    std::unique_ptr<eng::MemoryRecordStore> _ownRecords;
    RunMembers& _members;
    std::unique_ptr<Owned> _owned;
    RunMembers* _previous = nullptr;
};
