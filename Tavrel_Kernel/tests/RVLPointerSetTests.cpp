#include "Tavrel_Kernel/Tavrel_Utils/RVLPointerSet.h"

#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <vector>

namespace RVL {
namespace {

using PSet = PPointerSet<char>;

std::set<const char *> Contents(const PSet &Set) {
  std::set<const char *> Result;
  Set.ForEach([&](const char *Key) {
    EXPECT_TRUE(Result.insert(Key).second) << "a pointer visited twice";
  });
  return Result;
}

// Runs of neighbours, the wrap round the end of the array and the shifts of erasure are all met
// by a long random mix of insertions and erasures over pointers a few bytes apart, as a heap's
// objects lie; the set must answer as std::set does after every step.
TEST(RVLPointerSetTests, AnswersAsAnOrderedSetThroughInsertionsAndErasures) {
  struct Case {
    const char *Name;
    std::size_t Pool;   // distinct pointers
    std::size_t Stride; // bytes between them
    int Steps;
    bool Reserved;
  };
  const Case Cases[] = {
      {"few, dense", 40, 1, 4000, false},
      {"many, heap-like", 5000, 48, 60000, false},
      {"many, reserved", 5000, 16, 60000, true},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    std::vector<char> Block(C.Pool * C.Stride);
    std::mt19937 Random(7);
    PSet Set;
    if (C.Reserved)
      Set.Reserve(C.Pool);
    std::set<const char *> Expected;
    for (int Step = 0; Step < C.Steps; ++Step) {
      const char *Key = &Block[Random() % C.Pool * C.Stride];
      // Insertions outnumber erasures, so that the set grows through several sizes.
      if (Random() % 3 != 0)
        ASSERT_EQ(Set.Insert(Key), Expected.insert(Key).second) << "step " << Step;
      else
        ASSERT_EQ(Set.Erase(Key), Expected.erase(Key) != 0) << "step " << Step;
      ASSERT_EQ(Set.Size(), Expected.size());
      const char *Probe = &Block[Random() % C.Pool * C.Stride];
      ASSERT_EQ(Set.Contains(Probe), Expected.count(Probe) != 0) << "step " << Step;
    }
    EXPECT_EQ(Contents(Set), Expected);
    for (const char *Key : Expected)
      EXPECT_TRUE(Set.Erase(Key));
    EXPECT_TRUE(Set.Empty());
    EXPECT_TRUE(Contents(Set).empty());
  }
}

TEST(RVLPointerSetTests, EmptyAndClearedSetsHoldNothing) {
  char Bytes[4] = {};
  PSet Set;
  EXPECT_FALSE(Set.Contains(&Bytes[0]));
  EXPECT_FALSE(Set.Erase(&Bytes[0]));
  EXPECT_TRUE(Set.Insert(&Bytes[0]));
  EXPECT_FALSE(Set.Insert(&Bytes[0]));
  Set.Reserve(1000);
  EXPECT_TRUE(Set.Contains(&Bytes[0]));
  EXPECT_EQ(Set.Size(), 1u);
  Set.Clear();
  EXPECT_TRUE(Set.Empty());
  EXPECT_FALSE(Set.Contains(&Bytes[0]));
  EXPECT_TRUE(Set.Insert(&Bytes[1]));
  EXPECT_EQ(Contents(Set), std::set<const char *>{&Bytes[1]});
  EXPECT_EQ(TestDoubles::FailedCheckText([&] {
              Set.Insert(nullptr);
            }).rfind(TestDoubles::CheckPrefix("Key != NULL", "RVLPointerSet"), 0),
            0u);
  EXPECT_EQ(Set.Size(), 1u);
}

} // namespace
} // namespace RVL
