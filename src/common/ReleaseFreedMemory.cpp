#include "common/ReleaseFreedMemory.h"

#include <cstdlib>  // defines __GLIBC__ where it is the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quorlin {

void ReleaseFreedMemory()
{
#if defined(__GLIBC__)
    // glibc keeps freed blocks in each thread's arena and returns only the top of the main heap
    // by itself; this returns the free pages of every arena.
    malloc_trim(0);
#endif
}

void AllocateFromOnePool()
{
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
#endif
}

}  // namespace quorlin
