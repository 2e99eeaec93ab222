/*
 * Checks how a patch is inserted into a parent, which models count as its actor, and how it moves
 * from one scene to another. PatchParent accepts every patch and records what it was given, while
 * a plain TestModel refuses, so each question is put to an accepting and a refusing target. The
 * scene test follows the patch's identifier as it enters and leaves each scene's list.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLPatch.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLSolidTestDoubles.h"

#include <gtest/gtest.h>

namespace RVL {
namespace {

using namespace AnimationTest;
using TestDoubles::ModelInfo;
using TestDoubles::TestPatch;

// A parent that takes patches and is their actor.
class PatchParent : public TestDoubles::TestModel {
public:
  class Interface_ : public TestDoubles::TestModel::Interface_ {
  public:
    explicit Interface_(PatchParent &AOwner) : TestModel::Interface_(AOwner), FOwner(AOwner) {}
    // Records the address only, so the patch stays owned by the test. The index shows that
    // InsertTo passes its argument on unchanged.
    void InsertPatch(int Index, PPatch &rhs) override {
      FOwner.Inserted = &rhs;
      FOwner.Index = Index;
    }
    InsertResult CanInsertPatch(int Index, PPatch &) override { return InsertResult(irOk, Index); }
    bool PatchAsActor() const override { return true; }

  private:
    PatchParent &FOwner;
  };

  PatchParent() : TestModel("Mesh"), FInterface(*this) {}
  PModel::PInterface &Interface() override { return FInterface; }

  PPatch *Inserted = nullptr;
  int Index = -1;

private:
  Interface_ FInterface;
};

TEST(PatchTest, InsertionAndActors) {
  TestPatch patch("Tri");
  PatchParent parent;
  EXPECT_EQ(patch.Interface().Owner(), &patch);
  EXPECT_EQ(patch.Interface().CanInsertTo(2, parent.Interface()).Result, irOk);
  patch.Interface().InsertTo(3, parent.Interface());
  EXPECT_EQ(parent.Inserted, &patch);
  EXPECT_EQ(parent.Index, 3);

  TestDoubles::TestModel plain("Box");
  EXPECT_EQ(patch.Interface().CanInsertTo(0, plain.Interface()).Result, irNotAccepted);
  EXPECT_EQ(ExceptionMessage([&] { patch.Interface().InsertTo(0, plain.Interface()); }),
            "unknown rhs object");

  EXPECT_TRUE(patch.Interface().IsActorOf(&parent));
  EXPECT_FALSE(patch.Interface().IsActorOf(&plain));
  // A null actor is a failed check, not an answer of false.
  EXPECT_TRUE(FailsCheck([&] { patch.Interface().IsActorOf(nullptr); }, "rhs != NULL", "RVLPatch"));
}

TEST(PatchTest, MovesBetweenScenes) {
  TestDoubles::TestScene first, second;
  TestPatch patch("Tri");
  patch.SetScene(&first);
  EXPECT_EQ(patch.Scene(), &first);
  EXPECT_TRUE(first.IdentifiersList().IsIdentifierInUse("Tri"));
  // Setting the scene it already has must leave the patch in it.
  patch.SetScene(&first);
  EXPECT_EQ(patch.Scene(), &first);
  patch.SetScene(&second);
  EXPECT_EQ(patch.Scene(), &second);
  // The name must be freed in the old scene as well as taken in the new one.
  EXPECT_FALSE(first.IdentifiersList().IsIdentifierInUse("Tri"));
  EXPECT_TRUE(second.IdentifiersList().IsIdentifierInUse("Tri"));
  patch.SetScene(nullptr);
  EXPECT_EQ(patch.Scene(), nullptr);
}

} // namespace
} // namespace RVL
