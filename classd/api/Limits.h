#pragma once

#include <chrono>
#include <cstddef>

namespace classd {

// The caps every request is held to, and the rate of joins and sign-ins.
struct Limits {
    size_t maxRequestBytes = 512 * 1024;  // the HTTP layer refuses more (413)
    size_t maxRecordBytes = 384 * 1024;   // one pupil's record of one kind
    size_t maxClassDocumentBytes = 64 * 1024;
    size_t maxSmallBodyBytes = 2 * 1024;  // join, sign-in, new class
    int maxDepth = 32;
    int maxRecordsPerClass = 4000;
    int sessionSeconds = 12 * 3600;
    // Per client address: a class's devices may all join at once; a guesser may not go on.
    double joinBurst = 60;
    std::chrono::milliseconds joinRefill{2000};
    double signInBurst = 10;
    std::chrono::milliseconds signInRefill{6000};
};

}  // namespace classd
