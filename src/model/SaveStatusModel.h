#pragma once

#include <cstdint>
#include <string>

#include "mvc/BaseModel.h"

// Whether this sitting's changes reach the disk. The stored records report here when a record
// that exists cannot be read (it is then never replaced), when a write fails (a full or
// read-only disk), or when another copy of the game has the save folder; the dialog layer
// tells the pupil once. Announces "saving" when a problem is first reported.
class SaveStatusModel : public BaseModel {
  public:
    static constexpr int32_t NONE = 0;
    static constexpr int32_t NOT_SAVED = 1;  // progress cannot be saved
    static constexpr int32_t IN_USE = 2;     // another copy of the game has the records

    static constexpr const char* KEY = "saving";

    // The English texts the pupil is shown (keys of the translator).
    static constexpr const char* NOT_SAVED_MESSAGE =
        "Your progress cannot be saved on this computer. You can go on playing, but what you do "
        "now will be lost when the game closes.";
    static constexpr const char* IN_USE_MESSAGE =
        "Shard Mine is already open in another window. Nothing you do in this window will be "
        "saved, so please close it and play in the other one.";

    static SaveStatusModel& model();

    // The first problem of the sitting is kept (a second copy's refused writes stay IN_USE).
    void report(int32_t problem);
    int32_t problem() const { return _problem; }
    // The message for the current problem; empty when there is none.
    std::string message() const;
    // A new sitting (start-up, and a restart in tests).
    void reset() { _problem = NONE; }

  private:
    friend class ModelRun;  // makes the one of each run
    SaveStatusModel() = default;

    int32_t _problem = NONE;
};
