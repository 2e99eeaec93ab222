// The process the heap test runs: built without the sanitizers, whose allocator replaces the C
// library's heap, so that what is measured is the heap the program has. Started afresh, as the
// program is, before any thread has allocated: one thread takes 48 MiB in small blocks, this one
// frees them and returns the freed memory. It tells its figures on its standard error and exits
// 0 when the memory went back, 1 when it was kept, 2 when the blocks never showed in the resident
// memory (nothing measured).

#include "Tavrel3D_Platform/RVLPlatform.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

namespace {

// The process's resident memory in bytes; 0 when the system does not say.
std::size_t ResidentBytes() {
  std::ifstream Statm("/proc/self/statm");
  std::size_t Pages = 0, Resident = 0;
  Statm >> Pages >> Resident;
  return Resident * RVL::Platform::PageSize();
}

} // namespace

int main() {
  using namespace RVL;
  constexpr std::size_t Block = 512;
  constexpr std::size_t Taken = std::size_t{48} << 20;
  Platform::ShareOneHeapAcrossThreads();
  Platform::SetHeapThresholds(std::size_t{32} << 20, std::size_t{256} << 20);
  std::vector<char *> Blocks;
  Blocks.reserve(Taken / Block);
  const std::size_t Before = ResidentBytes();
  std::thread([&Blocks] {
    while (Blocks.size() < Blocks.capacity()) {
      Blocks.push_back(static_cast<char *>(std::malloc(Block)));
      std::memset(Blocks.back(), 1, Block);
    }
  }).join();
  const std::size_t Held = ResidentBytes();
  for (char *Freed : Blocks)
    std::free(Freed);
  Platform::ReturnFreedMemory();
  const std::size_t After = ResidentBytes();
  std::fprintf(stderr, "%zu bytes before, %zu with the blocks, %zu once freed\n", Before, Held,
               After);
  return Held < Before + Taken * 3 / 4 ? 2 : After < Before + Taken / 8 ? 0 : 1;
}
