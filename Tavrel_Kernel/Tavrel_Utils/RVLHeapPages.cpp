#include "Tavrel_Kernel/Tavrel_Utils/RVLHeapPages.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <string>
#include <unistd.h>

namespace RVL {

namespace {

const char *const TunablesVariable = "GLIBC_TUNABLES";
const char *const LargePagesTunable = "glibc.malloc.hugetlb=1";
// Set in the environment of the process started again, so that it knows it is the second one.
const char *const StartedAgainVariable = "TAVREL_LARGE_HEAP_PAGES";

bool AddressSanitized() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#else
  return false;
#endif
#else
  return false;
#endif
}

// Whether the system gives large pages to memory that asks for them, and only to that.
bool LargePagesOnRequest() {
  std::ifstream Mode("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string Line;
  return std::getline(Mode, Line) && Line.find("[madvise]") != std::string::npos;
}

// The C library's heap starts wherever the system put the program's break, seldom on a large
// page's boundary, and its first 2 MB come at once: the system gives a large page only to a whole
// aligned 2 MB that asked for one, so that first stretch, which holds all of a small scene and
// the start of any other, would be taken 4 KB at a time. Each new 4 KB page costs a fault, tens
// of microseconds on a virtual machine: the import of a scene of a few hundred objects spent more
// time on them than on its work. So the rest of that stretch is taken once and kept unused (its
// pages are never touched), and the break is moved on to the next boundary: the heap's next
// growth begins there, and the C library asks for large pages for it.
void StartHeapOnLargePageBoundary() {
  const std::uintptr_t LargePage = std::uintptr_t(2) << 20;
  // Blocks below the size the C library would map on their own, so that they come from the
  // heap's free end; the free end left may stay small.
  const std::size_t BlockSize = 120 << 10, LeftOver = 64 << 10;
  static void *Kept[64];
  for (std::size_t i = 0; i < sizeof Kept / sizeof Kept[0]; ++i) {
    const std::size_t FreeEnd = ::mallinfo2().keepcost;
    if (FreeEnd <= LeftOver)
      break;
    Kept[i] = std::malloc(std::min(BlockSize, FreeEnd - LeftOver / 2));
    if (::mallinfo2().keepcost >= FreeEnd) {
      // Served from memory freed earlier, not from the free end: nothing is gained by keeping it.
      std::free(Kept[i]);
      Kept[i] = nullptr;
      break;
    }
  }
  const std::uintptr_t Break = reinterpret_cast<std::uintptr_t>(::sbrk(0));
  const std::uintptr_t Gap = (LargePage - Break % LargePage) % LargePage;
  if (Break != static_cast<std::uintptr_t>(-1) && Gap != 0)
    ::sbrk(static_cast<std::intptr_t>(Gap));
}

} // namespace

void RVLUseLargeHeapPages(char **argv) {
  if (std::getenv(StartedAgainVariable) != nullptr) {
    ::unsetenv(StartedAgainVariable);
    ::unsetenv(TunablesVariable);
    StartHeapOnLargePageBoundary();
    return;
  }
  if (AddressSanitized() || argv == nullptr || argv[0] == nullptr ||
      std::getenv(TunablesVariable) != nullptr || !LargePagesOnRequest())
    return;
  if (::setenv(TunablesVariable, LargePagesTunable, 1) != 0 ||
      ::setenv(StartedAgainVariable, "1", 1) != 0) {
    ::unsetenv(TunablesVariable);
    ::unsetenv(StartedAgainVariable);
    return;
  }
  ::execv("/proc/self/exe", argv);
  // Not started again: this process goes on as it is.
  ::unsetenv(TunablesVariable);
  ::unsetenv(StartedAgainVariable);
}

} // namespace RVL
