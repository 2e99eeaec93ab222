// The CSG object, the light group and the polygonizer on the simple solids: evaluation results,
// progress and cancel, insertion, chunks, scripts and scene files.

#include "Tavrel_Kernel/testsupport/RVLPovRayRender.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLMeshTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include <unistd.h>
#include <memory>
#include <sstream>
#include <string>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

using SceneFileTest::AddTopLevel;
using SceneFileTest::CreateModel;

// Installs the factories before every creation, so a test can start with any model and needs no
// set-up of its own. The result is a bare pointer that the caller owns until it is wrapped in a
// unique_ptr or handed to a parent with AddChild.
template <class T> T *CSGMake(std::uint32_t Id, const std::string &Name) {
  SceneFileTest::InstallFactories();
  return CreateModel<T>(Id, Name);
}

template <class T> void PlaceCsgOperand(T &Shape, double X, double Y, double Z) {
  Shape.Transform().Translation().X()->SetValue(X, -1);
  Shape.Transform().Translation().Y()->SetValue(Y, -1);
  Shape.Transform().Translation().Z()->SetValue(Z, -1);
}

// The volume the mesh encloses, from its outward faces (divergence theorem); quadrangles count as
// two triangles.
double Volume(const PCSGEvaluator &Mesh) {
  // Each triangle adds the signed volume of the tetrahedron it forms with the origin, a . ((b - a)
  // x (c - a)) / 6; here * is the dot product and ^ the cross product. Over a closed mesh the
  // parts outside cancel, so the origin may lie anywhere. A face wound inward subtracts, so a
  // wrong winding shows up as a wrong volume.
  double Sum = 0;
  const auto Add = [&Sum](const Vector3D &a, const Vector3D &b, const Vector3D &c) {
    Sum += a * ((b - a) ^ (c - a)) / 6.0;
  };
  for (const PTriangularFace *F : Mesh.TriangularFaces)
    Add(F->Vertices[0], F->Vertices[1], F->Vertices[2]);
  // The cut runs along the diagonal from corner 0 to corner 2, and both halves keep the winding of
  // the quadrangle.
  for (const PQuadrangularFace *F : Mesh.QuadrangularFaces) {
    Add(F->Vertices[0], F->Vertices[1], F->Vertices[2]);
    Add(F->Vertices[0], F->Vertices[2], F->Vertices[3]);
  }
  return Sum;
}

// A CSG object of two unit boxes, the second moved by (0.5, 0.25, 0.25): they overlap in a box
// of 0.5 x 0.75 x 0.75 and share no face plane.
std::unique_ptr<PCSG> TwoBoxes(PCSG::Boolean_Operation Operation) {
  // Only the outer object is held by a smart pointer; the two boxes belong to it once they are
  // added. A comes first, which matters for the difference: B is taken away from A.
  std::unique_ptr<PCSG> Csg(CSGMake<PCSG>(idCSG, "Csg"));
  auto *A = CSGMake<PBox>(idBox, "A");
  auto *B = CSGMake<PBox>(idBox, "B");
  PlaceCsgOperand(*B, 0.5, 0.25, 0.25);
  Csg->AddChild(A);
  Csg->AddChild(B);
  Csg->SetOperation(Operation);
  return Csg;
}

// 0.28125, the volume shared by the two boxes of TwoBoxes; it has to change whenever the offset
// there does.
constexpr double Overlap = 0.5 * 0.75 * 0.75;

TEST(CSG, OperationsOnTwoBoxesEncloseTheExpectedVolumes) {
  // With the overlap of 0.28125 the expected volumes are 1.71875 for merge, 0.28125 for
  // intersection and 0.71875 for difference. Union keeps both boxes whole, inner faces included,
  // so the shared part counts twice and the sum is 2.
  const struct {
    PCSG::Boolean_Operation Operation;
    double Volume;
  } Cases[] = {{PCSG::boMerge, 2.0 - Overlap},
               {PCSG::boIntersection, Overlap},
               {PCSG::boDifference, 1.0 - Overlap},
               {PCSG::boUnion, 2.0}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(static_cast<int>(Case.Operation));
    auto Csg = TwoBoxes(Case.Operation);
    PProgressReporter Reporter;
    Csg->Evaluate(Reporter, 0);
    ASSERT_TRUE(Csg->Evaluated());
    EXPECT_NEAR(Volume(Csg->Evaluator()), Case.Volume, 1e-9);
    PBoundingBox Box;
    Csg->GetUntransformedBoundingBox(Box, 0);
    // The same 1.5 (1 plus the shift of 0.5) holds for all four operations, so the box spans the
    // operands and not the result: an intersection is only 0.5 wide in X.
    EXPECT_NEAR(Box.Extents()[0], 1.5, 1e-9);
  }
}

TEST(CSG, NestedUnderAMirrorKeepsItsVolumePositive) {
  auto Inner = TwoBoxes(PCSG::boIntersection);
  // A factor of -2 doubles the volume to 0.5625 and also mirrors, which turns the winding of every
  // face round. Unless the evaluation turns it back, the hollow would add to the sum instead of
  // reducing it to 999.4375.
  Inner->Transform().Scaling().X()->SetValue(-2.0, -1);
  std::unique_ptr<PCSG> Outer(CSGMake<PCSG>(idCSG, "Outer"));
  auto *Big = CSGMake<PBox>(idBox, "Big");
  Big->LengthX().SetValue(10.0, -1);
  Big->LengthY().SetValue(10.0, -1);
  Big->LengthZ().SetValue(10.0, -1);
  Outer->AddChild(Big);
  // Outer takes over the inner object here, so the unique_ptr must let go of it or it would be
  // deleted twice.
  Outer->AddChild(Inner.release());
  Outer->SetOperation(PCSG::boDifference);
  PProgressReporter Reporter;
  Outer->Evaluate(Reporter, 0);
  ASSERT_TRUE(Outer->Evaluated());
  // The hollow of the mirrored, doubled intersection is cut out of the big box.
  EXPECT_NEAR(Volume(Outer->Evaluator()), 1000.0 - 2 * Overlap, 1e-6);
}

TEST(CSG, EvaluationReportsProgressAndRestoresTheReporter) {
  auto Csg = TwoBoxes(PCSG::boMerge);
  Csg->AddChild(CSGMake<PLight>(idLight, "Lamp"));
  PProgressReporter Reporter;
  // Values that differ from those the evaluation sets itself, so a missing restore is noticed.
  // They are set before the callback is attached and so do not count as notifications.
  Reporter.SetCount(7);
  Reporter.SetDone(3);
  Reporter.SetDescription("before");
  int Notifications = 0, Count = 0;
  std::string Description;
  // Count and Description keep what the last notification showed. The checks below therefore also
  // need the restore to happen without a further notification, which would leave 7 and "before"
  // here.
  Reporter.OnProgress = [&](PProgressReporter &R) {
    ++Notifications;
    Count = R.Count();
    Description = R.Description();
  };
  Csg->Evaluate(Reporter, 0);
  EXPECT_TRUE(Csg->Evaluated());
  EXPECT_GE(Notifications, 3);
  EXPECT_EQ(Count, 2); // the light does not take part
  EXPECT_EQ(Description, "Evaluating Csg");
  EXPECT_EQ(Reporter.Count(), 7);
  EXPECT_EQ(Reporter.Done(), 3);
  EXPECT_EQ(Reporter.Description(), "before");
}

TEST(CSG, CancelDuringTheFoldLeavesItUnevaluatedAndTheReporterAsBefore) {
  // Cancels at the first, second and fourth notification to hit different stages. The evaluation
  // of two boxes has to notify at least four times, or the last case would run to its end and
  // count as evaluated.
  for (int CancelAt : {1, 2, 4}) {
    SCOPED_TRACE(CancelAt);
    auto Csg = TwoBoxes(PCSG::boDifference);
    PProgressReporter Reporter;
    Reporter.SetCount(5);
    Reporter.SetDescription("idle");
    int Calls = 0;
    Reporter.OnProgress = [&](PProgressReporter &R) {
      // The test for equality raises the flag once, at the chosen call, and not again on later
      // ones.
      if (++Calls == CancelAt)
        R.SetCancel(true);
    };
    Csg->Evaluate(Reporter, 0);
    EXPECT_FALSE(Csg->Evaluated());
    EXPECT_TRUE(Csg->Evaluator().TriangularFaces.empty());
    EXPECT_TRUE(Csg->Evaluator().QuadrangularFaces.empty());
    EXPECT_EQ(Reporter.Count(), 5);
    EXPECT_EQ(Reporter.Done(), 0);
    EXPECT_EQ(Reporter.Description(), "idle");
  }
}

// A box whose faces arrive with a failure.
class FailingBox : public PBox {
public:
  FailingBox() : PBox(TestDoubles::ModelInfo()) { SetName("Failing"); }
  // Throws after the real faces have been added, so the list is already filled when the exception
  // passes through and its faces must still be freed by whoever owns the list.
  void LoadFaces(PFaces &Faces, PProgressReporter &Reporter, int Frame) override {
    PBox::LoadFaces(Faces, Reporter, Frame);
    throw PException("RVLCSGTests", __LINE__, "no faces today");
  }
};

TEST(CSG, AFailingChildLeavesTheObjectAndTheReporterAsBefore) {
  auto Csg = TwoBoxes(PCSG::boMerge);
  // Added after the two boxes, so good operands stand before the failing one in the list of
  // children.
  Csg->AddChild(new FailingBox);
  PProgressReporter Reporter;
  Reporter.SetDescription("idle");
  // The exception has to reach the caller and not be swallowed, yet the reporter must be put back
  // on the way out.
  EXPECT_ANY_THROW(Csg->Evaluate(Reporter, 0));
  EXPECT_FALSE(Csg->Evaluated());
  EXPECT_TRUE(Csg->Evaluator().QuadrangularFaces.empty());
  EXPECT_EQ(Reporter.Description(), "idle");
}

TEST(CSG, ChangesThatAlterTheResultDropTheMesh) {
  auto Csg = TwoBoxes(PCSG::boMerge);
  PProgressReporter Reporter;
  Csg->Evaluate(Reporter, 0);
  // Three changes that leave the result alone: the operation is set to the value it has, split
  // union matters to the script only, and a light takes no part. None may cost a new evaluation.
  Csg->SetOperation(PCSG::boMerge);
  Csg->SetSplitUnion(false);
  Csg->AddChild(CSGMake<PLight>(idLight, "Lamp"));
  EXPECT_TRUE(Csg->Evaluated());
  // A real change drops the mesh at once and does not build a new one; that waits for the next
  // Evaluate.
  Csg->SetOperation(PCSG::boUnion);
  EXPECT_FALSE(Csg->Evaluated());
  // Brings the mesh back, so that the check after the sphere shows the effect of AddChild and not
  // of the operation changed before.
  Csg->Evaluate(Reporter, 0);
  Csg->AddChild(CSGMake<PSphere>(idSphere, "Ball"));
  EXPECT_FALSE(Csg->Evaluated());
}

TEST(CSG, InsertionClampsTheIndexAndRefusesCycles) {
  auto Csg = TwoBoxes(PCSG::boUnion);
  Csg->AddChild(CSGMake<PSphere>(idSphere, "Ball"));
  std::unique_ptr<PCSG> Other(CSGMake<PCSG>(idCSG, "Other"));
  auto &Interface = Csg->Interface();
  // With three children the valid places are 0 to 3, where 3 means after the last. So -5 becomes 0
  // and 10 becomes 3, while a refusal gives -1.
  InsertResult Low = Interface.CanInsertCSG(-5, *Other);
  EXPECT_EQ(Low.Result, irOk);
  EXPECT_EQ(Low.Index, 0);
  EXPECT_EQ(Interface.CanInsertCSG(10, *Other).Index, 3);
  // An object inside itself would be a cycle; it is refused although the index 0 is in range.
  InsertResult Self = Interface.CanInsertCSG(0, *Csg);
  EXPECT_EQ(Self.Result, irDependencyViolation);
  EXPECT_EQ(Self.Index, -1);
  Other->Interface().InsertTo(1, Interface);
  // InsertTo has already made Csg the owner, so the unique_ptr is released in the same step as the
  // comparison and does not delete the child a second time.
  EXPECT_EQ(Csg->Children(1), Other.release());
}

std::string CSGScript(const PModel &Model) {
  PPovStream S;
  Model.ExportPov(S);
  return S.Text();
}

TEST(CSG, ScriptWritesTheOperationAndItsOptions) {
  std::unique_ptr<PCSG> Csg(CSGMake<PCSG>(idCSG, "Csg"));
  EXPECT_EQ(CSGScript(*Csg).find("split_union"), std::string::npos);
  // Both options now differ from their defaults, yet each is written only where it applies:
  // split_union inside a union, cutaway_textures inside an intersection. The new object is a union
  // without any call to SetOperation.
  Csg->SetSplitUnion(false);
  Csg->SetCutawayTextures(true);
  EXPECT_NE(CSGScript(*Csg).find("union {"), std::string::npos);
  EXPECT_NE(CSGScript(*Csg).find("split_union off\n"), std::string::npos);
  EXPECT_EQ(CSGScript(*Csg).find("cutaway_textures"), std::string::npos);
  Csg->SetOperation(PCSG::boIntersection);
  EXPECT_NE(CSGScript(*Csg).find("intersection {"), std::string::npos);
  EXPECT_NE(CSGScript(*Csg).find("cutaway_textures\n"), std::string::npos);
  EXPECT_EQ(CSGScript(*Csg).find("split_union"), std::string::npos);
  auto *Hidden = CSGMake<PSphere>(idSphere, "Hidden");
  // A hidden child is left out of the script but still counts as a child, which is why the report
  // below finds nothing to complain about with one hidden and one shown.
  Hidden->SetVisibleInRender(false);
  Csg->AddChild(Hidden);
  Csg->AddChild(CSGMake<PBox>(idBox, "Shown"));
  EXPECT_EQ(CSGScript(*Csg).find("sphere"), std::string::npos);
  EXPECT_NE(CSGScript(*Csg).find("box"), std::string::npos);
  PScriptSanityCheckReport Report;
  Csg->Interface().LoadScriptReport(Report, true);
  EXPECT_EQ(Report.Count(), 0);
  // RemoveChild hands the child back without deleting it, so the test has to. One child is left,
  // which is below the two the report asks for.
  Csg->RemoveChild(Hidden);
  delete Hidden;
  Csg->Interface().LoadScriptReport(Report, true);
  ASSERT_EQ(Report.Count(), 1);
  EXPECT_EQ(Report.Entries()[0].Message, "csg objects should have at least two children objects");
}

// The fields after the shape part: operation, split union, cutaway textures, the children's names,
// the mesh flag (and the mesh), override children colour.
std::string Tail(const PCSG &Csg, bool WithMesh) {
  // Writes the expected bytes field by field with the same PFiler operators. The order and the
  // types are the file format itself: a change in either on the saving side makes the comparisons
  // in the chunk test fail.
  std::ostringstream Out(std::ios::binary);
  PFiler F;
  F.SetOutputStream(&Out);
  F << static_cast<int>(Csg.Operation()) << Csg.SplitUnion() << Csg.CutawayTextures()
    << Csg.ChildCount();
  for (int i = 0; i < Csg.ChildCount(); ++i)
    F << Csg.Children(i)->Name();
  F << WithMesh;
  if (WithMesh)
    Csg.Evaluator().SaveFaces(F);
  // Comes after the optional mesh, so a mesh of the wrong length shifts this field as well.
  F << Csg.OverrideChildrenColor();
  F.SetOutputStream(nullptr);
  return Out.str();
}

std::string Body(const PCSG &Csg, bool SaveMesh) {
  std::ostringstream Out(std::ios::binary);
  PFiler F;
  F.Options().SetSaveEvaluatedCSGMesh(SaveMesh);
  F.SetOutputStream(&Out);
  F << Csg;
  F.SetOutputStream(nullptr);
  const std::string Chunk = Out.str();
  // Drops the first 8 and the last 4 bytes, so a chunk of 100 bytes gives 88 from offset 8. The
  // chunk must have at least 12 bytes, since the sizes are unsigned.
  return Chunk.substr(8, Chunk.size() - 12);
}

bool ScriptEndsWith(const std::string &Text, const std::string &End) {
  // The length is tested first, because the unsigned difference would wrap round when End is the
  // longer one.
  return Text.size() >= End.size() && Text.compare(Text.size() - End.size(), End.size(), End) == 0;
}

TEST(CSG, ChunkStoresTheMeshOnlyWhenEvaluatedAndAsked) {
  auto Csg = TwoBoxes(PCSG::boIntersection);
  // The last field gets a value that is not its default, so the end of the chunk has something to
  // tell.
  Csg->SetOverrideChildrenColor(true);
  // The three combinations in turn: asked for but not evaluated, evaluated but not asked for, and
  // both. Only the last may store a mesh.
  EXPECT_TRUE(ScriptEndsWith(Body(*Csg, true), Tail(*Csg, false)));
  PProgressReporter Reporter;
  Csg->Evaluate(Reporter, 0);
  EXPECT_TRUE(ScriptEndsWith(Body(*Csg, false), Tail(*Csg, false)));
  const std::string WithMesh = Body(*Csg, true);
  EXPECT_TRUE(ScriptEndsWith(WithMesh, Tail(*Csg, true)));
  // Tail writes its mesh with the same SaveFaces, so an empty mesh would match it too. The size
  // difference proves that faces really were stored.
  EXPECT_GT(WithMesh.size(), Body(*Csg, false).size() + 100);
}

TEST(CSG, SceneFileBringsBackTheTreeAndTheMesh) {
  SceneFileTest::InstallFactories();
  PSession Session;
  PScene &Scene = *Session.Scene();
  auto *Csg = AddTopLevel(Scene, CSGMake<PCSG>(idCSG, "Cut"));
  auto *A = CSGMake<PBox>(idBox, "A");
  // Children get their scene one by one before they join a parent; only the top-level objects go
  // through AddTopLevel.
  A->SetScene(&Scene);
  Csg->AddChild(A);
  auto *B = CSGMake<PSphere>(idSphere, "B");
  B->SetScene(&Scene);
  Csg->AddChild(B);
  Csg->SetOperation(PCSG::boDifference);
  auto *Group = AddTopLevel(Scene, CSGMake<PLightGroup>(idLightGroup, "Lit"));
  auto *Lamp = CSGMake<PLight>(idLight, "Lamp");
  Lamp->SetScene(&Scene);
  Group->AddChild(Lamp);
  Group->SetGlobalLights(false);
  // Both objects must be found by name and be listed by kind before saving, or the comparison
  // after loading would prove little.
  EXPECT_EQ(Scene.Model("Cut"), Csg);
  EXPECT_EQ(Scene.Model("Lit"), Group);
  ASSERT_EQ(Scene.CSGs().Count(), 1);
  ASSERT_EQ(Scene.LightGroups().Count(), 1);

  const std::string Bytes = SceneFileTest::FileBytes(Session);
  SceneFileTest::KeepAsSeed("csg_light_group", Bytes);
  PSceneFileRefusal Refusal;
  auto Loaded = SceneFileTest::Read(Bytes, Refusal);
  // Read gives a null pointer when it refuses the bytes, and everything below needs a loaded
  // session.
  ASSERT_NE(Loaded, nullptr);
  PScene &Back = *Loaded->Scene();
  // The cast gives null both for a missing model and for one of another class, so one check covers
  // the two.
  auto *LoadedCsg = dynamic_cast<PCSG *>(Back.Model("Cut"));
  ASSERT_NE(LoadedCsg, nullptr);
  EXPECT_EQ(LoadedCsg->Operation(), PCSG::boDifference);
  ASSERT_EQ(LoadedCsg->ChildCount(), 2);
  EXPECT_EQ(LoadedCsg->Children(1)->Name(), "B");
  auto *LoadedGroup = dynamic_cast<PLightGroup *>(Back.Model("Lit"));
  ASSERT_NE(LoadedGroup, nullptr);
  EXPECT_FALSE(LoadedGroup->GlobalLights());
  EXPECT_EQ(LoadedGroup->ChildCount(), 1);
  // Equal scripts before and after cover the exported properties that are not checked one by one,
  // such as the sizes and places of the children.
  PPovStream Before, After;
  Scene.ExportPov(Before);
  Back.ExportPov(After);
  EXPECT_EQ(Before.Text(), After.Text());
}

TEST(CSG, CloneCopiesTheMeshNamingTheClonedChildren) {
  auto Csg = TwoBoxes(PCSG::boMerge);
  PProgressReporter Reporter;
  Csg->Evaluate(Reporter, 0);
  std::unique_ptr<PModel> Copy(Csg->Clone());
  auto &Clone = static_cast<PCSG &>(*Copy);
  EXPECT_TRUE(Clone.Evaluated());
  // Without faces the loop below would pass without testing anything.
  ASSERT_FALSE(Clone.Evaluator().QuadrangularFaces.empty());
  // A face names the child it came from. If the copy still pointed at the children of the source,
  // those pointers would dangle as soon as the source is deleted.
  for (const PFace *F : Clone.Evaluator().QuadrangularFaces)
    EXPECT_TRUE(F->Model == Clone.Children(0) || F->Model == Clone.Children(1));
}

// A union whose check fails halfway must not leave a face in two lists: the sanitizers would
// report it deleted twice as the lists go.
TEST(CSG, UnionThatFailsItsCheckOwnsEveryFaceOnce) {
  PFaces Lhs, Rhs, Result;
  // Two boxes of six quadrangles each, a unit apart, so that no face needs cutting.
  MeshTest::AddBox(Lhs.Faces, Vector3D(0, 0, 0), Vector3D(1, 1, 1), 1, nullptr);
  MeshTest::AddBox(Rhs.Faces, Vector3D(2, 0, 0), Vector3D(3, 1, 1), 1, nullptr);
  // The last face of the second operand breaks the check, so the faces before it have been handled
  // when the failure comes.
  Rhs.Faces.back()->MarkedForRemoval = true;
  PProgressReporter Reporter;
  PCSGOperations Operations;
  EXPECT_TRUE(AnimationTest::FailsCheck(
      [&] { Operations.Apply(PCSGOperations::boUnion, Lhs, Rhs, Result, Reporter); },
      "(*It)->MarkedForRemoval == false", "RVLCSGOperations"));
  EXPECT_TRUE(Result.Faces.empty());
  // All 6 + 6 faces are still in the two inputs and none in the result, so each has exactly one
  // list to delete it.
  EXPECT_EQ(Lhs.Faces.size() + Rhs.Faces.size(), 12u);
}

// ---------------------------------------------------------------------------------------------
// Light groups

TEST(LightGroup, NewGroupExportsItsThreeLines) {
  std::unique_ptr<PLightGroup> Group(CSGMake<PLightGroup>(idLightGroup, "Group"));
  PPovStream S;
  // The text is compared as a whole, so the optional comments at the braces are switched off.
  S.SetCommentClosingBrace(false);
  S.SetCommentOpeningBrace(false);
  Group->DoExportPov(S);
  EXPECT_EQ(S.Text(), "light_group {\n  global_lights on\n}\n");
}

TEST(LightGroup, UnionMeshFollowsTheTransformAndMirrors) {
  std::unique_ptr<PLightGroup> Group(CSGMake<PLightGroup>(idLightGroup, "Group"));
  Group->AddChild(CSGMake<PLight>(idLight, "Lamp"));
  PProgressReporter Reporter;
  Group->Evaluate(Reporter, 0);
  EXPECT_FALSE(Group->Evaluated()); // lights alone take no part
  auto *A = CSGMake<PBox>(idBox, "A");
  Group->AddChild(A);
  auto *B = CSGMake<PBox>(idBox, "B");
  // The unit boxes stand clear of each other, so the union cuts nothing and yields 6 + 6 = 12
  // quadrangles. The cast in the loop relies on that.
  PlaceCsgOperand(*B, 3.0, 0.0, 0.0);
  Group->AddChild(B);
  // Mirrors the group, which reverses the winding of the faces; if they were not turned back, the
  // sum below would be -2 instead of 2.
  Group->Transform().Scaling().X()->SetValue(-1.0, -1);
  PFaces Faces;
  // No call to Evaluate since the boxes came in: LoadFaces evaluates by itself when there is no
  // mesh, and then applies the transform.
  Group->LoadFaces(Faces, Reporter, 0);
  EXPECT_TRUE(Group->Evaluated());
  ASSERT_EQ(Faces.Faces.size(), 12u);
  double Sum = 0;
  double MinX = 1e9;
  for (PFace *F : Faces.Faces) {
    auto *Q = static_cast<PQuadrangularFace *>(F);
    Sum += Q->Vertices[0] *
               ((Q->Vertices[1] - Q->Vertices[0]) ^ (Q->Vertices[2] - Q->Vertices[0])) / 6 +
           Q->Vertices[0] *
               ((Q->Vertices[2] - Q->Vertices[0]) ^ (Q->Vertices[3] - Q->Vertices[0])) / 6;
    // The second box goes from around x = 3 to around x = -3, so its far side lies below -3 only
    // if the transform reached the faces.
    MinX = std::min(MinX, F->MinX());
  }
  EXPECT_NEAR(Sum, 2.0, 1e-9); // still outward after the mirror
  EXPECT_LT(MinX, -3.0);
  Group->AddChild(CSGMake<PLight>(idLight, "Lamp2"));
  EXPECT_TRUE(Group->Evaluated());
}

TEST(LightGroup, CancelledEvaluationLeavesNothing) {
  std::unique_ptr<PLightGroup> Group(CSGMake<PLightGroup>(idLightGroup, "Group"));
  Group->AddChild(CSGMake<PBox>(idBox, "A"));
  Group->AddChild(CSGMake<PSphere>(idSphere, "B"));
  PProgressReporter Reporter;
  Reporter.SetDone(9);
  // Cancels once one of the two children is done. The 9 was set before the callback was attached
  // and has to be back afterwards.
  Reporter.OnProgress = [](PProgressReporter &R) {
    if (R.Done() == 1)
      R.SetCancel(true);
  };
  Group->Evaluate(Reporter, 0);
  EXPECT_FALSE(Group->Evaluated());
  EXPECT_TRUE(Group->Evaluator().QuadrangularFaces.empty());
  EXPECT_EQ(Reporter.Done(), 9);
}

TEST(LightGroup, ReportsMissingLightsOrObjects) {
  std::unique_ptr<PLightGroup> Group(CSGMake<PLightGroup>(idLightGroup, "Group"));
  // Each call starts a new report and joins its messages, so a surplus message fails the
  // comparison as surely as a missing one. An empty group reports the missing lights only.
  const auto Messages = [&Group] {
    PScriptSanityCheckReport Report;
    Group->Interface().LoadScriptReport(Report, true);
    std::string All;
    for (const auto &Entry : Report)
      All += Entry.Message + ";";
    return All;
  };
  EXPECT_EQ(Messages(), "no light sources in light group;");
  Group->AddChild(CSGMake<PLight>(idLight, "Lamp"));
  EXPECT_EQ(Messages(), "no objects in light group;");
  Group->AddChild(CSGMake<PSphere>(idSphere, "Ball"));
  EXPECT_EQ(Messages(), "");
  // The cast relies on the lamp having been added first. With two members the index 7 is clamped
  // to 2, the place after the last.
  InsertResult At =
      Group->Interface().CanInsertLight(7, *static_cast<PLight *>(Group->Children(0)));
  EXPECT_EQ(At.Index, 2);
}

TEST(LightGroup, ExportsItsMembersInsideTheGroup) {
  std::unique_ptr<PLightGroup> Group(CSGMake<PLightGroup>(idLightGroup, "Group"));
  Group->AddChild(CSGMake<PLight>(idLight, "Lamp"));
  Group->AddChild(CSGMake<PSphere>(idSphere, "Ball"));
  Group->SetGlobalLights(false);
  PPovStream S;
  S.SetCommentClosingBrace(false);
  S.SetCommentOpeningBrace(false);
  Group->DoExportPov(S);
  const std::string Text = S.Text();
  SCOPED_TRACE(Text);
  // rfind with position 0 tries the very start only, so this asks whether the text begins with the
  // group.
  EXPECT_EQ(Text.rfind("light_group {\n", 0), 0u);
  EXPECT_LT(Text.find("light_source"), Text.find("sphere"));
  EXPECT_NE(Text.find("  global_lights off\n}\n"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// Polygonizer

// A sphere-like field: 1 at the centre, 0 at radius 1.
class SphereField : public TestDoubles::TestBlob {
public:
  using TestDoubles::TestBlob::TestBlob;
  // At the threshold of 0.5 used below the surface is a sphere of radius sqrt(0.5), about 0.707,
  // well inside the box from -1 to 1.
  float Eval(float x, float y, float z) override {
    ++Calls;
    return 1.0f - (x * x + y * y + z * z);
  }
  void GetUntransformedBoundingBox(PBoundingBox &Box, int) const override {
    Box.SetBounds(Vector3D(-1, -1, -1), Vector3D(1, 1, 1));
  }
  long Calls = 0;
};

TEST(Polygonizer, TablesFollowTheCornerAndEdgeNumbering) {
  // The corners of each edge: 0 to 3 run round one face, 4 to 7 round the opposite one, and 8 to
  // 11 join the two. Bit i of Case tells on which side of the threshold corner i lies.
  const int Ends[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                           {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  int Triangles = 0;
  for (int Case = 0; Case < 256; ++Case) {
    int Mask = 0, Used = 0, t = 0;
    // An edge is crossed when its two ends lie on different sides. In case 1 only corner 0 is set,
    // so edges 0, 3 and 8 are crossed and the mask is 1 + 8 + 256 = 265.
    for (int e = 0; e < 12; ++e)
      if (((Case >> Ends[e][0]) & 1) != ((Case >> Ends[e][1]) & 1))
        Mask |= 1 << e;
    // A row lists edge numbers, three to a triangle, and ends at -1. The loop leaves the number of
    // entries in t, which gives t / 3 triangles.
    for (; PPolygonizer::TriangleTable[Case][t] != -1; ++t)
      Used |= 1 << PPolygonizer::TriangleTable[Case][t];
    EXPECT_EQ(PPolygonizer::EdgeTable[Case], Mask) << Case;
    // The triangles have to use every crossed edge and no other; a stray one would ask for a point
    // that was not computed.
    EXPECT_EQ(Used, Mask) << Case;
    Triangles += t / 3;
  }
  EXPECT_EQ(Triangles, 820);
}

TEST(Polygonizer, SphereFieldGivesAClosedOutwardMesh) {
  SphereField Field("Field");
  PPolygonizer P;
  PProgressReporter Reporter;
  int Rows = 0;
  Reporter.OnProgress = [&](PProgressReporter &R) {
    // 15625 is 25 x 25 x 25, the number of cells. Testing for it leaves out notifications made
    // while the reporter holds another count.
    if (R.Count() == 15625 && R.Done() > 0)
      ++Rows;
  };
  // The number of cells along an axis is 100 divided by the last argument, rounded down: 4 gives
  // 25.
  P.Polygonize(Reporter, &Field, 0, 0.5f, 4.0f);
  ASSERT_TRUE(P.Evaluated());
  EXPECT_EQ(P.CellsX(), 25u);
  EXPECT_EQ(Rows, 25 * 25 + 1); // one per row, one at the end
  // The grid starts 0.01 outside the box, whose lower bound is -1.
  EXPECT_FLOAT_EQ(P.OriginX(), -1.01f);
  // Euler's formula for a closed sphere: V - E + F = 2 with E = 3F / 2.
  EXPECT_EQ(2 * P.VerticesCount(), P.TrianglesCount() + 4);
  std::list<PTriangularFace *> Faces;
  P.LoadFaces(Faces);
  ASSERT_EQ(Faces.size(), P.TrianglesCount());
  double Volume = 0;
  for (PTriangularFace *F : Faces) {
    // Normal is the cross product of two sides at full length, not a unit vector, so this is the
    // same tetrahedron formula as in Volume. The sphere has a volume of about 1.481.
    Volume += F->Vertices[0] * F->Normal / 6.0;
    // A unit normal that points straight out gives 0.707 at this radius; the factor 0.9 allows a
    // tilt of about 25 degrees but no inward normal.
    EXPECT_GT(F->VertexNormals[0] * F->Vertices[0], 0.9 * std::sqrt(0.5)); // outward
    // LoadFaces leaves the faces to the caller, and a std::list of pointers does not delete them.
    delete F;
  }
  const double r = std::sqrt(0.5);
  EXPECT_NEAR(Volume, 4.0 / 3.0 * M_PI * r * r * r, 0.02);
  // Copied before the reset, so the checks below show that the copy has arrays of its own.
  PPolygonizer Copy(P);
  P.Reset();
  EXPECT_TRUE(Copy.Evaluated());
  EXPECT_EQ(2 * Copy.VerticesCount(), Copy.TrianglesCount() + 4);
  EXPECT_FALSE(P.Evaluated());
  EXPECT_EQ(P.VerticesCount(), 0u);
}

// A field given by a function, over the box from -1 to 1.
class FunctionField : public TestDoubles::TestBlob {
public:
  using PFunction = float (*)(float, float, float);
  explicit FunctionField(PFunction AFunction) : TestBlob("Field"), FFunction(AFunction) {}
  float Eval(float x, float y, float z) override {
    ++Calls;
    return FFunction(x, y, z);
  }
  void GetUntransformedBoundingBox(PBoundingBox &Box, int) const override {
    Box.SetBounds(Vector3D(-1, -1, -1), Vector3D(1, 1, 1));
  }
  long Calls = 0;

private:
  // A plain function pointer, so the lambdas of the table must not capture anything.
  PFunction FFunction;
};

// The meshes of a table of fields and grids keep their sizes; a closed surface comes out closed
// and consistently wound (every edge used once each way), and every point lies on a grid line
// between two grid points on either side of the threshold. The field is read once per grid point
// (and at most twice more per surface point), not once per corner of every cell.
TEST(Polygonizer, MeshesOfFieldsAndGrids) {
  struct PCase {
    const char *Name;
    FunctionField::PFunction Field;
    float Resolution;
    bool Closed;
    std::uint32_t Vertices, Triangles;
  };
  const auto Ball = [](float x, float y, float z) { return 1.0f - (x * x + y * y + z * z); };
  // A ring of radius 0.6. At the threshold 0.5 the term r * r + z * z is 1/16, so the tube has
  // radius 0.25 and reaches out to 0.85, inside the box; the surface is closed.
  const auto Torus = [](float x, float y, float z) {
    const float r = std::sqrt(x * x + y * y) - 0.6f;
    return 1.0f - 8.0f * (r * r + z * z);
  };
  // A plane that runs out through the sides of the box, so its mesh has a rim and cannot be
  // closed.
  const auto Slope = [](float x, float y, float z) { return 1.0f + x + 0.5f * y + 0.25f * z; };
  // The closed rows can be checked by Euler's formula. For a ball 2V = F + 4, as in 2 x 222 = 440
  // + 4; for a torus, with its hole, 2V = F, as in 2 x 368 = 736. A resolution above 100 leaves no
  // cell at all and still counts as evaluated.
  const PCase Cases[] = {
      {"ball, 10 cells", Ball, 10.0f, true, 222, 440},
      {"ball, 14 cells", Ball, 7.0f, true, 414, 824},
      {"ball, 33 cells", Ball, 3.0f, true, 2544, 5084},
      {"torus, 14 cells", Torus, 7.0f, true, 368, 736},
      {"torus, 50 cells", Torus, 2.0f, true, 5384, 10768},
      {"slope cut by the box, 25 cells", Slope, 4.0f, false, 1097, 2061},
      {"no cells", Ball, 250.0f, true, 0, 0},
  };
  // One polygonizer for all: each run replaces the last one's mesh.
  PPolygonizer P;
  for (const PCase &c : Cases) {
    SCOPED_TRACE(c.Name);
    FunctionField Field(c.Field);
    PProgressReporter Reporter;
    P.Polygonize(Reporter, &Field, 0, 0.5f, c.Resolution);
    ASSERT_TRUE(P.Evaluated());
    EXPECT_EQ(P.VerticesCount(), c.Vertices);
    EXPECT_EQ(P.TrianglesCount(), c.Triangles);
    // Each grid point is evaluated once, each surface point's ends at most once more.
    const long n = static_cast<long>(P.CellsX()) + 1;
    // For the ball with 10 cells this allows 11 x 11 x 11 + 2 x 222 = 1775 calls, while reading
    // eight corners for each of 1000 cells would take 8000.
    EXPECT_LE(Field.Calls, n * n * n + 2 * static_cast<long>(P.VerticesCount()));
    // Counts the edges with their direction, from the first vertex to the second. Two neighbours
    // wound alike walk their common edge in opposite directions.
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> Edges;
    for (std::uint32_t t = 0; t < P.TrianglesCount(); ++t)
      for (int e = 0; e < 3; ++e)
        ++Edges[{P.Triangles()[3 * t + e], P.Triangles()[3 * t + (e + 1) % 3]}];
    int Unpaired = 0;
    // Counts an edge that is walked twice the same way, a sign of flipped or doubled triangles,
    // and one whose reverse is absent, a sign of a hole or a rim.
    for (const auto &Edge : Edges)
      if (Edge.second != 1 || Edges.count({Edge.first.second, Edge.first.first}) == 0)
        ++Unpaired;
    if (c.Closed)
      EXPECT_EQ(Unpaired, 0);
    else
      EXPECT_GT(Unpaired, 0);
    const float Origin[3] = {P.OriginX(), P.OriginY(), P.OriginZ()};
    const float Cell[3] = {P.CellLengthX(), P.CellLengthY(), P.CellLengthZ()};
    int OffGrid = 0;
    for (std::uint32_t v = 0; v < P.VerticesCount(); ++v) {
      const float *V = P.Vertices() + 3 * v;
      int OnLines = 0, Free = -1;
      for (int a = 0; a < 3; ++a) {
        // The distance from the grid origin in cells; within a thousandth of a whole number the
        // coordinate counts as lying on the grid.
        const float Steps = (V[a] - Origin[a]) / Cell[a];
        if (std::fabs(Steps - std::round(Steps)) < 1e-3f)
          ++OnLines;
        else
          Free = a;
      }
      // A point on a grid line has at least two whole coordinates. With fewer, Free would name
      // only the last of several loose axes, so the point is counted and left here.
      if (OnLines < 2) {
        ++OffGrid;
        continue;
      }
      if (Free < 0)
        continue; // on a grid point: the field is at the threshold there
      // Both ends copy the point and differ from it along the free axis only. A point 3.4 cells
      // from the origin gets its ends at 3 and 4.
      float Lo[3] = {V[0], V[1], V[2]}, Hi[3] = {V[0], V[1], V[2]};
      Lo[Free] = Origin[Free] + std::floor((V[Free] - Origin[Free]) / Cell[Free]) * Cell[Free];
      Hi[Free] = Lo[Free] + Cell[Free];
      // Both ends on the same side means that the surface does not cross this piece of line. The
      // 0.5 must equal the threshold given to Polygonize.
      if ((c.Field(Lo[0], Lo[1], Lo[2]) >= 0.5f) == (c.Field(Hi[0], Hi[1], Hi[2]) >= 0.5f))
        ++OffGrid;
    }
    EXPECT_EQ(OffGrid, 0);
  }
}

TEST(Polygonizer, GridAndIdentifiers) {
  SphereField Field("Field");
  PPolygonizer P;
  PProgressReporter Reporter;
  for (const auto &Case : {std::pair<float, unsigned>{1.0f, 100u}, {10.0f, 10u}, {3.0f, 33u}}) {
    // With the cancel raised beforehand the grid is still laid out but not swept, so the cell
    // counts can be checked at little cost: 100, 10 and 33.
    Reporter.SetCancel(true);
    P.Polygonize(Reporter, &Field, 0, 0.5f, Case.first);
    EXPECT_EQ(P.CellsX(), Case.second);
    EXPECT_FALSE(P.Evaluated());
  }
  // Edge 1 of a cell is edge 3 of its neighbour one step on in the second index. Equal identifiers
  // are what lets the two cells share one vertex instead of making two.
  EXPECT_EQ(P.GetEdgeID(1, 2, 3, 1), P.GetEdgeID(1, 3, 3, 3));
  // Edges run from 0 to 11, so 12 gets the value for no edge.
  EXPECT_EQ(P.GetEdgeID(0, 0, 0, 12), 0xFFFFFFFFu);
}

TEST(Polygonizer, CancelDuringTheSweepLeavesItEmpty) {
  SphereField Field("Field");
  PPolygonizer P;
  PProgressReporter Reporter;
  Reporter.SetDescription("idle");
  Reporter.OnProgress = [](PProgressReporter &R) {
    // At or above 100, because the progress need not stop at exactly that number.
    if (R.Done() >= 100)
      R.SetCancel(true);
  };
  P.Polygonize(Reporter, &Field, 0, 0.5f, 4.0f);
  EXPECT_FALSE(P.Evaluated());
  EXPECT_EQ(P.TrianglesCount(), 0u);
  // A cancel during the sweep clears the grid too, unlike one raised before the start, which
  // leaves the cell counts readable.
  EXPECT_EQ(P.CellsX(), 0u);
  EXPECT_EQ(Reporter.Description(), "idle");
}

TEST(Polygonizer, EmptyFieldGivesAnEmptyMesh) {
  SphereField Field("Field");
  PPolygonizer P;
  PProgressReporter Reporter;
  // The field is 1 at most, so a threshold of 5 is crossed nowhere. That is a finished result with
  // no triangles, which Evaluated tells apart from a cancelled run.
  P.Polygonize(Reporter, &Field, 0, 5.0f, 10.0f);
  EXPECT_TRUE(P.Evaluated());
  EXPECT_EQ(P.TrianglesCount(), 0u);
  EXPECT_EQ(P.VerticesCount(), 0u);
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

using TestDoubles::HasPovray;

// Whether At lies inside the mesh, by the inside test of a small face centred there.
bool InsideCsgMesh(PFaces &Mesh, const Vector3D &At) {
  // The probe is never added to the mesh, so the unique_ptr deletes it on return. Mesh must have
  // been through Initialize and Normalize, as the caller below does.
  auto *Probe = new PTriangularFace;
  std::unique_ptr<PFace> Owned(Probe);
  Probe->Vertices[0] = At;
  Probe->Vertices[1] = At + Vector3D(1e-3, 0, 0);
  Probe->Vertices[2] = At + Vector3D(0, 1e-3, 0);
  Probe->Centre = At;
  // Set by hand and oblique to all three axes; the true normal of this triangle would run along Z,
  // parallel to sides of the boxes.
  Probe->Normal = Vector3D(0.3, 0.5, 0.8);
  return Mesh.IsFaceInsideMesh(Probe);
}

// The evaluated meshes answer inside and outside as POV-Ray's own inside() does for the script
// of the same objects, at sample points away from the curved surfaces.
TEST(Render, CSGInsideTestsAgreeWithTheRenderer) {
  if (!HasPovray())
    GTEST_SKIP() << "povray is not installed (Debian package povray): renders skipped";
  std::vector<std::unique_ptr<PCSG>> Objects;
  for (auto Operation : {PCSG::boMerge, PCSG::boIntersection, PCSG::boDifference}) {
    auto Csg = TwoBoxes(Operation);
    auto *Ball = CSGMake<PSphere>(idSphere, "Ball");
    // The ball is the third operand, so each object folds twice and mixes flat faces with curved
    // ones.
    Ball->Radius().SetValue(0.4, -1);
    PlaceCsgOperand(*Ball, 0.5, 0.25, 0.5);
    Csg->AddChild(Ball);
    Objects.push_back(std::move(Csg));
  }
  std::vector<Vector3D> Points;
  // 14 x 9 x 9 = 1134 candidates, less those within 0.05 of the surface of the ball: the mesh is
  // flat between its vertices there and may rightly differ from the exact sphere.
  for (double x = -0.66; x < 1.3; x += 0.15)
    for (double y = -0.43; y < 0.9; y += 0.15)
      for (double z = -0.43; z < 0.9; z += 0.15) {
        const Vector3D p(x, y, z);
        const double d = std::sqrt((p - Vector3D(0.5, 0.25, 0.5)).SqrLength());
        if (std::fabs(d - 0.4) > 0.05)
          Points.push_back(p);
      }
  // The process number keeps test runs at the same time out of each other's folder.
  const std::filesystem::path Folder =
      std::filesystem::temp_directory_path() / ("tavrel_csg_inside_" + std::to_string(::getpid()));
  std::filesystem::create_directories(Folder);
  const std::string Base = (Folder / "inside").string();
  std::vector<bool> Expected;
  {
    // The stream lives in a block of its own, so the script is closed and complete on disk before
    // the renderer starts.
    std::ofstream Pov(Base + ".pov");
    Pov << "camera { location <0, 0, -5> look_at <0, 0, 0> }\n";
    for (std::size_t n = 0; n < Objects.size(); ++n) {
      PPovStream S;
      S.SetCommentOpeningBrace(false);
      S.SetCommentClosingBrace(false);
      Objects[n]->DoExportPov(S);
      Pov << "#declare Object" << n << " =\n" << S.Text();
      PFaces Mesh;
      PProgressReporter Reporter;
      Objects[n]->LoadFaces(Mesh, Reporter, 0);
      Mesh.Initialize(Reporter);
      Mesh.Normalize();
      // The expected answer and the script line for a point are made in the same pass. The results
      // are later matched by position alone, so the two must stay in step.
      for (const Vector3D &p : Points) {
        Expected.push_back(InsideCsgMesh(Mesh, p));
        Pov << "#debug concat(\"inside \", str(inside(Object" << n << ", <" << p[0] << ", " << p[1]
            << ", " << p[2] << ">), 0, 0), \"\\n\")\n";
      }
    }
  }
  // Changing into the folder first makes the debug output land there. The image is only 2 by 2
  // pixels, as the printed answers are what counts.
  const std::string Command = "cd " + Folder.string() + " && timeout 120 povray +I" + Base +
                              ".pov +O" + Base + ".png +FN +W2 +H2 -D -V +GDinside.txt > " + Base +
                              ".log 2>&1";
  ASSERT_EQ(Testing::RunPovRay(Command, Base + ".log"), 0) << "see " << Base << ".log";
  std::ifstream Debug(Base + ".txt");
  std::vector<bool> Rendered;
  std::string Word;
  // Takes the word after each "inside" and passes over anything else in the output.
  while (Debug >> Word)
    if (Word == "inside" && Debug >> Word)
      Rendered.push_back(Word == "1");
  // A single lost line would shift all later answers, so the lengths must agree before the
  // comparison.
  ASSERT_EQ(Rendered.size(), Expected.size());
  int Inside = 0;
  for (std::size_t i = 0; i < Expected.size(); ++i) {
    // Results run object by object: with 1000 points, index 2005 would be point 5 of object 2.
    EXPECT_EQ(Expected[i], Rendered[i])
        << "object " << i / Points.size() << " at " << Points[i % Points.size()][0] << ", "
        << Points[i % Points.size()][1] << ", " << Points[i % Points.size()][2];
    Inside += Rendered[i];
  }
  // Keeps the test from passing when both sides say outside everywhere.
  EXPECT_GT(Inside, 50);
  // After a failure the script and the log stay in the folder for a closer look.
  if (!HasFailure())
    std::filesystem::remove_all(Folder);
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
