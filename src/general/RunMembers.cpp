/*
 * Keeps one process-wide pointer to the current run's members; exchanging it returns the earlier
 * pointer, so a caller can put that run back afterwards.
 */
#include "general/RunMembers.h"

#include <cstdio>
#include <cstdlib>

namespace {
RunMembers* gCurrent = nullptr;
}  // namespace

RunMembers& currentRun(const char* asking) {
    if (!gCurrent) {
        std::fprintf(stderr, "%s used with no run of the program alive\n", asking);
        std::abort();
    }
    return *gCurrent;
}

RunMembers* currentRunIfAny() {
    return gCurrent;
}

RunMembers* exchangeCurrentRun(RunMembers* run) {
    RunMembers* previous = gCurrent;
    gCurrent = run;
    return previous;
}
