/*
 * Defines flock() for the whole program: it fails while the counter is above zero and otherwise
 * forwards to the next definition in load order.
 */
#include "support/FailingFolderLock.h"

#include <dlfcn.h>

#include <atomic>
#include <cerrno>

namespace {

// A counter, not a flag, so overlapping objects keep the failure until the last one ends.
std::atomic<int> failing{0};

}  // namespace

extern "C" int flock(int fd, int operation) {
    if (failing > 0) {
        errno = ENOLCK;
        return -1;
    }
    using Flock = int (*)(int, int);
    // RTLD_NEXT skips this definition, which would otherwise call itself.
    static const auto real = reinterpret_cast<Flock>(::dlsym(RTLD_NEXT, "flock"));
    return real(fd, operation);
}

namespace testsupport {

FailingFolderLock::FailingFolderLock() {
    ++failing;
}

FailingFolderLock::~FailingFolderLock() {
    --failing;
}

}  // namespace testsupport
