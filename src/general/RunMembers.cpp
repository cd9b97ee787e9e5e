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

eng::Host& currentHost(const char* asking) {
    eng::Host* host = currentRun(asking).host;
    if (!host) {
        std::fprintf(stderr, "%s used in a run of the program without a host\n", asking);
        std::abort();
    }
    return *host;
}

eng::Host* currentHostIfAny() {
    return gCurrent ? gCurrent->host : nullptr;
}

RunMembers* exchangeCurrentRun(RunMembers* run) {
    RunMembers* previous = gCurrent;
    gCurrent = run;
    return previous;
}
