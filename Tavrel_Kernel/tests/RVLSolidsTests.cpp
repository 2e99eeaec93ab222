#include "Tavrel_Kernel/Tavrel_Scene/RVLSolids.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLSolidTestDoubles.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLModelCollection.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {

using namespace AnimationTest;
using TestDoubles::TestBlob;
using TestDoubles::TestBox;
using TestDoubles::TestModel;
using TestDoubles::TestPlane;
using TestDoubles::TestQuadric;
using TestDoubles::TestScene;

// The count of each of the four indexes of the scene, in the combined order.
std::vector<int> Counts(const PScene &scene) {
  const PSolids &s = scene.Solids();
  return {s.FiniteParametricSolids().Count(), s.FiniteImplicitSolids().Count(),
          s.InfiniteParametricSolids().Count(), s.InfiniteImplicitSolids().Count()};
}

TEST(SolidsTest, NewSceneHasEmptyIndexes) {
  TestScene scene;
  const PSolids &solids = scene.Solids();
  EXPECT_EQ(solids.Count(), 0);
  EXPECT_EQ(Counts(scene), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(solids["Box1"], nullptr);
  std::string unit;
  EXPECT_EQ(TestDoubles::ExceptionMessage([&] { solids[0]; }, &unit), "index out of bounds");
  EXPECT_EQ(unit, "RVLSolids");
  EXPECT_EQ(TestDoubles::ExceptionMessage([&] { solids.FiniteImplicitSolids()[0]; }, &unit),
            "index out of bounds");
  EXPECT_EQ(unit, "RVLModelCollection");
  EXPECT_EQ(TestDoubles::ExceptionMessage([&] { solids[-1]; }), "index out of bounds");
}

TEST(SolidsTest, CombinedOrderAndLookUp) {
  TestScene scene;
  TestBox box("Box1");
  TestPlane plane("Plane1");
  TestBlob blob("Blob1");
  TestQuadric quadric("Quadric1");
  TestBox box2("Box2");
  for (PModel *solid : std::vector<PModel *>{&box, &plane, &blob, &quadric, &box2})
    solid->SetScene(&scene);

  const PSolids &solids = scene.Solids();
  ASSERT_EQ(solids.Count(), 5);
  EXPECT_EQ(Counts(scene), (std::vector<int>{2, 1, 1, 1}));
  const std::vector<PSolid *> expected{&box, &box2, &blob, &plane, &quadric};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(solids[i], expected[i]) << i;
  EXPECT_EQ(TestDoubles::ExceptionMessage([&] { solids[5]; }), "index out of bounds");

  EXPECT_EQ(solids["Plane1"], &plane);
  EXPECT_EQ(solids["Quadric1"], &quadric);
  EXPECT_EQ(solids["plane1"], nullptr);
  EXPECT_EQ(solids["Plane"], nullptr);
  EXPECT_EQ(solids.FiniteParametricSolids()["Box2"], &box2);
  EXPECT_EQ(solids.FiniteParametricSolids()["Blob1"], nullptr);

  // Leaving and entering again moves a solid to the end of its index.
  box.SetScene(nullptr);
  box.SetScene(&scene);
  EXPECT_EQ(solids[0], &box2);
  EXPECT_EQ(solids[1], &box);
}

// One solid of each kind, and the index of its kind in a scene.
struct SolidsKind {
  const char *Name;
  std::function<PModel *()> Make;
  int Position; // in Counts
};

const SolidsKind SolidsKinds[] = {
    {"finite parametric", [] { return new TestBox("S"); }, 0},
    {"finite implicit", [] { return new TestBlob("S"); }, 1},
    {"infinite parametric", [] { return new TestPlane("S"); }, 2},
    {"infinite implicit", [] { return new TestQuadric("S"); }, 3},
};

std::vector<int> Only(int position) {
  std::vector<int> counts(4, 0);
  counts[position] = 1;
  return counts;
}

TEST(SolidsTest, SetSceneKeepsTheIndexOfTheKind) {
  for (const SolidsKind &kind : SolidsKinds) {
    SCOPED_TRACE(kind.Name);
    TestScene a;
    TestScene b;
    std::unique_ptr<PModel> solid(kind.Make());
    const std::vector<int> none(4, 0);

    solid->SetScene(&a);
    EXPECT_EQ(solid->Scene(), &a);
    EXPECT_EQ(Counts(a), Only(kind.Position));
    EXPECT_EQ(a.Solids()[0], solid.get());
    EXPECT_TRUE(a.IdentifiersList().IsIdentifierInUse("S"));

    solid->SetScene(&a);
    EXPECT_EQ(Counts(a), Only(kind.Position));

    solid->SetScene(&b);
    EXPECT_EQ(solid->Scene(), &b);
    EXPECT_EQ(Counts(a), none);
    EXPECT_EQ(Counts(b), Only(kind.Position));
    EXPECT_FALSE(a.IdentifiersList().IsIdentifierInUse("S"));
    EXPECT_TRUE(b.IdentifiersList().IsIdentifierInUse("S"));

    solid->SetScene(nullptr);
    EXPECT_EQ(solid->Scene(), nullptr);
    EXPECT_EQ(Counts(b), none);
    EXPECT_FALSE(b.IdentifiersList().IsIdentifierInUse("S"));

    // A solid destroyed in a scene leaves its index.
    solid->SetScene(&a);
    solid.reset();
    EXPECT_EQ(Counts(a), none);
    EXPECT_FALSE(a.IdentifiersList().IsIdentifierInUse("S"));
  }
}

TEST(SolidsTest, NameTakenInTheNewSceneChangesNothing) {
  for (const SolidsKind &kind : SolidsKinds) {
    SCOPED_TRACE(kind.Name);
    TestScene a;
    TestScene b;
    TestModel taken("S");
    taken.SetScene(&b);
    std::unique_ptr<PModel> solid(kind.Make());
    solid->SetScene(&a);

    EXPECT_EQ(TestDoubles::ExceptionMessage([&] { solid->SetScene(&b); }),
              "identifier conflict: S");
    EXPECT_EQ(solid->Scene(), &a);
    EXPECT_EQ(Counts(a), Only(kind.Position));
    EXPECT_EQ(b.Solids().Count(), 0);
    EXPECT_TRUE(a.IdentifiersList().IsIdentifierInUse("S"));

    // Once the name is free the solid moves.
    taken.SetScene(nullptr);
    solid->SetScene(&b);
    EXPECT_EQ(Counts(b), Only(kind.Position));
    EXPECT_EQ(Counts(a), std::vector<int>(4, 0));
  }
}

TEST(SolidsTest, AddAndRemoveByHandMoveTheSolid) {
  TestScene a;
  TestScene b;
  TestBox box("Box1");
  TestBox other("Box2");
  PModelCollection<PFiniteParametricSolid> &inA = a.Solids().FiniteParametricSolids();
  PModelCollection<PFiniteParametricSolid> &inB = b.Solids().FiniteParametricSolids();

  inA.Add(nullptr);
  inA.Remove(nullptr);
  EXPECT_EQ(inA.Count(), 0);

  inA.Add(&box);
  EXPECT_EQ(box.Scene(), &a);
  EXPECT_EQ(inA.Count(), 1);

  // Add moves a solid of another scene.
  inB.Add(&box);
  EXPECT_EQ(box.Scene(), &b);
  EXPECT_EQ(inA.Count(), 0);
  EXPECT_EQ(inB.Count(), 1);

  // Remove of a solid that is not listed changes nothing.
  other.SetScene(&a);
  inB.Remove(&other);
  EXPECT_EQ(other.Scene(), &a);
  EXPECT_EQ(inA.Count(), 1);
  EXPECT_EQ(inB.Count(), 1);

  // Remove of a solid of the scene also takes it out of the scene.
  inB.Remove(&box);
  EXPECT_EQ(box.Scene(), nullptr);
  EXPECT_EQ(inB.Count(), 0);
  EXPECT_FALSE(b.IdentifiersList().IsIdentifierInUse("Box1"));

  // A conflict met through Add changes nothing either.
  TestModel taken("Box2");
  taken.SetScene(&b);
  EXPECT_EQ(TestDoubles::ExceptionMessage([&] { inB.Add(&other); }), "identifier conflict: Box2");
  EXPECT_EQ(other.Scene(), &a);
  EXPECT_EQ(inA[0], &other);
  EXPECT_EQ(inB.Count(), 0);
}

// An index keeps the order of entry of the models that stay, whatever order others leave in,
// reads and looks up correctly between the departures, and its work grows with the number of
// models that came and went, never with its square (a list searched or closed up at each
// departure moves the others about n * n / 2 times).
TEST(SolidsTest, ModelsLeaveInAnyOrderInLinearWork) {
  constexpr int Count = 3000;
  struct Order {
    const char *Name;
    // Whether the box at Index (0 .. Count - 1) leaves in the first round; the rest leave in
    // the second, in the same direction.
    std::function<bool(int Index)> FirstRound;
    bool Backwards;
  };
  const Order Orders[] = {
      {"first to last", [](int) { return true; }, false},
      {"last to first", [](int) { return true; }, true},
      {"every other", [](int Index) { return Index % 2 == 0; }, false},
      {"every third from the end", [](int Index) { return Index % 3 == 1; }, true},
      {"scattered", [](int Index) { return (Index * 7919) % 11 < 6; }, false},
      {"first half", [](int Index) { return Index < Count / 2; }, false},
      {"second half", [](int Index) { return Index >= Count / 2; }, false}};
  for (const Order &O : Orders) {
    SCOPED_TRACE(O.Name);
    TestScene scene;
    std::vector<std::unique_ptr<TestBox>> boxes;
    for (int i = 0; i < Count; ++i) {
      boxes.push_back(std::make_unique<TestBox>("Box" + std::to_string(i)));
      boxes.back()->SetScene(&scene);
    }
    PModelCollection<PFiniteParametricSolid> &index = scene.Solids().FiniteParametricSolids();
    auto Leave = [&](bool First) {
      for (int n = 0; n < Count; ++n) {
        const int i = O.Backwards ? Count - 1 - n : n;
        if (boxes[i] == nullptr || O.FirstRound(i) != First)
          continue;
        // Half of them are deleted in the scene, half taken out of it.
        if (i % 2 == 0)
          boxes[i].reset();
        else
          boxes[i]->SetScene(nullptr);
        // A reader between the departures sees the boxes that stay, in their order.
        if (n % 500 == 0) {
          std::vector<PFiniteParametricSolid *> expected;
          for (const auto &box : boxes)
            if (box != nullptr && box->Scene() == &scene)
              expected.push_back(box.get());
          ASSERT_EQ(index.Count(), static_cast<int>(expected.size()));
          for (std::size_t k = 0; k < expected.size(); ++k)
            ASSERT_EQ(index[static_cast<int>(k)], expected[k]) << k;
          if (!expected.empty()) {
            EXPECT_EQ(index[expected.back()->Name()], expected.back());
          }
        }
      }
    };
    Leave(true);
    // Those that stayed can leave and come back, each to the end of the index.
    for (const auto &box : boxes)
      if (box != nullptr && box->Scene() == &scene) {
        box->SetScene(nullptr);
        box->SetScene(&scene);
      }
    Leave(false);
    EXPECT_EQ(index.Count(), 0);
    EXPECT_EQ(index["Box1"], nullptr);
    EXPECT_TRUE(scene.IdentifiersList().Identifiers().empty());
    EXPECT_LE(scene.IndexSteps(), static_cast<std::size_t>(40 * Count));
  }
}

} // namespace
} // namespace RVL
