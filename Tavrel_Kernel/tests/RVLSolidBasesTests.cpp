// The four solid kinds: insertion and actor questions by double dispatch, copies of their
// interfaces and the script forms of a solid.
#include "Tavrel_Kernel/Tavrel_Objects/RVLFiniteImplicitSolid.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLFiniteParametricSolid.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLInfiniteImplicitSolid.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLInfiniteParametricSolid.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLSolidTestDoubles.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace RVL {
namespace {

using namespace AnimationTest;
using TestDoubles::TestBlob;
using TestDoubles::TestBox;
using TestDoubles::TestModel;
using TestDoubles::TestPlane;
using TestDoubles::TestQuadric;

// A parent that records which insertion it was asked for and takes one kind as actors.
class RecordingParent : public TestModel {
public:
  // Answers each of the four solid kinds with its own pair of result and index offset, so a solid
  // that called the operation of another kind would be found out by the answer alone.
  class Face : public TestModel::Interface_ {
  public:
    explicit Face(RecordingParent &AOwner) : TestModel::Interface_(AOwner), FOwner(AOwner) {}

    void InsertFiniteParametricSolid(int Index, PFiniteParametricSolid &rhs) override {
      FOwner.Record("finite parametric", Index, rhs);
    }
    InsertResult CanInsertFiniteParametricSolid(int Index, PFiniteParametricSolid &) override {
      // The offset shows which method answered and that the index was passed on: asked for 4, this
      // one returns 14 and the next one 24.
      return InsertResult(irOccupied, Index + 10);
    }
    void InsertFiniteImplicitSolid(int Index, PFiniteImplicitSolid &rhs) override {
      FOwner.Record("finite implicit", Index, rhs);
    }
    InsertResult CanInsertFiniteImplicitSolid(int Index, PFiniteImplicitSolid &) override {
      return InsertResult(irDependencyViolation, Index + 20);
    }
    void InsertInfiniteParametricSolid(int Index, PInfiniteParametricSolid &rhs) override {
      FOwner.Record("infinite parametric", Index, rhs);
    }
    InsertResult CanInsertInfiniteParametricSolid(int Index, PInfiniteParametricSolid &) override {
      return InsertResult(irOk, Index + 30);
    }
    void InsertInfiniteImplicitSolid(int Index, PInfiniteImplicitSolid &rhs) override {
      FOwner.Record("infinite implicit", Index, rhs);
    }
    InsertResult CanInsertInfiniteImplicitSolid(int Index, PInfiniteImplicitSolid &) override {
      return InsertResult(irCaptionMismatch, Index + 40);
    }
    // At most one of these four answers is true at a time, and none while Actors is still empty.
    bool FiniteParametricSolidAsActor() const override { return FOwner.Actors == "fp"; }
    bool FiniteImplicitSolidAsActor() const override { return FOwner.Actors == "fi"; }
    bool InfiniteParametricSolidAsActor() const override { return FOwner.Actors == "ip"; }
    bool InfiniteImplicitSolidAsActor() const override { return FOwner.Actors == "ii"; }

  private:
    // The face is a member of the parent it refers to, so the reference lasts as long as the face
    // does.
    RecordingParent &FOwner;
  };

  RecordingParent() : TestModel("Parent"), FFace(*this) {}
  // Solids reach their parent through this method, so returning FFace is what leads their calls to
  // the recording overrides.
  Face &Interface() override { return FFace; }

  // Keeps the latest request only, and just the address of the solid. Nothing is really inserted,
  // so the test's own smart pointer remains the owner.
  void Record(const std::string &SolidBasesKind, int Index, PModel &Solid) {
    Asked = SolidBasesKind;
    AskedIndex = Index;
    AskedFor = &Solid;
  }

  std::string Actors;
  std::string Asked;
  // -1 marks that no insertion has been asked for yet.
  int AskedIndex = -1;
  PModel *AskedFor = nullptr;

private:
  Face FFace;
};

// One row per solid kind. Name must equal the text that the recording parent stores, and Result
// and Offset must repeat what its face answers. Unit and Line locate the check that a null parent
// trips, so they have to follow when that check moves.
struct SolidBasesKind {
  const char *Name;
  std::function<PModel *()> Make;
  const char *Actors;
  Insert_Result Result;
  int Offset;
  const char *Unit;
  int Line;
};

const SolidBasesKind SolidBasesKinds[] = {
    {"finite parametric", [] { return new TestBox("S"); }, "fp", irOccupied, 10,
     "RVLFiniteParametricSolid", 76},
    {"finite implicit", [] { return new TestBlob("S"); }, "fi", irDependencyViolation, 20,
     "RVLFiniteImplicitSolid", 73},
    {"infinite parametric", [] { return new TestPlane("S"); }, "ip", irOk, 30,
     "RVLInfiniteParametricSolid", 76},
    {"infinite implicit", [] { return new TestQuadric("S"); }, "ii", irCaptionMismatch, 40,
     "RVLInfiniteImplicitSolid", 76},
};

// Each solid is handled only through PModel, so its virtual interface has to pick the parent's
// operation for its kind. A fresh parent in every round keeps an earlier record from passing for a
// new one.
TEST(SolidBasesTest, EachKindAsksItsOwnOperationOfTheParent) {
  for (const SolidBasesKind &kind : SolidBasesKinds) {
    SCOPED_TRACE(kind.Name);
    std::unique_ptr<PModel> solid(kind.Make());
    PModel::PInterface &face = solid->Interface();
    RecordingParent parent;

    face.InsertTo(3, parent.Interface());
    EXPECT_EQ(parent.Asked, kind.Name);
    EXPECT_EQ(parent.AskedIndex, 3);
    EXPECT_EQ(parent.AskedFor, solid.get());

    const InsertResult answer = face.CanInsertTo(4, parent.Interface());
    EXPECT_EQ(answer.Result, kind.Result);
    // For the finite implicit kind, for example, this is 4 + 20 = 24.
    EXPECT_EQ(answer.Index, 4 + kind.Offset);

    // Actors is still empty here, so no kind counts as an actor.
    EXPECT_FALSE(face.IsActorOf(&parent));
    for (const char *actors : {"fp", "fi", "ip", "ii"}) {
      parent.Actors = actors;
      // Every kind is tried against all four codes, and only its own may give true.
      EXPECT_EQ(face.IsActorOf(&parent), std::string(actors) == kind.Actors) << actors;
    }
    // A null parent is a broken precondition, reported by a check that names the condition and its
    // place, not answered with false.
    EXPECT_EQ(FailureText([&] { face.IsActorOf(nullptr); }),
              CheckText("rhs != NULL", kind.Unit, kind.Line));

    // An object that accepts no solid.
    TestModel plain("Plain");
    // The question gets a polite refusal with index -1, while the insertion itself, tried below,
    // throws. Callers are expected to ask first.
    const InsertResult refused = face.CanInsertTo(2, plain.Interface());
    EXPECT_EQ(refused.Result, irNotAccepted);
    EXPECT_EQ(refused.Index, -1);
    EXPECT_EQ(ExceptionMessage([&] { face.InsertTo(2, plain.Interface()); }), "unknown rhs object");
    EXPECT_FALSE(face.IsActorOf(&plain));
  }
}

TEST(SolidBasesTest, CopiedInterfacesServeTheCopy) {
  for (const SolidBasesKind &kind : SolidBasesKinds) {
    SCOPED_TRACE(kind.Name);
    std::unique_ptr<PModel> solid(kind.Make());
    std::unique_ptr<PModel> copy(solid->Clone());
    // An interface refers to its owner, so a clone needs one bound to itself; with the original's,
    // calls on the copy would act on the original.
    EXPECT_EQ(copy->Interface().Owner(), copy.get());
    // The model information, in contrast, is shared: both interfaces return the same object.
    EXPECT_EQ(&copy->Interface().Info(), &solid->Interface().Info());
    EXPECT_EQ(copy->Name(), "S");
    EXPECT_EQ(copy->Scene(), nullptr);
  }
  TestBlob blob("B");
  EXPECT_FLOAT_EQ(blob.Eval(1.0f, 2.0f, 3.0f), 14.0f);
}

// The comments at the braces are switched off, so the name appears only where a declaration or a
// reference writes it.
std::string SolidBasesScript(const PModel &solid, bool declaring) {
  PPovStream stream;
  stream.Declaring = declaring;
  stream.SetCommentOpeningBrace(false);
  stream.SetCommentClosingBrace(false);
  solid.ExportPov(stream);
  return stream.Text();
}

// A solid writes itself as a shape, whose reference line is followed by an empty line.
TEST(SolidBasesTest, ThreeScriptForms) {
  TestBox box("Box1");
  box.SetHollow(true);
  PPovStream common;
  common.IndentLevel = 1;
  // The qualified call bypasses virtual dispatch and writes only the part common to all shapes. At
  // indent level 1 its text fits between the braces of the expected body.
  box.PShape::DoExportPov(common);
  const std::string body = "box {\n" + common.Text() + "}";
  // Makes sure the common part really carries something; the comparisons below would mean little
  // with an empty body.
  ASSERT_NE(common.Text().find("  hollow\n"), std::string::npos);

  EXPECT_EQ(SolidBasesScript(box, false), body + "\n");
  EXPECT_EQ(SolidBasesScript(box, true), "#declare Box1 =\n" + body + "\n");

  TestModel user("User");
  // One reference from another model is enough to turn the plain export into a reference by name,
  // while a declaring export still writes the full body.
  user.Refer(&box);
  EXPECT_EQ(SolidBasesScript(box, false), "object{ Box1 }\n\n");
  EXPECT_EQ(SolidBasesScript(box, true), "#declare Box1 =\n" + body + "\n");
  // The reference is dropped first, so that the form checked last can come only from the forced
  // declaration.
  user.Unrefer(&box);
  box.SetForceDeclaration(true);
  EXPECT_EQ(SolidBasesScript(box, false), "object{ Box1 }\n\n");
}

} // namespace
} // namespace RVL
