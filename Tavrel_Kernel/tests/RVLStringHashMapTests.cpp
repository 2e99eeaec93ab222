#include "Tavrel_Kernel/Tavrel_Utils/RVLStringHashMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace RVL {
namespace {

using PMap = PStringHashMap<int>;

// The home slot of Key in a table of Capacity slots.
std::size_t HomeOf(const std::string &Key, std::size_t Capacity) {
  return static_cast<std::uint32_t>(StringHash(Key)) & (Capacity - 1);
}

// Count names "<Prefix><n>" whose home slot in the smallest table (16 slots) is Home.
std::vector<std::string> KeysWithHome(std::size_t Home, std::size_t Count,
                                      const std::string &Prefix) {
  std::vector<std::string> Keys;
  for (int n = 0; Keys.size() < Count; ++n) {
    const std::string Key = Prefix + std::to_string(n);
    if (HomeOf(Key, 16) == Home)
      Keys.push_back(Key);
  }
  return Keys;
}

std::map<std::string, int> Contents(const PMap &Map) {
  std::map<std::string, int> Result;
  Map.ForEach([&](const std::string &Key, int Value) {
    EXPECT_TRUE(Result.emplace(Key, Value).second) << "key visited twice: " << Key;
  });
  return Result;
}

TEST(RVLStringHashMapTests, InsertFindAndEraseKeepTheKeysApart) {
  const std::string Long(300, 'x');
  const std::string WithNul("a\0b", 3);
  const std::string Keys[] = {"",        "a",        "A",
                              "Light_1", "Light_10", "exactly15chars_",
                              Long,      WithNul,    std::string("a\0c", 3)};
  PMap Map;
  EXPECT_TRUE(Map.Empty());
  EXPECT_EQ(Map.Find("a"), nullptr);
  EXPECT_FALSE(Map.Erase("a"));
  int Value = 0;
  for (const std::string &Key : Keys) {
    SCOPED_TRACE(Key);
    EXPECT_TRUE(Map.Insert(Key, Value));
    // A second insertion changes nothing.
    EXPECT_FALSE(Map.Insert(Key, -1));
    ASSERT_NE(Map.Find(Key), nullptr);
    EXPECT_EQ(*Map.Find(Key), Value);
    ++Value;
  }
  EXPECT_EQ(Map.Size(), 9u);
  EXPECT_FALSE(Map.Contains("Light_"));
  EXPECT_FALSE(Map.Contains(Long + "x"));
  EXPECT_FALSE(Map.Contains(std::string("a\0", 2)));

  EXPECT_TRUE(Map.Erase(WithNul));
  EXPECT_FALSE(Map.Erase(WithNul));
  EXPECT_FALSE(Map.Contains(WithNul));
  EXPECT_TRUE(Map.Contains(std::string("a\0c", 3)));
  EXPECT_EQ(Map.Size(), 8u);

  Map["a"] = 42;
  EXPECT_EQ(*Map.Find("a"), 42);
  EXPECT_EQ(Map["new"], 0);
  EXPECT_EQ(Map.Size(), 9u);
}

TEST(RVLStringHashMapTests, ErasureInsideCollidingRunsKeepsEveryOtherKeyReachable) {
  // Runs of keys sharing a home slot, one of them wrapping from the last slot to the first, and a
  // key homed inside a run; each case erases one key of the five and checks the others.
  const struct {
    std::size_t Home;
    std::size_t Erased;
  } Cases[] = {{3, 0}, {3, 2}, {3, 4}, {15, 0}, {15, 1}, {15, 4}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(testing::Message() << "home " << Case.Home << ", erased " << Case.Erased);
    std::vector<std::string> Keys = KeysWithHome(Case.Home, 4, "k");
    Keys.insert(Keys.begin() + 2, KeysWithHome((Case.Home + 1) % 16, 1, "m").front());
    PMap Map;
    for (std::size_t i = 0; i < Keys.size(); ++i)
      ASSERT_TRUE(Map.Insert(Keys[i], static_cast<int>(i)));
    ASSERT_TRUE(Map.Erase(Keys[Case.Erased]));
    std::map<std::string, int> Expected;
    for (std::size_t i = 0; i < Keys.size(); ++i)
      if (i != Case.Erased)
        Expected[Keys[i]] = static_cast<int>(i);
    EXPECT_EQ(Contents(Map), Expected);
    for (const auto &Entry : Expected) {
      ASSERT_NE(Map.Find(Entry.first), nullptr) << Entry.first;
      EXPECT_EQ(*Map.Find(Entry.first), Entry.second);
    }
    EXPECT_FALSE(Map.Contains(Keys[Case.Erased]));
    // The freed place is found again.
    EXPECT_TRUE(Map.Insert(Keys[Case.Erased], 99));
    EXPECT_EQ(Map.Size(), Keys.size());
  }
}

TEST(RVLStringHashMapTests, FollowsAnOrderedMapThroughGrowthErasureAndClearing) {
  // A fixed pseudo-random mix of insertions, assignments and erasures over a pool of names,
  // compared step by step with std::map; the table grows from 16 slots to several thousand.
  std::vector<std::string> Pool;
  for (int i = 0; i < 3000; ++i)
    Pool.push_back((i % 3 == 0   ? "Camera_"
                    : i % 3 == 1 ? "Light_"
                                 : "a_rather_long_name_") +
                   std::to_string(i));
  PMap Map;
  std::map<std::string, int> Expected;
  std::uint32_t Random = 12345;
  for (int Step = 0; Step < 20000; ++Step) {
    Random = Random * 1103515245u + 12345u;
    const std::string &Key = Pool[(Random >> 8) % Pool.size()];
    switch ((Random >> 4) % 4) {
    case 0:
    case 1:
      EXPECT_EQ(Map.Insert(Key, Step), Expected.emplace(Key, Step).second);
      break;
    case 2:
      Map[Key] = Step;
      Expected[Key] = Step;
      break;
    default:
      EXPECT_EQ(Map.Erase(Key), Expected.erase(Key) == 1);
      break;
    }
    ASSERT_EQ(Map.Size(), Expected.size()) << "step " << Step;
    if (Step % 5000 == 4999) {
      EXPECT_EQ(Contents(Map), Expected);
      for (const std::string &Name : Pool)
        ASSERT_EQ(Map.Contains(Name), Expected.count(Name) == 1) << Name;
    }
  }

  // A large table is emptied as well as a small one, and takes entries again.
  PMap Copy(Map);
  Map.Clear();
  EXPECT_TRUE(Map.Empty());
  EXPECT_TRUE(Contents(Map).empty());
  EXPECT_FALSE(Map.Contains(Expected.begin()->first));
  EXPECT_EQ(Contents(Copy), Expected);
  EXPECT_TRUE(Map.Insert("Light_1", 1));
  EXPECT_EQ(Contents(Map), (std::map<std::string, int>{{"Light_1", 1}}));
  Map.Clear();
  Map.Clear();
  EXPECT_TRUE(Map.Empty());
}

TEST(RVLStringHashMapTests, ReservedTableKeepsItsEntries) {
  PMap Map;
  Map.Insert("before", 1);
  Map.Reserve(1000);
  for (int i = 0; i < 1000; ++i)
    Map.Insert("n" + std::to_string(i), i);
  Map.Reserve(10);
  EXPECT_EQ(Map.Size(), 1001u);
  EXPECT_EQ(*Map.Find("before"), 1);
  EXPECT_EQ(*Map.Find("n999"), 999);
}

TEST(RVLStringHashMapTests, SetHoldsEachNameOnce) {
  PStringHashSet Set;
  EXPECT_TRUE(Set.Insert("Sphere"));
  EXPECT_TRUE(Set.Insert("sphere"));
  EXPECT_FALSE(Set.Insert("Sphere"));
  EXPECT_TRUE(Set.Contains("sphere"));
  EXPECT_EQ(Set.Size(), 2u);
  EXPECT_TRUE(Set.Erase("Sphere"));
  EXPECT_FALSE(Set.Erase("Sphere"));
  std::set<std::string> Seen;
  Set.ForEach([&](const std::string &Name) { Seen.insert(Name); });
  EXPECT_EQ(Seen, (std::set<std::string>{"sphere"}));
  Set.Clear();
  EXPECT_TRUE(Set.Empty());
}

} // namespace
} // namespace RVL
