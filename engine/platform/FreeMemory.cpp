#include "engine/platform/FreeMemory.h"

#include <cstdlib>  // defines __GLIBC__ with the C library's own headers

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng {

void returnFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void tuneAllocatorForPictures() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 2);
    // A fixed threshold: glibc would otherwise raise it after the first large free.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

}  // namespace eng
