/*
 * Sorts, looks up, copies and clears a vector of bare pointers, and compares the outcome by item
 * name. PNamed supplies the Name() that sorting and lookup work on, and Names() reads the vector
 * back in index order. The tests own the items, on the stack or through unique_ptr, so an item has
 * to outlive the vector's use of it.
 */
#include "Tavrel_Kernel/Tavrel_Utils/RVLTemplateSortVector.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {

using namespace AnimationTest;

// Any item class with a name will do.
struct PNamed {
  explicit PNamed(std::string AName) : FName(std::move(AName)) {}
  std::string Name() const { return FName; }
  std::string FName;
};

std::vector<std::string> Names(const PTemplateSortVector<PNamed> &vector) {
  std::vector<std::string> names;
  for (int i = 0; i < vector.Count(); ++i)
    names.push_back(vector[i]->Name());
  return names;
}

TEST(TemplateSortVectorTest, SortsByPlainByteOrder) {
  // Bytes compare as unsigned values: digits, capitals, underscore, small letters, then UTF-8 lead
  // bytes. "Layer10" precedes "Layer2" because '1' is below '2', and 0xC3 would come first if
  // chars were compared as signed.
  const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases = {
      {{}, {}},
      {{"only"}, {"only"}},
      {{"Layer10", "Layer2", "layer1", "Layer1"}, {"Layer1", "Layer10", "Layer2", "layer1"}},
      {{"b", "\xC3\xA9t\xC3\xA9", "Z", "9", "_", "a"},
       {"9", "Z", "_", "a", "b", "\xC3\xA9t\xC3\xA9"}},
      {{"abc", "ab", "", "abcd"}, {"", "ab", "abc", "abcd"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.first.size());
    std::vector<std::unique_ptr<PNamed>> items;
    PTemplateSortVector<PNamed> vector;
    for (const std::string &name : c.first) {
      items.push_back(std::make_unique<PNamed>(name));
      vector.Add(items.back().get());
    }
    vector.Sort();
    EXPECT_EQ(Names(vector), c.second);
  }
}

TEST(TemplateSortVectorTest, AddClearCopyAndLookUp) {
  PNamed second("b"), first("a"), again("a"), late("0");
  PTemplateSortVector<PNamed> vector;
  vector.Add(&second);
  vector.Add(&again);
  vector.Add(&first);
  // Before sorting the first match in the order of addition.
  EXPECT_EQ(vector["a"], &again);
  EXPECT_EQ(vector["A"], nullptr);
  EXPECT_EQ(vector["a "], nullptr);
  vector.Sort();
  EXPECT_EQ(Names(vector), (std::vector<std::string>{"a", "a", "b"}));
  // Add appends without restoring the order: "0" stands at index 3, and lookup by name still finds
  // it there.
  vector.Add(&late);
  EXPECT_EQ(vector[3], &late);
  EXPECT_EQ(vector["0"], &late);

  const PTemplateSortVector<PNamed> copy(vector);
  EXPECT_EQ(copy.Count(), 4);
  EXPECT_EQ(copy[2], &second);

  // Clear drops the pointers but leaves the items alive, and the copy keeps its own list.
  vector.Clear();
  EXPECT_EQ(vector.Count(), 0);
  EXPECT_EQ(vector["a"], nullptr);
  EXPECT_EQ(first.Name(), "a");
  EXPECT_EQ(copy.Count(), 4);
}

TEST(TemplateSortVectorTest, NullEntriesFailChecks) {
  PNamed item("x");
  PTemplateSortVector<PNamed> single;
  single.Add(nullptr);
  single.Sort(); // never compared
  EXPECT_EQ(single.Count(), 1);
  EXPECT_EQ(single[0], nullptr);

  PTemplateSortVector<PNamed> vector;
  vector.Add(&item);
  vector.Add(nullptr);
  const std::string text = FailureText([&] { vector.Sort(); });
  // Which operand holds the null depends on how the sort calls the comparison, so either check may
  // fire.
  EXPECT_TRUE(text.rfind(CheckPrefix("lhs != NULL", "RVLTemplateSortVector"), 0) == 0 ||
              text.rfind(CheckPrefix("rhs != NULL", "RVLTemplateSortVector"), 0) == 0)
      << text;
  // The search meets "x" before the null entry; "y" matches nothing and runs on into it.
  EXPECT_EQ(vector["x"], &item);
  EXPECT_TRUE(FailsCheck([&] { vector["y"]; }, "entry != NULL", "RVLTemplateSortVector"));
}

} // namespace
} // namespace RVL
