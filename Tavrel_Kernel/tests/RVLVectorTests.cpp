/*
 * Exercises a vector of item pointers: index checks, insertion, removal, moving, clearing and
 * export. Results are compared as lists of item names, and refusals as the exact text of the
 * exception or failed check. Ownership runs through the tests: Clear deletes the items, while
 * Remove and the vector's destructor leave them alive, so items live on the stack or in smart
 * pointers unless Clear is to delete them. No item may be held twice.
 */
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

using namespace TestDoubles;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Four items W, X, Y, Z that the tests own; the vectors only point to them unless a test deletes
// through Clear.
struct Items {
  TestItem W{"W"}, X{"X"}, Y{"Y"}, Z{"Z"};
};

// Reads through Count and the index operator, so those two must work for the order checks to mean
// anything.
std::vector<std::string> Names(const PVector<TestItem> &V) {
  std::vector<std::string> Result;
  for (int i = 0; i < V.Count(); ++i)
    Result.push_back(V[i]->Name());
  return Result;
}

// Joins the message and the reported unit but leaves out the position in the source, for tests
// that care only about the kind of failure.
std::string IndexFailure(const std::function<void()> &Action) {
  std::string Unit;
  const std::string Message = ExceptionMessage(Action, &Unit);
  return Message + " in " + Unit;
}

// The number is part of the expected text, so moving a check within RVLVector means changing the
// number passed here.
std::string FullCheckText(const std::string &Condition, int Line) {
  return CheckPrefix(Condition, "RVLVector") + std::to_string(Line);
}

// Must match the checked condition character for character, spaces included. Index 0 is valid even
// without an array; any other index needs one and may equal the size, which appends.
const char *const InsertIndexCondition =
    "( index == 0 ) || ( FVector != NULL && index >= 0 && index <= ( int ) ( FVector->size() ) )";

TEST(PVector, NewVectorIsEmpty) {
  PVector<TestItem> V;
  TestItem Stranger;
  EXPECT_EQ(V.Count(), 0);
  EXPECT_EQ(V.IndexOf(&Stranger), -1);
  // Clear and ExportPov must both accept a vector that never held an item.
  V.Clear();
  EXPECT_EQ(V.Count(), 0);
  PPovStream S;
  V.ExportPov(S);
  EXPECT_EQ(S.Text(), "");
  EXPECT_EQ(IndexFailure([&] { V[0]; }), "index out of bounds in RVLVector");
}

TEST(PVector, IndexOutOfBoundsNamesItsLine) {
  Items I;
  PVector<TestItem> V;
  V.Add(&I.W);
  // With one item held, -1 and 1 are the nearest invalid indexes on either side of 0.
  for (int Index : {-1, 1}) {
    SCOPED_TRACE(Index);
    try {
      V[Index];
      ADD_FAILURE() << "no exception";
    } catch (const PException &e) {
      EXPECT_EQ(std::string(e.what()), "PException: 'index out of bounds'. File: RVLVector. "
                                       "Line: 70");
    }
  }
  try {
    // Source 1 equals the count, so Move refuses it; the target 0 plays no part.
    V.Move(1, 0);
    ADD_FAILURE() << "no exception";
  } catch (const PException &e) {
    EXPECT_EQ(std::string(e.what()), "PException: 'index out of bounds'. File: RVLVector. "
                                     "Line: 171");
  }
}

TEST(PVector, InsertPlacesTheItemAtTheIndex) {
  Items I;
  PVector<TestItem> V;
  V.Insert(0, &I.X);
  EXPECT_THAT(Names(V), ElementsAre("X"));
  // Index 1 equals the count here, so Z is appended. Y then goes in at 1 and pushes Z back, and W
  // at 0 pushes all three, giving W, X, Y, Z.
  V.Insert(1, &I.Z);
  V.Insert(1, &I.Y);
  V.Insert(0, &I.W);
  EXPECT_THAT(Names(V), ElementsAre("W", "X", "Y", "Z"));
  EXPECT_EQ(V.IndexOf(&I.Y), 2);
}

TEST(PVector, RefusedInsertAndAddLeaveTheVectorUnchanged) {
  // Expected is the start of the failure text. The null insert at index 7 expects the null
  // condition, which shows that the pointer is checked before the index.
  struct Case {
    const char *Name;
    std::function<void(PVector<TestItem> &, Items &)> Action;
    std::string Expected;
  } Cases[] = {
      {"insert past the end", [](PVector<TestItem> &V, Items &I) { V.Insert(3, &I.Z); },
       FullCheckText(InsertIndexCondition, 94)},
      {"insert before the front", [](PVector<TestItem> &V, Items &I) { V.Insert(-1, &I.Z); },
       FullCheckText(InsertIndexCondition, 94)},
      {"insert null", [](PVector<TestItem> &V, Items &) { V.Insert(0, nullptr); },
       FullCheckText("rhs != NULL", 93)},
      {"insert null past the end", [](PVector<TestItem> &V, Items &) { V.Insert(7, nullptr); },
       FullCheckText("rhs != NULL", 93)},
      {"add null", [](PVector<TestItem> &V, Items &) { V.Add(nullptr); },
       FullCheckText("rhs != NULL", 76)},
      // An item held twice would be deleted twice by Clear.
      {"add an item held", [](PVector<TestItem> &V, Items &I) { V.Add(&I.X); },
       CheckPrefix("IndexOf( rhs ) < 0", "RVLVector")},
      {"insert an item held", [](PVector<TestItem> &V, Items &I) { V.Insert(0, &I.W); },
       CheckPrefix("IndexOf( rhs ) < 0", "RVLVector")},
  };
  for (const Case &c : Cases) {
    SCOPED_TRACE(c.Name);
    // Each case gets new items and a new vector, so one case cannot affect the next.
    Items I;
    PVector<TestItem> V;
    V.Add(&I.W);
    V.Add(&I.X);
    // A prefix match is needed because the expected text for an item already held stops before the
    // source position.
    EXPECT_THAT(FailedCheckText([&] { c.Action(V, I); }), ::testing::StartsWith(c.Expected));
    EXPECT_THAT(Names(V), ElementsAre("W", "X"));
  }
  PVector<TestItem> Empty;
  TestItem Lone;
  // Index 1 fails both halves of the condition: it is not 0, and there is no array yet.
  EXPECT_EQ(FailedCheckText([&] { Empty.Insert(1, &Lone); }),
            FullCheckText(InsertIndexCondition, 94));
  EXPECT_EQ(Empty.Count(), 0);
}

// Long vectors keep the refusal of an item already held through every change of their items.
TEST(PVector, LongVectorRefusesOnlyTheItemsItHolds) {
  // Declared before the vector so that the items outlive it.
  std::vector<std::unique_ptr<TestItem>> Owned;
  for (int i = 0; i < 100; ++i)
    Owned.push_back(std::make_unique<TestItem>("I" + std::to_string(i)));
  PVector<TestItem> V;
  // Even numbers go to the back and odd ones to the front, giving I99, I97, ..., I1, I0, I2, ...,
  // I98. Positions therefore differ from the numbers in the names.
  for (int i = 0; i < 100; ++i)
    V.Insert(i % 2 == 0 ? V.Count() : 0, Owned[i].get());
  for (int i : {0, 31, 32, 99})
    EXPECT_THAT(FailedCheckText([&] { V.Add(Owned[i].get()); }),
                ::testing::StartsWith(CheckPrefix("IndexOf( rhs ) < 0", "RVLVector")));
  EXPECT_EQ(V.Count(), 100);

  // After I40 leaves, I99 moves from the front to index 49, so Remove(0) takes I97. That leaves 98
  // items, and the I40 added again lands at index 98.
  V.Remove(Owned[40].get());
  V.Move(0, 50);
  V.Remove(0);
  V.Add(Owned[40].get());
  EXPECT_EQ(V.IndexOf(Owned[40].get()), 98);
  EXPECT_THAT(FailedCheckText([&] { V.Insert(3, Owned[40].get()); }),
              ::testing::StartsWith(CheckPrefix("IndexOf( rhs ) < 0", "RVLVector")));
  while (V.Count() > 0)
    V.Remove(V.Count() - 1);
  // Adding all 100 again succeeds only if each removal also made the vector forget that it held
  // the item.
  for (auto &Item : Owned)
    V.Add(Item.get());
  EXPECT_EQ(V.Count(), 100);
  while (V.Count() > 0)
    V.Remove(0);
}

TEST(PVector, RemoveChecksTheIndexAndTheItem) {
  Items I;
  PVector<TestItem> V;
  TestItem Stranger;
  // The literal 0 is an int, so this calls the overload that takes an index, not the one that
  // takes a pointer.
  EXPECT_EQ(FailedCheckText([&] { V.Remove(0); }), FullCheckText("FVector != NULL", 136));
  // The pointer overload looks the item up first, so a stranger fails on the search result,
  // whether the vector is empty or not.
  EXPECT_EQ(FailedCheckText([&] { V.Remove(&Stranger); }), FullCheckText("i >= 0", 129));
  V.Add(&I.W);
  V.Add(&I.X);
  EXPECT_EQ(FailedCheckText([&] { V.Remove(-1); }), FullCheckText("index >= 0", 137));
  EXPECT_EQ(FailedCheckText([&] { V.Remove(2); }),
            FullCheckText("index < (int) FVector->size()", 138));
  EXPECT_EQ(FailedCheckText([&] { V.Remove(&Stranger); }), FullCheckText("i >= 0", 129));
  EXPECT_THAT(Names(V), ElementsAre("W", "X"));
}

TEST(PVector, RemoveHandsTheItemBack) {
  Items I;
  std::vector<std::string> Deleted;
  // The log receives an item's name when the item is deleted, so an empty log proves that Remove
  // deleted nothing.
  I.W.DeletionLog = &Deleted;
  I.X.DeletionLog = &Deleted;
  PVector<TestItem> V;
  V.Add(&I.W);
  V.Add(&I.X);
  V.Remove(&I.W);
  EXPECT_THAT(Names(V), ElementsAre("X"));
  V.Remove(0);
  EXPECT_EQ(V.Count(), 0);
  EXPECT_EQ(V.IndexOf(&I.X), -1);
  EXPECT_TRUE(Deleted.empty());
  EXPECT_EQ(I.X.Name(), "X");
  // A fresh array after the last item left.
  V.Add(&I.X);
  EXPECT_THAT(Names(V), ElementsAre("X"));
  V.Remove(0);
  // Deleted is destroyed before the items, because it was declared after them. Without this reset
  // their destructors would write to a dead vector.
  I.W.DeletionLog = I.X.DeletionLog = nullptr;
}

// The target counts positions as they were before the move, and the item lands in front of
// whatever stood there. Moving 1 to 3 puts X before Z: W, Y, X, Z. A target at or past the count
// means the end, and a negative one means the front.
TEST(PVector, MoveSetsTheItemBeforeTheTarget) {
  struct Case {
    int Source;
    int Target;
    std::vector<std::string> Expected;
  } Cases[] = {
      {1, 3, {"W", "Y", "X", "Z"}}, {2, 0, {"Y", "W", "X", "Z"}},  {0, 10, {"X", "Y", "Z", "W"}},
      {0, 4, {"X", "Y", "Z", "W"}}, {0, -5, {"W", "X", "Y", "Z"}}, {2, 2, {"W", "X", "Y", "Z"}},
      {3, 9, {"W", "X", "Y", "Z"}}, {3, 0, {"Z", "W", "X", "Y"}},  {0, 3, {"X", "Y", "W", "Z"}},
  };
  for (const Case &c : Cases) {
    SCOPED_TRACE(std::to_string(c.Source) + " to " + std::to_string(c.Target));
    Items I;
    PVector<TestItem> V;
    for (TestItem *Item : {&I.W, &I.X, &I.Y, &I.Z})
      V.Add(Item);
    V.Move(c.Source, c.Target);
    EXPECT_THAT(Names(V), ElementsAreArray(c.Expected));
  }
  // Only the target is brought into range; a source outside the vector throws and leaves the order
  // as it was.
  for (int Source : {4, -1}) {
    SCOPED_TRACE(Source);
    Items I;
    PVector<TestItem> V;
    for (TestItem *Item : {&I.W, &I.X, &I.Y, &I.Z})
      V.Add(Item);
    EXPECT_EQ(IndexFailure([&] { V.Move(Source, 0); }), "index out of bounds in RVLVector");
    EXPECT_THAT(Names(V), ElementsAre("W", "X", "Y", "Z"));
  }
  PVector<TestItem> Empty;
  EXPECT_EQ(IndexFailure([&] { Empty.Move(0, 0); }), "index out of bounds in RVLVector");
}

TEST(PVector, ClearDeletesEveryItemInOrder) {
  std::vector<std::string> Deleted;
  PVector<TestItem> V;
  for (const char *Name : {"X", "Y", "Z"}) {
    // These items must come from new, because Clear deletes them.
    auto *Item = new TestItem(Name);
    Item->DeletionLog = &Deleted;
    V.Add(Item);
  }
  V.Clear();
  EXPECT_THAT(Deleted, ElementsAre("X", "Y", "Z"));
  EXPECT_EQ(V.Count(), 0);
  auto *Later = new TestItem("Later");
  V.Add(Later);
  EXPECT_THAT(Names(V), ElementsAre("Later"));
  // Deletes Later, which the vector's destructor would leave behind.
  V.Clear();
}

TEST(PVector, DestroyingTheVectorDeletesNoItem) {
  Items I;
  std::vector<std::string> Deleted;
  I.W.DeletionLog = &Deleted;
  {
    PVector<TestItem> V;
    V.Add(&I.W);
  }
  EXPECT_TRUE(Deleted.empty());
  // The item outlives the log, so it must let go of it first.
  I.W.DeletionLog = nullptr;
}

TEST(PVector, ExportPovWritesEveryItemInOrder) {
  Items I;
  PVector<TestItem> V;
  V.Add(&I.X);
  V.Add(&I.Y);
  PPovStream S;
  V.ExportPov(S);
  // The items' texts follow each other directly; the vector adds no separator.
  EXPECT_EQ(S.Text(), "XY");
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
