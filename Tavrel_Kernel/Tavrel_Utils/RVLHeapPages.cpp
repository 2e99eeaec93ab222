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
// Large pages for the heap, and blocks of up to 32 MB (the most the C library's own threshold ever
// grows to) from the heap too: below that it would map each block of over 128 KB on its own, in
// small pages, until a block of that size had been freed once; a table that grows by doubling,
// as the scene's names and the importer's symbols do, then took every new page of every size
// anew, 4 KB at a time.
const char *const LargePagesTunable = "glibc.malloc.hugetlb=1:glibc.malloc.mmap_threshold=33554432";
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

// Blocks of the heap taken once and kept unused (see StartHeapOnLargePageBoundary); their pages
// are never touched but for the C library's few words at the start of each.
void *KeptBlocks[64];
std::size_t KeptCount = 0;

// Takes the heap's free end (the part of the heap beyond its last block) in kept blocks, until at
// most Left bytes of it remain; false when that cannot be done.
bool TakeFreeEnd(std::size_t Left) {
  // Below the size that the C library maps on its own, so that each block comes from the free end.
  const std::size_t BlockSize = 120 << 10;
  while (KeptCount < sizeof KeptBlocks / sizeof KeptBlocks[0]) {
    const std::size_t FreeEnd = ::mallinfo2().keepcost;
    if (FreeEnd <= Left)
      return true;
    void *Block = std::malloc(std::min(BlockSize, FreeEnd - Left));
    if (Block == nullptr || ::mallinfo2().keepcost >= FreeEnd) {
      // Served from memory freed earlier, not from the free end.
      std::free(Block);
      return false;
    }
    KeptBlocks[KeptCount++] = Block;
  }
  return false;
}

// The C library's heap starts wherever the system put the program's break, seldom on a large
// page's boundary, and the system gives a large page only to a whole aligned 2 MB that asked for
// one. The C library asks for each 2 MB it adds, but its first stretch is off the boundaries and
// its second, which only reaches the next one, is too short to ask: up to 4 MB at the start of the
// heap, which hold all of a small scene and the start of any other, would be taken 4 KB at a time.
// Each new 4 KB page costs a fault, tens of microseconds on a virtual machine: the import of a
// scene of a few hundred objects spent more time on them than on its work. So the heap is grown
// once to a boundary now and all of it is taken and kept unused: what the program takes after
// this comes from the next 2 MB, in large pages.
void StartHeapOnLargePageBoundary() {
  const std::uintptr_t LargePage = std::uintptr_t(2) << 20;
  // The least free end the C library keeps without growing the heap, with a margin.
  const std::size_t Least = 64;
  if (!TakeFreeEnd(Least))
    return;
  if (reinterpret_cast<std::uintptr_t>(::sbrk(0)) % LargePage != 0) {
    // A block larger than the free end grows the heap; the C library ends it on a boundary.
    void *Block = std::malloc(4096);
    if (Block == nullptr)
      return;
    KeptBlocks[KeptCount++] = Block;
    TakeFreeEnd(Least);
  }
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
