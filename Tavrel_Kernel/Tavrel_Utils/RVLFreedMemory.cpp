#include "Tavrel_Kernel/Tavrel_Utils/RVLFreedMemory.h"

#include <cstddef>
#include <malloc.h>

// jemalloc's control interface. Weak: the kernel does not link jemalloc; the symbol is there
// only when the program that loads the kernel is linked with it, and then jemalloc serves
// malloc too (it comes before the C library in the program's libraries).
extern "C" int mallctl(const char *name, void *oldp, std::size_t *oldlenp, void *newp,
                       std::size_t newlen) __attribute__((weak));

namespace RVL {

void ReturnFreedMemoryToSystem() {
  // Every arena's unused pages, at once rather than over jemalloc's decay time: the control is
  // "arena.<MALLCTL_ARENAS_ALL>.purge", and its header defines that number as 4096.
  if (mallctl != nullptr)
    mallctl("arena.4096.purge", nullptr, nullptr, nullptr, 0);
  // Also where jemalloc serves malloc: glibc's heap then holds only what was allocated before,
  // and the call finds next to nothing to do.
  ::malloc_trim(0);
}

} // namespace RVL
