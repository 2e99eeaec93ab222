// References and reference arrays: targets, script, faces, boxes, chunks and scene files, the
// placement of array copies, and the renderer's view of an array.

#include "Tavrel_Kernel/testsupport/RVLPovRayRender.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLOffscreenContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

using SceneFileTest::AddTopLevel;
using SceneFileTest::CreateModel;

// Factories are installed on each call, so a test can build its models in any order without a
// setup step. The result is a raw pointer: a caller either wraps it in a unique_ptr or hands it to
// a scene or a parent object.
template <class T> T *ReferenceMake(std::uint32_t Id, const std::string &Name) {
  SceneFileTest::InstallFactories();
  return CreateModel<T>(Id, Name);
}

void PlaceReferenceShape(PShape &Shape, double X, double Y, double Z) {
  Shape.Transform().Translation().X()->SetValue(X, -1);
  Shape.Transform().Translation().Y()->SetValue(Y, -1);
  Shape.Transform().Translation().Z()->SetValue(Z, -1);
}

// Each call exports into a fresh stream, so two calls on the same shape can be compared as whole
// texts with nothing carried over from the first.
std::string ReferenceScript(const PShape &Shape) {
  PPovStream S;
  Shape.DoExportPov(S);
  return S.Text();
}

// The box of every corner of the faces.
PBoundingBox FacesBox(const PFaces &Faces) {
  // The box starts out empty and grows by corners only. That is enough for flat faces, but a face
  // of a type other than the two tested here would add nothing, and an empty set leaves the box
  // uninitialised.
  PBoundingBox Box;
  for (const PFace *Face : Faces.Faces) {
    if (auto *T = dynamic_cast<const PTriangularFace *>(Face))
      for (const Vector3D &V : T->Vertices)
        Box += V;
    if (auto *Q = dynamic_cast<const PQuadrangularFace *>(Face))
      for (const Vector3D &V : Q->Vertices)
        Box += V;
  }
  return Box;
}

// Compares both corners axis by axis with an absolute tolerance. EXPECT is used rather than ASSERT
// so that one failure still shows the other values.
void ExpectSameBox(const PBoundingBox &A, const PBoundingBox &B, double Tolerance) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(A.Min()[i], B.Min()[i], Tolerance) << "min " << i;
    EXPECT_NEAR(A.Max()[i], B.Max()[i], Tolerance) << "max " << i;
  }
}

TEST(Reference, WritesAnObjectStatementNamingItsTarget) {
  // Locals are destroyed in reverse order, so declaring the target first makes the reference go
  // away while its target still exists. The other tests that hold targets in a unique_ptr follow
  // the same order.
  std::unique_ptr<PSphere> Target(ReferenceMake<PSphere>(idSphere, "T"));
  std::unique_ptr<PReference> Reference(ReferenceMake<PReference>(idReference, "R"));
  EXPECT_EQ(Reference->Identifier(), 0x30460000u);
  EXPECT_EQ(ReferenceScript(*Reference), "");
  Reference->SetTarget(Target.get());
  // The target appears by name and is not written out, so a complete script needs a declaration of
  // T ahead of this statement.
  EXPECT_EQ(ReferenceScript(*Reference), "object {  // R\n  T\n}  // end R\n");
  PlaceReferenceShape(*Reference, 1.0, 0.0, 0.0);
  // The first 20 characters end with one space after the T line. That space is the indentation of
  // a transform line, where the unmoved reference had its closing brace at once.
  EXPECT_EQ(ReferenceScript(*Reference).substr(0, 20), "object {  // R\n  T\n ");

  // A target drawn twice is registered once; null lets it go.
  Reference->SetTarget(Target.get());
  // A std::set folds duplicates, so the size alone does not rule out a double registration. The
  // empty record after a single SetTarget(nullptr) at the end completes the proof.
  std::set<PItem *> Observers;
  Target->LoadObserversRecord(Observers);
  EXPECT_EQ(Observers.size(), 1u);
  // A clone points at the same target and does not copy it. It is destroyed before the final check
  // so that only Reference is left to let go of the target.
  std::unique_ptr<PModel> Copy(Reference->Clone());
  EXPECT_EQ(static_cast<PReference &>(*Copy).Target(), Target.get());
  Copy.reset();
  Reference->SetTarget(nullptr);
  EXPECT_TRUE(Target->IsObserversRecordEmpty());
}

TEST(Reference, WithoutTargetDoesNothingAndReportsIt) {
  SceneFileTest::InstallFactories();
  PSession Session;
  auto *Reference = AddTopLevel(*Session.Scene(), ReferenceMake<PReference>(idReference, "R"));
  PBoundingBox Box;
  // The box is filled beforehand to show that a reference without a target leaves the caller's box
  // as it was, neither resetting nor growing it.
  Box.SetBounds(Vector3D(1, 2, 3), Vector3D(4, 5, 6));
  Reference->GetUntransformedBoundingBox(Box, 0);
  EXPECT_EQ(Box.Max()[2], 6.0);
  PFaces Faces;
  PProgressReporter Reporter;
  Reference->LoadFaces(Faces, Reporter, 0);
  EXPECT_TRUE(Faces.Faces.empty());
  PScriptSanityCheckReport Report;
  Reference->Interface().LoadScriptReport(Report, false);
  // ASSERT stops the test here on an empty report, because the next lines index the first entry.
  ASSERT_GE(Report.Count(), 1);
  EXPECT_EQ(Report.Entries()[0].Message, "no reference target set");
  EXPECT_TRUE(Report.Entries()[0].IsError);
  // Untextured, it is reported like any single shape.
  EXPECT_EQ(Report.Count(), 2);
  unsigned int Lights = 0, Objects = 0;
  Reference->Interface().CountSceneElements(Lights, Objects, 0);
  EXPECT_EQ(Objects, 0u);
  EXPECT_FALSE(Reference->Interface().IsActorOf(Reference));
  EXPECT_TRUE(AnimationTest::FailsCheck([&] { Reference->Interface().IsActorOf(nullptr); },
                                        "rhs != NULL", "RVLCustomReference"));
}

TEST(Reference, RefusesACycleAndForgetsADeletedTarget) {
  SceneFileTest::InstallFactories();
  PSession Session;
  PScene &Scene = *Session.Scene();
  auto *Csg = AddTopLevel(Scene, ReferenceMake<PCSG>(idCSG, "Group"));
  auto *Ball = AddTopLevel(Scene, ReferenceMake<PSphere>(idSphere, "Ball"));
  // This reference goes into the CSG object and not to the top level: being a child of Group is
  // what makes Group a forbidden target further down.
  auto *Reference = ReferenceMake<PReference>(idReference, "Again");
  EXPECT_EQ(Reference->Interface().CanInsertTo(0, Csg->Interface()).Result, irOk);
  Reference->Interface().InsertTo(0, Csg->Interface());
  Reference->SetScene(&Scene);
  EXPECT_EQ(Scene.CustomReferences().Count(), 1);
  EXPECT_EQ(Scene.Model("Again"), Reference);
  Reference->SetTarget(Ball);
  // Again is inside Group, so pointing it at Group would make the group contain itself. SetTarget
  // refuses with an exception, and the target checked next is still Ball, so a refused call leaves
  // the earlier setting in force.
  EXPECT_EQ(AnimationTest::ExceptionMessage([&] { Reference->SetTarget(Csg); }),
            "bad model subject - Dependency violation");
  EXPECT_EQ(Reference->Target(), Ball);
  // The CSG object evaluates what the reference stands for.
  EXPECT_TRUE(Csg->IsEvaluationParticipant(Reference));
  unsigned int Lights = 0, Objects = 0;
  Reference->Interface().CountSceneElements(Lights, Objects, 0);
  // The reference counts what its target would add to the scene, here one sphere, where a
  // reference without a target counts nothing.
  EXPECT_EQ(Objects, 1u);

  // The ball is taken out of the scene before it is deleted, so the scene does not keep a pointer
  // to it. The reference is deliberately not told: it has to notice the deletion itself, drop its
  // target and withdraw it from the evaluation of the CSG object.
  Scene.RemoveChild(Ball);
  delete Ball;
  EXPECT_EQ(Reference->Target(), nullptr);
  EXPECT_FALSE(Csg->IsEvaluationParticipant(Reference));
}

TEST(Reference, TexturedReferenceNamesTheUntexturedDeclaration) {
  SceneFileTest::InstallFactories();
  PSession Session;
  PScene &Scene = *Session.Scene();
  auto *Texture = TestSupport::CreateOptical<PNonPatternedTexture>(idNonPatternedTexture, "Skin");
  Scene.Attributes.Textures.Add(Texture);
  auto *Ball = AddTopLevel(Scene, ReferenceMake<PSphere>(idSphere, "Ball"));
  Ball->SetTexture(Texture);
  auto *Plain = AddTopLevel(Scene, ReferenceMake<PReference>(idReference, "Plain"));
  Plain->SetTarget(Ball);
  std::set<const PModel *> Targets;
  // Plain has no texture of its own and shows Ball with Ball's texture, so it can use the ordinary
  // declaration and asks for no other. It still counts as texturized, through its target.
  Plain->PushTargetForUntexturizedDeclaration(Targets);
  EXPECT_TRUE(Targets.empty());
  EXPECT_TRUE(Plain->IsTexturized());

  auto *Dressed = AddTopLevel(Scene, ReferenceMake<PReference>(idReference, "Dressed"));
  Dressed->SetTarget(Ball);
  Dressed->SetTexture(Texture);
  // Dressed brings its own texture, so it needs a declaration of Ball without one. It requests
  // this by adding Ball to the set.
  Dressed->PushTargetForUntexturizedDeclaration(Targets);
  EXPECT_EQ(Targets.count(Ball), 1u);

  PPovStream S;
  Scene.ExportPov(S);
  const std::string Text = S.Text();
  EXPECT_NE(Text.find("//non-texturized Ball"), std::string::npos) << Text;
  const std::string Opening = "object {  // Dressed\n  ";
  const std::size_t At = Text.find(Opening);
  ASSERT_NE(At, std::string::npos) << Text;
  // Cuts out the name Dressed refers to, from the end of the opening up to the line break. The
  // test requires only that it starts with Ball, is longer than Ball and is declared somewhere in
  // the script, so the exact suffix is left open.
  const std::size_t From = At + Opening.size();
  const std::string Named = Text.substr(From, Text.find('\n', From) - From);
  EXPECT_NE(Named, "Ball");
  EXPECT_EQ(Named.compare(0, 4, "Ball"), 0) << Named;
  EXPECT_NE(Text.find("#declare " + Named + " ="), std::string::npos) << Text;
  EXPECT_NE(Text.find("object {  // Plain\n  Ball\n"), std::string::npos) << Text;
}

TEST(Reference, FacesFollowTheReferenceTransformAndFlags) {
  std::unique_ptr<PBox> Target(ReferenceMake<PBox>(idBox, "Block"));
  // Moving the target off the origin shows whether its own transform is carried into the faces and
  // the box of the reference.
  PlaceReferenceShape(*Target, 0.0, 0.5, 0.0);
  PFaces Own;
  PProgressReporter Reporter;
  Target->LoadFaces(Own, Reporter, 0);
  ASSERT_FALSE(Own.Faces.empty());
  // The first face serves as the sample for all comparisons below, so the reference has to return
  // the faces in the order of the target.
  const auto *First = dynamic_cast<const PQuadrangularFace *>(Own.Faces.front());
  ASSERT_NE(First, nullptr);

  for (bool Inverse : {false, true}) {
    SCOPED_TRACE(Inverse);
    std::unique_ptr<PReference> Mirror(ReferenceMake<PReference>(idReference, "Mirror"));
    Mirror->SetTarget(Target.get());
    // A negative factor on one axis turns the shape into its mirror image, which reverses the
    // apparent direction of a face's corners. The factor 2 makes a wrong treatment of the normals
    // visible too, which -1 would hide.
    Mirror->Transform().Scaling().X()->SetValue(-2.0, -1);
    Mirror->SetInverse(Inverse);
    PFaces Faces;
    Mirror->LoadFaces(Faces, Reporter, 0);
    ASSERT_EQ(Faces.Faces.size(), Own.Faces.size());
    EXPECT_EQ(Faces.Complemented, Inverse);
    const auto *Placed = dynamic_cast<const PQuadrangularFace *>(Faces.Faces.front());
    ASSERT_NE(Placed, nullptr);
    // A placed face names the reference as its model, not the box that the geometry came from.
    EXPECT_EQ(Placed->Model, Mirror.get());
    // Inverse swaps the corner order once more, which cancels the swap for mirroring. Placed
    // corner 0 is therefore compared with original corner 3 when only mirrored, and with original
    // corner 0 when inverse is set.
    for (int i = 0; i < 4; ++i) {
      // Mirrored alone, the corners run the other way round; with inverse as well they keep
      // their order and the normals point inward.
      const int j = Inverse ? i : 3 - i;
      const Vector3D Expected(-2.0 * First->Vertices[j][0], First->Vertices[j][1],
                              First->Vertices[j][2]);
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(Placed->Vertices[i][c], Expected[c], 1e-12);
      // The normals are the inverse-transpose image, negated as well with inverse.
      const Vector3D N = First->VertexNormals[j];
      const double Sign = Inverse ? -1.0 : 1.0;
      // The inverse transpose of a scaling by (-2, 1, 1) is (-0.5, 1, 1), and the result is not
      // normalised. A normal (1, 0, 0) becomes (-0.5, 0, 0), or (0.5, 0, 0) with inverse; (0, 1,
      // 0) stays as it is or becomes (0, -1, 0).
      EXPECT_NEAR(Placed->VertexNormals[i][0], Sign * -0.5 * N[0], 1e-12);
      EXPECT_NEAR(Placed->VertexNormals[i][1], Sign * N[1], 1e-12);
    }
    PBoundingBox Box;
    Mirror->GetUntransformedBoundingBox(Box, 0);
    // The box is one unit high and its own translation lifts it by 0.5, so y runs from 0 to 1.
    // "Untransformed" thus leaves the target's transform in.
    EXPECT_NEAR(Box.Min()[1], 0.0, 1e-12);
    EXPECT_NEAR(Box.Max()[1], 1.0, 1e-12);
    // LoadFaces accepts only an empty set. Filling this one from the target first gives the
    // reference a set it must refuse.
    PFaces NotEmpty;
    Target->LoadFaces(NotEmpty, Reporter, 0);
    EXPECT_TRUE(AnimationTest::FailsCheck([&] { Mirror->LoadFaces(NotEmpty, Reporter, 0); },
                                          "Faces.Faces.empty()", "RVLCustomReference"));
  }
}

TEST(Reference, SceneFileRestoresTargetsByName) {
  SceneFileTest::InstallFactories();
  PSession Session;
  PScene &Scene = *Session.Scene();
  auto *Block = AddTopLevel(Scene, ReferenceMake<PBox>(idBox, "Block"));
  auto *Reference = AddTopLevel(Scene, ReferenceMake<PReference>(idReference, "Again"));
  Reference->SetTarget(Block);
  Reference->SetOverrideChildrenColor(true);
  auto *Array = AddTopLevel(Scene, ReferenceMake<PReferenceArray>(idReferenceArray, "Row"));
  Array->SetTarget(Block);
  // The values set here differ from those of a new array, which has 5 copies for instance, so a
  // value lost on the way through the file cannot pass as a default.
  Array->SetCopies(7);
  Array->Phase().SetValue(0.5, -1);
  Array->ElementsOrbit().Orbit().Z()->SetValue(30, -1);
  Array->SetScaleYGlobalFactor(true);
  Array->SetRotateZIgnoreWave(false);
  // A reference that has no target must survive the round trip as well, and come back with a null
  // target instead of making the file unreadable.
  auto *Orphan = AddTopLevel(Scene, ReferenceMake<PReference>(idReference, "Orphan"));
  (void)Orphan;

  const std::string Bytes = SceneFileTest::FileBytes(Session);
  SceneFileTest::KeepAsSeed("references", Bytes);
  PSceneFileRefusal Refusal;
  auto Loaded = SceneFileTest::Read(Bytes, Refusal);
  ASSERT_NE(Loaded, nullptr);
  PScene &Back = *Loaded->Scene();
  // Again, Row and Orphan: arrays are registered among the custom references just as plain
  // references are.
  EXPECT_EQ(Back.CustomReferences().Count(), 3);
  auto *BackReference = dynamic_cast<PReference *>(Back.Model("Again"));
  ASSERT_NE(BackReference, nullptr);
  // The pointer must lead to the Block of the loaded scene. Both scenes are alive here, so a
  // target still tied to the first scene would differ.
  EXPECT_EQ(BackReference->Target(), Back.Model("Block"));
  EXPECT_TRUE(BackReference->OverrideChildrenColor());
  auto *BackArray = dynamic_cast<PReferenceArray *>(Back.Model("Row"));
  ASSERT_NE(BackArray, nullptr);
  EXPECT_EQ(BackArray->Target(), Back.Model("Block"));
  EXPECT_EQ(BackArray->Copies(), 7);
  EXPECT_TRUE(BackArray->ScaleYGlobalFactor());
  EXPECT_FALSE(BackArray->RotateZIgnoreWave());
  // Comparing the saved bytes covers the fields that are not read back one by one, such as the
  // phase and the orbit.
  EXPECT_EQ(SceneFileTest::Chunk(*BackArray), SceneFileTest::Chunk(*Array));
  auto *BackOrphan = dynamic_cast<PReference *>(Back.Model("Orphan"));
  ASSERT_NE(BackOrphan, nullptr);
  EXPECT_EQ(BackOrphan->Target(), nullptr);
  PPovStream Before, After;
  Scene.ExportPov(Before);
  Back.ExportPov(After);
  EXPECT_EQ(Before.Text(), After.Text());
}

// ---------------------------------------------------------------------------------------------
// Reference arrays

TEST(ReferenceArray, NewArrayWritesTheLoopOfItsCopies) {
  std::unique_ptr<PBox> Column(ReferenceMake<PBox>(idBox, "Column"));
  std::unique_ptr<PReferenceArray> Array(
      ReferenceMake<PReferenceArray>(idReferenceArray, "Colonnade"));
  EXPECT_EQ(Array->Identifier(), 0x30470000u);
  EXPECT_EQ(ReferenceScript(*Array), "");
  Array->SetTarget(Column.get());
  // Three different angles keep the axes apart in the expected text. The script undoes them one at
  // a time in the order z, y, x, then scales, then applies x, y, z again, so the scaling acts
  // along the tilted axes. For copy 2 that is -60, -40 and -20 degrees before the scaling and <20,
  // 40, 60> after it.
  Array->ElementsTransform().RotateAxis().X()->SetValue(10, -1);
  Array->ElementsTransform().RotateAxis().Y()->SetValue(20, -1);
  Array->ElementsTransform().RotateAxis().Z()->SetValue(30, -1);
  EXPECT_EQ(ReferenceScript(*Array),
            "union {  // Colonnade\n"
            "  #declare Count = 0;\n"
            "  #while( Count < 5 )\n"
            "    #declare Factor = cos(0.000000+Count*0.000000);\n"
            "    object{ Column\n"
            "      rotate <0.0,0.0,-30.000000*Count>\n"
            "      rotate<0.0,-20.000000*Count,0.0>\n"
            "      rotate <-10.000000*Count,0.0,0.0>\n"
            "      scale <pow(1.000000,Count),pow(1.000000,Count),pow(1.000000,Count)>\n"
            "      rotate <10.000000*Count,20.000000*Count,30.000000*Count>\n"
            "      rotate <0.000000*Count,0.000000*Count,0.000000*Count>\n"
            "      translate <1.000000*Count,0.000000*Count,0.000000*Count>\n"
            "      rotate <0.000000*Count,0.000000*Count,0.000000*Count>\n"
            "    }\n"
            "    #declare Count = Count + 1;\n"
            "  #end\n"
            "}  // end Colonnade\n");
}

TEST(ReferenceArray, FlagsWaveAndCountShapeTheScript) {
  std::unique_ptr<PBox> Column(ReferenceMake<PBox>(idBox, "Column"));
  std::unique_ptr<PReferenceArray> Array(ReferenceMake<PReferenceArray>(idReferenceArray, "Row"));
  Array->SetTarget(Column.get());
  Array->Phase().SetValue(0.25, -1);
  // A frequency this small counts as no wave. The phase is then dropped as well, so Factor is
  // cos(0) = 1 for each copy, although the phase is set to 0.25.
  Array->Frequency().SetValue(0.0001, -1);
  EXPECT_NE(ReferenceScript(*Array).find("cos(0.000000+Count*0.000000)"), std::string::npos);
  Array->Frequency().SetValue(1.0, -1);
  Array->SetCopies(4);
  // Phase and frequency are given in turns. The phase yields 0.25 * 2 pi, and one wave spread over
  // 4 copies yields 2 pi / 4 per copy. Both are pi / 2, which reads 1.5707964 when rounded to
  // single precision.
  EXPECT_NE(ReferenceScript(*Array).find("cos(1.5707964+Count*1.5707964)"), std::string::npos);
  // A global flag takes Count out of the term: the offset becomes the same 1.0 for each copy, and
  // the scale a plain factor in place of a power. Clearing the ignore-wave flag multiplies the
  // term by Factor.
  Array->SetTranslateXGlobalOffset(true);
  Array->SetScaleYGlobalFactor(true);
  Array->SetRotateZIgnoreWave(false);
  const std::string Text = ReferenceScript(*Array);
  EXPECT_NE(Text.find("translate <1.000000,0.000000*Count,0.000000*Count>"), std::string::npos);
  EXPECT_NE(Text.find("scale <pow(1.000000,Count),1.000000,pow(1.000000,Count)>"),
            std::string::npos);
  EXPECT_NE(Text.find("rotate <0.000000*Count,0.000000*Count,0.000000*Count*Factor>"),
            std::string::npos)
      << Text;
  // SetCopies keeps the count within 1 to 1000: zero and negative values become 1, larger ones
  // 1000. Getter and script must agree on the result.
  const struct { int In, Out; } Counts[] = {{0, 1}, {-3, 1}, {5000, 1000}, {12, 12}};
  for (const auto &Case : Counts) {
    SCOPED_TRACE(Case.In);
    Array->SetCopies(Case.In);
    EXPECT_EQ(Array->Copies(), Case.Out);
    EXPECT_NE(ReferenceScript(*Array).find("Count < " + std::to_string(Case.Out) + " )"),
              std::string::npos);
  }
  // A scene that already uses the loop's names makes new ones.
  SceneFileTest::InstallFactories();
  PSession Session;
  PScene &Scene = *Session.Scene();
  // The sphere has two roles: its name clashes with the loop counter, and it is the target of the
  // array. Only the clashing name is replaced; Factor is not taken in this scene and stays.
  AddTopLevel(Scene, ReferenceMake<PSphere>(idSphere, "Count"));
  auto *InScene = AddTopLevel(Scene, ReferenceMake<PReferenceArray>(idReferenceArray, "InScene"));
  InScene->SetTarget(static_cast<PCustomShape *>(Scene.Model("Count")));
  const std::string Renamed = ReferenceScript(*InScene);
  EXPECT_EQ(Renamed.find("#declare Count = 0;"), std::string::npos) << Renamed;
  EXPECT_NE(Renamed.find("#declare Factor = "), std::string::npos);

  std::vector<PParameter *> Parameters;
  Array->Interface().GetParameters(Parameters);
  ASSERT_GE(Parameters.size(), 17u);
  // The position in the list matters here, not just the presence: phase and frequency lead, and
  // the orbit follows the translation. The size check above guards the index 16.
  EXPECT_EQ(Parameters[0], &Array->Phase());
  EXPECT_EQ(Parameters[1], &Array->Frequency());
  EXPECT_EQ(Parameters[11], Array->ElementsTransform().Translation().X());
  EXPECT_EQ(Parameters[16], Array->ElementsOrbit().Orbit().Z());
}

TEST(ReferenceArray, CountsItsTargetOncePerCopy) {
  std::unique_ptr<PSphere> Ball(ReferenceMake<PSphere>(idSphere, "Ball"));
  std::unique_ptr<PReferenceArray> Array(ReferenceMake<PReferenceArray>(idReferenceArray, "Row"));
  Array->SetTarget(Ball.get());
  Array->SetCopies(7);
  unsigned int Lights = 0, Objects = 0;
  Array->Interface().CountSceneElements(Lights, Objects, 0);
  EXPECT_EQ(Objects, 7u);
  EXPECT_EQ(Lights, 0u);
}

// The arrays of the placement table: each a setting of the flags, the steps and the count.
struct PlacementCase {
  const char *Label;
  std::function<void(PReferenceArray &)> Set;
};

// The order is part of the contract: tests pick entry 0 as the new array, 1 as the circle and 2 as
// the spiral. Further cases belong at the end.
std::vector<PlacementCase> PlacementCases() {
  return {
      {"new", [](PReferenceArray &) {}},
      {"circle",
       [](PReferenceArray &A) {
         // The global offset puts each copy at x = 2 before the orbit turns it by 30 degrees per
         // step, so the 12 copies close a full circle.
         A.SetCopies(12);
         A.ElementsTransform().Translation().X()->SetValue(2.0, -1);
         A.SetTranslateXGlobalOffset(true);
         A.ElementsOrbit().Orbit().Z()->SetValue(30.0, -1);
       }},
      {"spiral",
       [](PReferenceArray &A) {
         A.SetCopies(12);
         A.ElementsTransform().Translation().X()->SetValue(2.0, -1);
         A.ElementsOrbit().Orbit().Z()->SetValue(30.0, -1);
       }},
      {"growing",
       [](PReferenceArray &A) {
         // The factor is raised to the copy number on all three axes, so the four copies have the
         // sizes 1, 2, 4 and 8.
         A.SetCopies(4);
         for (int i = 0; i < 3; ++i)
           (i == 0   ? A.ElementsTransform().Scaling().X()
            : i == 1 ? A.ElementsTransform().Scaling().Y()
                     : A.ElementsTransform().Scaling().Z())
               ->SetValue(2.0, -1);
       }},
      {"doubled",
       [](PReferenceArray &A) {
         // With the global factor each copy is exactly twice as high, while the rotation still
         // grows: 0, 20 and 40 degrees.
         A.SetCopies(3);
         A.ElementsTransform().Scaling().Y()->SetValue(2.0, -1);
         A.SetScaleYGlobalFactor(true);
         A.ElementsTransform().Rotation().Z()->SetValue(20.0, -1);
       }},
      {"wave",
       [](PReferenceArray &A) {
         // One wave over 6 copies, starting a quarter turn in, gives cos(90 + 60 k) degrees: 0 for
         // copy 0, about -0.87 for copies 1 and 2, and 0 again for copy 3. Both signs of the wave
         // are thus covered.
         A.SetCopies(6);
         A.Frequency().SetValue(1.0, -1);
         A.Phase().SetValue(0.25, -1);
         A.ElementsTransform().Translation().Y()->SetValue(1.0, -1);
         A.SetTranslateYIgnoreWave(false);
         A.ElementsTransform().Rotation().Z()->SetValue(15.0, -1);
         A.SetRotateZIgnoreWave(false);
         A.SetScaleXIgnoreWave(false);
       }},
      {"axes",
       [](PReferenceArray &A) {
         // Tilted axes combined with a scaling on one axis and an orbit do not commute, so a wrong
         // order of the steps shows up in this case.
         A.SetCopies(3);
         A.ElementsTransform().RotateAxis().X()->SetValue(10.0, -1);
         A.ElementsTransform().RotateAxis().Y()->SetValue(20.0, -1);
         A.ElementsTransform().RotateAxis().Z()->SetValue(30.0, -1);
         A.ElementsTransform().Scaling().X()->SetValue(1.5, -1);
         A.ElementsOrbit().Orbit().X()->SetValue(10.0, -1);
       }},
  };
}

// The array only points at Target, so the caller has to keep the box alive for as long as the
// array is used.
std::unique_ptr<PReferenceArray> PlacedArray(const PlacementCase &Case, PBox &Target) {
  std::unique_ptr<PReferenceArray> Array(ReferenceMake<PReferenceArray>(idReferenceArray, "Row"));
  Array->SetTarget(&Target);
  Case.Set(*Array);
  return Array;
}

TEST(ReferenceArray, BoxAndFacesPlaceTheCopiesAlike) {
  std::unique_ptr<PBox> Block(ReferenceMake<PBox>(idBox, "Block"));
  // Unequal sides and an offset from the origin make swapped axes, or a target transform applied
  // at the wrong moment, visible in the boxes.
  Block->LengthX().SetValue(0.5, -1);
  PlaceReferenceShape(*Block, 0.0, 0.25, 0.0);
  PFaces Own;
  PProgressReporter Reporter;
  Block->LoadFaces(Own, Reporter, 0);
  for (const PlacementCase &Case : PlacementCases()) {
    SCOPED_TRACE(Case.Label);
    auto Array = PlacedArray(Case, *Block);
    PBoundingBox Box;
    Array->GetUntransformedBoundingBox(Box, 0);
    ASSERT_TRUE(Box.Initialized());
    PFaces Faces;
    Array->LoadFaces(Faces, Reporter, 0);
    ASSERT_EQ(Faces.Faces.size(), Own.Faces.size() * Array->Copies());
    // Two separate paths, the mesh and the box calculation, have to enclose the same space for
    // each case.
    ExpectSameBox(FacesBox(Faces), Box, 1e-9);
    // The target's own faces come first and carry the last copy.
    PBoundingBox Last;
    for (std::size_t i = 0; i < Own.Faces.size(); ++i) {
      PFaces One;
      One.Faces.push_back(*std::next(Faces.Faces.begin(), static_cast<long>(i)));
      Last += FacesBox(One);
      // The face still belongs to the Faces set, so the pointer is taken out of One before One is
      // destroyed.
      One.Faces.clear();
    }
    PBoundingBox Expected;
    Block->GetUntransformedBoundingBox(Expected, 0);
    // From here to the end of the loop body, Own means the target's matrix and hides the face set
    // of the same name. It starts as the identity, to which the target's transform is added.
    Matrix4D Own(1.0);
    Block->Transform().LoadMatrix(Own, 0);
    // Vectors are columns, so the rightmost factor acts first: the target's own transform, then
    // the placement of the last copy, number Copies() - 1.
    Expected.Transform(Array->CopyMatrix(Array->Copies() - 1, 0) * Own);
    ExpectSameBox(Last, Expected, 1e-9);
  }
  // A circle of radius 2, copy k turned by 30 k degrees; a spiral at distance 2 k.
  auto Circle = PlacedArray(PlacementCases()[1], *Block);
  auto Spiral = PlacedArray(PlacementCases()[2], *Block);
  for (int k = 0; k < 12; ++k) {
    SCOPED_TRACE(k);
    const double a = 30.0 * k * M_PI / 180.0;
    const Matrix4D C = Circle->CopyMatrix(k, 0);
    // The fourth column of the matrix holds the translation. Copy 3 of the circle is turned by 90
    // degrees and lands at (0, 2); copy 3 of the spiral lies at distance 6.
    EXPECT_NEAR(C[0][3], 2.0 * std::cos(a), 1e-5);
    EXPECT_NEAR(C[1][3], 2.0 * std::sin(a), 1e-5);
    const Matrix4D S = Spiral->CopyMatrix(k, 0);
    EXPECT_NEAR(std::hypot(S[0][3], S[1][3]), 2.0 * k, 1e-4);
  }
  // One copy hands over the target's faces, moved once; a non-empty set is refused.
  auto Single = PlacedArray(PlacementCases()[0], *Block);
  Single->SetCopies(1);
  PFaces Faces;
  Single->LoadFaces(Faces, Reporter, 0);
  EXPECT_EQ(Faces.Faces.size(), Own.Faces.size());
  // Faces still holds the result of the first call and so serves as the non-empty set for the
  // second one.
  EXPECT_TRUE(AnimationTest::FailsCheck([&] { Single->LoadFaces(Faces, Reporter, 0); },
                                        "Faces.Faces.empty()", "RVLReferenceArray"));
}

// A target that records the model-view matrix it is drawn with.
class RecordingShape : public TestDoubles::TestCustomShape {
public:
  using TestDoubles::TestCustomShape::TestCustomShape;
  void Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const override {
    // The base call has to come first: the matrix recorded after it is expected to include the
    // target's own transform. The lists are mutable because Draw is const.
    PModel::Draw(Info, Relative, Name);
    Seen.push_back(Testing::POffscreenContext::ModelViewMatrix());
    Names.push_back(Name);
  }
  mutable std::vector<std::array<GLdouble, 16>> Seen;
  mutable std::vector<int> Names;
};

TEST(ReferenceArray, DrawingPlacesTheCopiesAsTheBoxAndMeshDo) {
  // The context has to exist before the OpenGL calls below and outlives the drawing in all cases.
  Testing::POffscreenContext Context;
  RecordingShape Target("Mark");
  // A translation together with a rotation makes the order of copy placement and own transform
  // matter.
  Target.Transform().Translation().Y()->SetValue(0.5, -1);
  Target.Transform().Rotation().X()->SetValue(10.0, -1);
  Matrix4D Own(1.0);
  Target.Transform().LoadMatrix(Own, 0);
  for (const PlacementCase &Case : PlacementCases()) {
    SCOPED_TRACE(Case.Label);
    std::unique_ptr<PReferenceArray> Array(ReferenceMake<PReferenceArray>(idReferenceArray, "Row"));
    Array->SetTarget(&Target);
    Case.Set(*Array);
    // One target serves all cases, so the records of the previous case have to go before the next
    // drawing.
    Target.Seen.clear();
    Target.Names.clear();
    PRenderInfo Info;
    Info.Frame = 0;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // An arbitrary start value shows that the array leaves the caller's name counter alone, while
    // each copy is drawn with -1 and so takes no name of its own.
    int Name = 4;
    Array->Draw(Info, nullptr, Name);
    EXPECT_EQ(Name, 4);
    ASSERT_EQ(static_cast<int>(Target.Seen.size()), Array->Copies());
    for (int k = 0; k < Array->Copies(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(Target.Names[k], -1);
      const Matrix4D Expected = Array->CopyMatrix(k, 0) * Own;
      for (int Row = 0; Row < 4; ++Row)
        for (int Column = 0; Column < 4; ++Column)
          EXPECT_NEAR(Target.Seen[k][Column * 4 + Row], Expected[Row][Column], 1e-4);
    }
    // A depth of 1 means that each matrix pushed for a copy was popped again.
    EXPECT_EQ(Testing::POffscreenContext::ModelViewStackDepth(), 1);
  }
  Target.Seen.clear();
}

TEST(ReferenceArray, CopyCountFromAFileIsBoundedForPlacing) {
  std::unique_ptr<PBox> Block(ReferenceMake<PBox>(idBox, "Block"));
  std::unique_ptr<PReferenceArray> Array(ReferenceMake<PReferenceArray>(idReferenceArray, "Row"));
  std::string Chunk = SceneFileTest::Chunk(*Array);
  // The count follows the two transform chunks; write a huge one there.
  std::unique_ptr<PReferenceArray> Probe(ReferenceMake<PReferenceArray>(idReferenceArray, "Row"));
  const std::string Five = AnimationTest::Le<int>(5);
  const std::string Phase = SceneFileTest::Chunk(Probe->Phase());
  // The number 5 alone could occur elsewhere in the bytes. Searching for it together with the
  // phase chunk that follows pins down the copy count.
  const std::size_t At = Chunk.find(Five + Phase);
  ASSERT_NE(At, std::string::npos);
  // Four bytes replace four bytes, so any lengths stored in the chunk stay valid.
  Chunk.replace(At, 4, AnimationTest::Le<int>(2000000000));
  std::unique_ptr<PReferenceArray> Loaded(
      ReferenceMake<PReferenceArray>(idReferenceArray, "Loaded"));
  AnimationTest::LoadChunk(Chunk, *Loaded, 10480);
  // Loading keeps the number from the file unchanged, unlike SetCopies. The limit comes in through
  // PlacedCopies, and faces and script are expected to follow it: 6 faces of a box times 1000
  // copies.
  EXPECT_EQ(Loaded->Copies(), 2000000000);
  EXPECT_EQ(Loaded->PlacedCopies(), 1000);
  Loaded->SetTarget(Block.get());
  PFaces Faces;
  PProgressReporter Reporter;
  Loaded->LoadFaces(Faces, Reporter, 0);
  EXPECT_EQ(Faces.Faces.size(), 6u * 1000u);
  EXPECT_NE(ReferenceScript(*Loaded).find("Count < 1000 )"), std::string::npos);
}

using TestDoubles::HasPovray;

// The renderer's extents of each array's union agree with the array's bounding box, so the
// script places the copies where the views, the box and the preview mesh do.
TEST(Render, ReferenceArrayExtentsAgreeWithTheRenderer) {
  if (!HasPovray())
    GTEST_SKIP() << "povray is not installed (Debian package povray): renders skipped";
  std::unique_ptr<PBox> Block(ReferenceMake<PBox>(idBox, "Block"));
  Block->LengthX().SetValue(0.5, -1);
  PlaceReferenceShape(*Block, 0.0, 0.25, 0.0);
  // The process id in the name keeps test runs at the same time from writing into each other's
  // folder.
  const std::filesystem::path Folder =
      std::filesystem::temp_directory_path() / ("tavrel_arrays_" + std::to_string(::getpid()));
  std::filesystem::create_directories(Folder);
  const std::string Base = (Folder / "arrays").string();
  std::vector<PBoundingBox> Expected;
  {
    // The enclosing block closes the stream at its end, so the whole script is on disk before the
    // renderer starts.
    std::ofstream Pov(Base + ".pov");
    Pov << "camera { location <0, 0, -30> look_at <0, 0, 0> }\n"
        << "light_source { <0, 10, -20> color rgb 1 }\n";
    PPovStream Target;
    Target.Declaring = true;
    Block->DoExportPov(Target);
    // The scripts of the arrays refer to Block by name, so its declaration has to precede theirs.
    Pov << "#declare Block =\n" << Target.Text();
    const auto Cases = PlacementCases();
    for (std::size_t n = 0; n < Cases.size(); ++n) {
      auto Array = PlacedArray(Cases[n], *Block);
      PBoundingBox Box;
      Array->GetUntransformedBoundingBox(Box, 0);
      Expected.push_back(Box);
      PPovStream S;
      S.Declaring = true;
      Array->DoExportPov(S);
      Pov << "#declare Array" << n << " =\n" << S.Text();
      // Has the renderer print one line per array: the word extent and six numbers with six
      // decimals, first the minimum and then the maximum corner. The reading loop below relies on
      // this form.
      Pov << "#debug concat(\"extent \", vstr(3, min_extent(Array" << n
          << "), \" \", 0, 6), \" \", vstr(3, max_extent(Array" << n
          << "), \" \", 0, 6), \"\\n\")\n";
      // The extents need only the declarations. The spiral alone is placed in the picture, so that
      // there is something to render.
      if (n == 2)
        Pov << "object { Array" << n << " pigment { color rgb <1, 0.8, 0.2> } }\n";
    }
  }
  // The change of folder matters because +GD names the file for the debug output relative to it.
  // The image is kept small, and the timeout ends a hanging renderer.
  const std::string Command = "cd " + Folder.string() + " && timeout 120 povray +I" + Base +
                              ".pov +O" + Base + ".png +FN +W64 +H48 -D -V +GDextents.txt > " +
                              Base + ".log 2>&1";
  ASSERT_EQ(Testing::RunPovRay(Command, Base + ".log"), 0) << "see " << Base << ".log";
  EXPECT_TRUE(std::filesystem::exists(Base + ".png"));
  std::ifstream Debug((Folder / "extents.txt").string());
  std::vector<PBoundingBox> Rendered;
  std::string Word;
  // Other words in the debug output are passed over. The order of the extents is that of the
  // cases, which is what allows the comparison by index.
  while (Debug >> Word)
    if (Word == "extent") {
      double v[6];
      for (double &x : v)
        Debug >> x;
      PBoundingBox Box;
      Box.SetBounds(Vector3D(v[0], v[1], v[2]), Vector3D(v[3], v[4], v[5]));
      Rendered.push_back(Box);
    }
  ASSERT_EQ(Rendered.size(), Expected.size());
  for (std::size_t n = 0; n < Expected.size(); ++n) {
    SCOPED_TRACE(PlacementCases()[n].Label);
    ExpectSameBox(Rendered[n], Expected[n], 2e-3);
  }
  // After a failure the folder stays, so that the script, the log and the extents can be examined.
  // A failed ASSERT above leaves the test early, with the same effect.
  if (!HasFailure())
    std::filesystem::remove_all(Folder);
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
