/*
 * Holds the pointer to the current run's member table, which the accessors read. The pointer
 * changes only in exchangeCurrentRun(); the IfAny forms return null where the others stop the
 * program.
 */
#include "general/RunMembers.h"

#include <string>

#include "engine/controls/StageServices.h"
#include "engine/util/Log.h"

namespace {
RunMembers* gCurrent = nullptr;
}  // namespace

RunMembers& currentRun(const char* asking) {
    if (!gCurrent) {
        eng::log::fatal(std::string(asking) + " used with no run of the program alive");
    }
    return *gCurrent;
}

void missingRunMember(const char* asking) {
    eng::log::fatal(std::string(asking) + " made in a run of the program without what it takes");
}

RunMembers* currentRunIfAny() {
    return gCurrent;
}

eng::Host& currentHost(const char* asking) {
    eng::Host* host = currentRun(asking).host;
    if (!host) {
        eng::log::fatal(std::string(asking) + " used in a run of the program without a host");
    }
    return *host;
}

eng::Host* currentHostIfAny() {
    // A run without a host gives null too, so callers need a single check.
    return gCurrent ? gCurrent->host : nullptr;
}

// The caller must keep the returned pointer to restore the earlier run; null leaves none current.
RunMembers* exchangeCurrentRun(RunMembers* run) {
    RunMembers* previous = gCurrent;
    gCurrent = run;
    return previous;
}

// The engine asks the program for the current stage services; the game answers with its run's.
eng::StageServices* eng::currentStageServices() {
    return gCurrent ? gCurrent->stage : nullptr;
}
