#include "platform/HeapTrim.h"

#include <cstdlib>  // defines __GLIBC__ with the C library's version macros

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace manna {

bool HeapTrim::GiveBackFree() {
#if defined(__GLIBC__)
    return malloc_trim(0) != 0;
#else
    return false;
#endif
}

void HeapTrim::MapBlocksFrom(int bytes) {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, bytes);
#else
    (void)bytes;
#endif
}

}  // namespace manna
