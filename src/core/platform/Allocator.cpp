#include "core/platform/Allocator.h"

#include <cstdlib> // defines __GLIBC__ on the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace core {

void keepFreedMemoryForReuse()
{
#if defined(__GLIBC__)
    // By default a block over 128 KB is mapped on its own and unmapped when freed, and the top of the
    // heap is given back once 128 KB of it is free. A member list of a few megabytes then spends a
    // quarter of its decoding in page faults, and Qt's PDF writer maps, faults in and unmaps two
    // 16 MB buffers for every page. Within these limits the heap keeps such blocks for the next one,
    // for a few megabytes more at rest.
    constexpr int kMegabyte = 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, 32 * kMegabyte);
    mallopt(M_TRIM_THRESHOLD, 64 * kMegabyte);
#endif
}

} // namespace core
