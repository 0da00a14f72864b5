// Keeping freed memory: the C library allocator's trim and mmap thresholds.
#include "platform/dos/freed_memory.hpp"

#include <cstdlib>  // for __GLIBC__

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void keep_freed_memory() {
#if defined(__GLIBC__)
    // Up to this much free memory stays in each of the allocator's arenas, and blocks below the
    // mmap threshold come from the arenas, not from a mapping of their own.
    constexpr int kKeptBytes = 32 << 20;
    constexpr int kMappedFrom = 4 << 20;
    ::mallopt(M_TRIM_THRESHOLD, kKeptBytes);
    ::mallopt(M_MMAP_THRESHOLD, kMappedFrom);
#endif
}

}  // namespace platform
