// The heap in large pages, as the program starts: this program calls RVLUseLargeHeapPages first
// thing in main, as the program does, and its tests see the heap that follows. It is built without
// the address sanitizer, whose own heap would leave nothing to see.
#include "Tavrel_Kernel/Tavrel_Utils/RVLHeapPages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

long MinorFaults() {
  struct rusage Usage {};
  ::getrusage(RUSAGE_SELF, &Usage);
  return Usage.ru_minflt;
}

// The large pages the system could not give to memory that asked for them, so far.
long LargePagesRefused() {
  std::ifstream Counters("/proc/vmstat");
  std::string Name;
  long Value = 0;
  while (Counters >> Name >> Value)
    if (Name == "thp_fault_fallback")
      return Value;
  return 0;
}

bool LargePagesOnRequest() {
  std::ifstream Mode("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string Line;
  return std::getline(Mode, Line) && Line.find("[madvise]") != std::string::npos;
}

// A scene's worth of small blocks taken from a fresh heap (3 MB, more than the first 2 MB that
// the C library takes at once) costs a few page faults, not one for each 4 KB.
TEST(RVLHeapPages, TheFirstMegabytesOfTheHeapComeInLargePages) {
  if (!LargePagesOnRequest())
    GTEST_SKIP() << "the system gives large pages always or never, not on request";
  const long RefusedBefore = LargePagesRefused();
  const long FaultsBefore = MinorFaults();
  const std::size_t BlockSize = 1536, Blocks = 2000;
  std::vector<std::unique_ptr<char[]>> Taken;
  Taken.reserve(Blocks);
  for (std::size_t i = 0; i < Blocks; ++i) {
    Taken.emplace_back(new char[BlockSize]);
    std::memset(Taken.back().get(), 1, BlockSize);
  }
  const long Faults = MinorFaults() - FaultsBefore;
  if (LargePagesRefused() != RefusedBefore)
    GTEST_SKIP() << "the system had no large page free to give";
  // In 4 KB pages they would cost about 750 faults.
  EXPECT_LT(Faults, 40);
}

// A table that grows by doubling to 2 MB, as the scene's names and the importer's symbols do,
// takes its larger sizes from the heap's large pages too, not a fresh mapping of small pages each.
TEST(RVLHeapPages, ATableGrownByDoublingComesInLargePages) {
  if (!LargePagesOnRequest())
    GTEST_SKIP() << "the system gives large pages always or never, not on request";
  const long RefusedBefore = LargePagesRefused();
  const long FaultsBefore = MinorFaults();
  std::vector<const void *> Table;
  for (std::size_t i = 0; i < (std::size_t(1) << 18); ++i)
    Table.push_back(&Table);
  const long Faults = MinorFaults() - FaultsBefore;
  if (LargePagesRefused() != RefusedBefore)
    GTEST_SKIP() << "the system had no large page free to give";
  // Each size over 128 KB mapped on its own in 4 KB pages: about 770 faults.
  EXPECT_LT(Faults, 40);
}

} // namespace

int main(int argc, char **argv) {
  RVL::RVLUseLargeHeapPages(argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
