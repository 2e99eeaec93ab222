// The blob and its spherical and cylindrical components: fields, scripts, chunks, the container's
// verbs and insertion, the polygonized preview with progress and cancel, drawing with selection
// names, and scene files.

#include "Tavrel_Kernel/testsupport/RVLSceneFileTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLOffscreenContext.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

using AnimationTest::FailsCheck;
using SceneFileTest::AddTopLevel;
using SceneFileTest::CreateModel;

// Installs the factories on every call, so a test that only makes models needs no setup of its
// own. Tests that open a session install them before it.
template <class T> T *BlobMake(std::uint32_t Id, const std::string &Name) {
  SceneFileTest::InstallFactories();
  return CreateModel<T>(Id, Name);
}

PSphericalBlobComponent *Sphere(const std::string &Name, double Radius = 1.0) {
  auto *S = BlobMake<PSphericalBlobComponent>(idSphericalBlobComponent, Name);
  S->Radius().SetValue(Radius, -1);
  return S;
}

PCylindricalBlobComponent *Cylinder(const std::string &Name) {
  return BlobMake<PCylindricalBlobComponent>(idCylindricalBlobComponent, Name);
}

// Sets the translation only; scaling and rotation keep their values.
template <class T> void Place(T &Item, double X, double Y, double Z) {
  Item.Transform().Translation().X()->SetValue(X, -1);
  Item.Transform().Translation().Y()->SetValue(Y, -1);
  Item.Transform().Translation().Z()->SetValue(Z, -1);
}

std::string BlobScript(const PItem &Item) {
  PPovStream S;
  Item.ExportPov(S);
  return S.Text();
}

// Cuts eight bytes off the front and four off the end of the chunk, leaving what the item itself
// wrote. A chunk of 100 bytes gives 88. The chunk must have at least 12 bytes, or the subtraction
// wraps around.
std::string Body(const PPersistent &Item) {
  const std::string Chunk = AnimationTest::SaveChunk(Item);
  return Chunk.substr(8, Chunk.size() - 12);
}

// The length is compared first: with End longer than Text the unsigned difference would wrap and
// compare would throw.
bool EndsWith(const std::string &Text, const std::string &End) {
  return Text.size() >= End.size() && Text.compare(Text.size() - End.size(), End.size(), End) == 0;
}

// Writes fields through a bare filer with no chunk frame around them, so the result can be
// compared with the end of Body(). The filer is detached from the local stream before the bytes
// are returned.
std::string Written(const std::function<void(PFiler &)> &Write) {
  std::ostringstream Out(std::ios::binary);
  PFiler F;
  F.SetOutputStream(&Out);
  Write(F);
  F.SetOutputStream(nullptr);
  return Out.str();
}

// Prepares before each evaluation, so the tests can change strength, size or transform between two
// calls and still read the current field.
float FieldAt(PBlobComponent &C, float x, float y, float z) {
  C.PrepareToEval(0);
  return C.Eval(x, y, z);
}

TEST(BlobComponent, FieldsFallFromTheStrengthToZeroAtTheRadius) {
  std::unique_ptr<PSphericalBlobComponent> S(Sphere("S"));
  std::unique_ptr<PCylindricalBlobComponent> C(Cylinder("C"));
  for (double Strength : {1.0, -2.0}) {
    SCOPED_TRACE(Strength);
    S->Strength().SetValue(Strength, -1);
    C->Strength().SetValue(Strength, -1);
    const float s = static_cast<float>(Strength);
    // The values fit strength * (1 - r²/R²)². With R = 1 and r = 0.5 that is (1 - 0.25)² = 0.5625.
    EXPECT_FLOAT_EQ(FieldAt(*S, 0, 0, 0), s);
    EXPECT_FLOAT_EQ(FieldAt(*S, 0.5f, 0, 0), 0.5625f * s);
    EXPECT_EQ(FieldAt(*S, 1.0f, 0, 0), 0.0f);
    // The field must be cut off outside the radius. At r = 3 the bare polynomial would give (1 -
    // 9)² = 64, not 0.
    EXPECT_EQ(FieldAt(*S, 0, 3.0f, 0), 0.0f);
    // A new cylinder has radius 1 and its axis runs from y = -0.5 to 0.5, so this point is the end
    // of the axis and has full strength. The next one, y = 1.5, is a whole radius beyond that end
    // and gives 0.
    EXPECT_FLOAT_EQ(FieldAt(*C, 0, 0.5f, 0), s);
    EXPECT_EQ(FieldAt(*C, 0, 1.5f, 0), 0.0f);
    EXPECT_FLOAT_EQ(FieldAt(*C, 0.5f, 0, 0), 0.5625f * s);
    EXPECT_EQ(FieldAt(*C, 1.2f, 0.2f, 0), 0.0f);
  }
  // Sizes at or below the limit read as 0.001; a cylinder of no height is a sphere.
  S->Radius().SetValue(-1.0, -1);
  // The limit shows when the value is read; setting -1 is not refused.
  EXPECT_DOUBLE_EQ(S->Radius().Value(0), 0.001);
  C->Strength().SetValue(1.0, -1);
  C->Height().SetValue(0.0, -1);
  EXPECT_NEAR(FieldAt(*C, 0.5f, 0, 0), 0.5625f, 1e-3);
  // With the height at 0.001 the axis ends at y = 0.0005, so this point is 0.4995 away and the
  // field is about 0.56325. That is why the tolerance is 1e-3 and not an exact match.
  EXPECT_NEAR(FieldAt(*C, 0, 0.5f, 0), 0.5625f, 1e-3);
  // The transform moves and stretches the field.
  S->Radius().SetValue(1.0, -1);
  S->Strength().SetValue(1.0, -1);
  Place(*S, 2, 0, 0);
  EXPECT_FLOAT_EQ(FieldAt(*S, 2, 0, 0), 1.0f);
  // Back to the origin first, so that the next checks see the scaling alone. Stretched by 2 along
  // x, the point x = 2 lies on the radius and x = 1 halfway, which gives 0.5625.
  Place(*S, 0, 0, 0);
  S->Transform().Scaling().X()->SetValue(2.0, -1);
  EXPECT_EQ(FieldAt(*S, 2.0f, 0, 0), 0.0f);
  EXPECT_FLOAT_EQ(FieldAt(*S, 1.0f, 0, 0), 0.5625f);
}

TEST(BlobComponent, BoundingBoxesCoverTheWholeField) {
  std::unique_ptr<PCylindricalBlobComponent> C(Cylinder("C"));
  PBoundingBox Box;
  // Along y the box needs half the height plus the radius, 0.5 + 1 = 1.5, because the field also
  // reaches past the ends of the axis.
  C->GetUntransformedBoundingBox(Box, 0);
  EXPECT_EQ(Box.Min(), Vector3D(-1, -1.5, -1));
  EXPECT_EQ(Box.Max(), Vector3D(1, 1.5, 1));
  std::unique_ptr<PSphericalBlobComponent> S(Sphere("S", 2.0));
  S->GetUntransformedBoundingBox(Box, 0);
  EXPECT_EQ(Box.Max(), Vector3D(2, 2, 2));
}

TEST(BlobComponent, ScriptsOfNewComponents) {
  std::unique_ptr<PSphericalBlobComponent> S(Sphere("Ball"));
  std::unique_ptr<PCylindricalBlobComponent> C(Cylinder("Rod"));
  PPovStream Stream;
  // Without the brace comments the text holds no names and can be compared whole. The height
  // appears as the two axis ends, and a component that was not moved writes no transform.
  Stream.SetCommentOpeningBrace(false);
  Stream.SetCommentClosingBrace(false);
  S->ExportPov(Stream);
  C->ExportPov(Stream);
  EXPECT_EQ(Stream.Text(), "sphere {\n"
                           "  0, 1.000000\n"
                           "  strength 1.000000\n"
                           "}\n"
                           "cylinder {\n"
                           "  -0.5000000*y,0.5000000*y,1.000000\n"
                           "  strength 1.000000\n"
                           "}\n");
  // A fresh stream has the brace comments on, and the component's name appears at both braces.
  EXPECT_NE(BlobScript(*S).find("sphere {  // Ball\n"), std::string::npos);
  EXPECT_NE(BlobScript(*S).find("}  // end Ball\n"), std::string::npos);
}

TEST(BlobComponent, TextureBlockFollowsTheAttributeSpace) {
  SceneFileTest::InstallFactories();
  PSession Session;
  PScene &Scene = *Session.Scene();
  std::unique_ptr<PPatternedTexture> T1(
      TestSupport::CreateOptical<PPatternedTexture>(idPatternedTexture, "T1"));
  Scene.Attributes.Textures.Add(T1.get());
  // Released only after the list has taken the texture, so it has an owner at each moment.
  PPatternedTexture *Texture = T1.release();
  std::unique_ptr<PSphericalBlobComponent> S(Sphere("Ball"));
  // The component has no parent to bring it into the scene, so it is tied to the scene by hand and
  // untied again with SetScene(nullptr) before the test ends.
  S->SetScene(&Scene);
  S->SetTexture(Texture);
  Place(*S, 1, 0, 0);
  const std::string Local = BlobScript(*S);
  const auto Strength = Local.find("strength"), Tex = Local.find("texture { T1 }"),
             Move = Local.find("translate");
  // Has to be checked before the comparisons: npos is the largest value, so a missing texture
  // would still count as coming after the strength.
  ASSERT_NE(Tex, std::string::npos);
  EXPECT_LT(Strength, Tex);
  EXPECT_LT(Tex, Move);
  S->SetAttributeSpace(PBlobComponent::asWorld);
  const std::string World = BlobScript(*S);
  // In POV-Ray a transform also moves the textures written before it. In local space the texture
  // therefore comes first and moves with the component; in world space it comes after the
  // transform and stays put.
  EXPECT_LT(World.find("translate"), World.find("texture { T1 }"));
  // The interface counts from 1, with local as 1 and world as 2, whereas 2 is already out of range
  // for the enum. The two numberings must not be mixed.
  EXPECT_EQ(S->Interface().AttributeSpace(), 2);
  EXPECT_TRUE(FailsCheck([&] { S->SetAttributeSpace(PBlobComponent::Attribute_Space(2)); },
                         "rhs >= asLocal && rhs <= asWorld", "RVLBlobComponent"));

  // A copy registers with the texture too; the chunk names the texture and loads it back.
  std::unique_ptr<PModel> Copy(S->Clone());
  // The clone shares the texture of the scene; it does not make its own.
  EXPECT_EQ(static_cast<PBlobComponent &>(*Copy).Texture(), Texture);
  const std::string Stored = AnimationTest::SaveChunk(*S);
  S->SetScene(nullptr);
  std::unique_ptr<PSphericalBlobComponent> Back(Sphere("Back"));
  // The scene must be set before loading, since the chunk holds just the texture's name.
  Back->SetScene(&Scene);
  AnimationTest::LoadChunk(Stored, *Back, 10480);
  EXPECT_EQ(Back->Texture(), Texture);
  EXPECT_EQ(Back->AttributeSpace(), PBlobComponent::asWorld);
  EXPECT_DOUBLE_EQ(Back->Transform().Translation().X()->Value(0), 1.0);
  Back->SetScene(nullptr);
  Copy.reset();
  S->SetScene(nullptr);
}

TEST(BlobComponent, ChunksHoldTheBaseFieldsThenTheSizes) {
  std::unique_ptr<PCylindricalBlobComponent> C(Cylinder("Rod"));
  C->Radius().SetValue(0.25, -1);
  C->Height().SetValue(3.0, -1);
  C->Strength().SetValue(-1.5, -1);
  // The base class fields come first and the sizes last, so the cylinder and the sphere differ
  // only at the end. The types of the operands count as well as their order: the 0 has to go out
  // as an int.
  const std::string Tail = Written([&](PFiler &F) {
    F << C->Transform() << C->TextureAxisTransform() << C->Strength() << 0 << std::string()
      << C->Radius() << C->Height();
  });
  EXPECT_TRUE(EndsWith(Body(*C), Tail));
  std::unique_ptr<PCylindricalBlobComponent> Back(Cylinder("Back"));
  // Back starts under another name and takes over "Rod" from the chunk, so the two bodies can be
  // compared in full below.
  AnimationTest::LoadChunk(AnimationTest::SaveChunk(*C), *Back, 10480);
  EXPECT_DOUBLE_EQ(Back->Radius().Value(0), 0.25);
  EXPECT_DOUBLE_EQ(Back->Height().Value(0), 3.0);
  EXPECT_DOUBLE_EQ(Back->Strength().Value(0), -1.5);
  EXPECT_EQ(Body(*Back), Body(*C).replace(Body(*C).find("Rod"), 3, "Rod"));

  std::unique_ptr<PSphericalBlobComponent> S(Sphere("Ball", 0.75));
  EXPECT_TRUE(EndsWith(Body(*S), Written([&](PFiler &F) {
                         F << S->Transform() << S->TextureAxisTransform() << S->Strength() << 0
                           << std::string() << S->Radius();
                       })));
}

TEST(BlobComponent, ParametersAndInterface) {
  std::unique_ptr<PCylindricalBlobComponent> C(Cylinder("Rod"));
  std::vector<PParameter *> List;
  C->Interface().GetParameters(List);
  ASSERT_EQ(List.size(), 27u);
  // Positions in the list are part of the contract: the strength belongs to the shared base part,
  // and the sizes of the concrete component are appended after it.
  EXPECT_EQ(List[12], &C->Strength());
  EXPECT_EQ(List[25], &C->Radius());
  EXPECT_EQ(List[26], &C->Height());
  EXPECT_EQ(C->Interface().AttributeSpace(), 1);
  // Being able to take a texture and having one are separate answers: a new component gives true
  // and false.
  EXPECT_TRUE(C->Interface().UseTexture());
  EXPECT_FALSE(C->Interface().HasTexture());
}

TEST(Blob, NewBlobAndItsSettings) {
  std::unique_ptr<PBlob> Blob(BlobMake<PBlob>(idBlob, "Goo"));
  EXPECT_DOUBLE_EQ(Blob->Threshold().Value(0), 1.0);
  EXPECT_FALSE(Blob->Sturm());
  EXPECT_TRUE(Blob->Hierarchy());
  EXPECT_FLOAT_EQ(Blob->GridResolution(), 4.0f);
  EXPECT_EQ(Blob->ChildCount(), 0);
  EXPECT_FALSE(Blob->Evaluated());
  // The resolution is kept within 1 to 10: 0.5 becomes 1 and 12 becomes 10.
  Blob->SetGridResolution(0.5f);
  EXPECT_FLOAT_EQ(Blob->GridResolution(), 1.0f);
  Blob->SetGridResolution(12.0f);
  EXPECT_FLOAT_EQ(Blob->GridResolution(), 10.0f);
  // The threshold has a lower limit like the component sizes, so 0 reads as 0.001.
  Blob->Threshold().SetValue(0.0, -1);
  EXPECT_DOUBLE_EQ(Blob->Threshold().Value(0), 0.001);
  std::vector<PParameter *> List;
  Blob->Interface().GetParameters(List);
  EXPECT_EQ(List.back(), &Blob->Threshold());
  PObjectVerbs Verbs;
  Blob->Interface().LoadVerbs(Verbs);
  ASSERT_GE(Verbs.ItemVerbs.size(), 2u);
  EXPECT_EQ(Verbs.GetItemId("cylinder component"), idCylindricalBlobComponent);
  EXPECT_EQ(Verbs.GetItemId("sphere component"), idSphericalBlobComponent);
  EXPECT_TRUE(Blob->Interface().GetVerbStatus("sphere component"));
  EXPECT_TRUE(Blob->Interface().UseOverrideColor());
}

TEST(Blob, InsertionAndTheComponentListDropTheMesh) {
  std::unique_ptr<PBlob> Blob(BlobMake<PBlob>(idBlob, "Goo"));
  auto *A = Sphere("A");
  Blob->AddChild(A);
  PProgressReporter Reporter;
  Blob->Evaluate(Reporter, 0);
  EXPECT_TRUE(Blob->Evaluated());
  // Sturm is a setting for the script and does not shape the surface, so the mesh survives it.
  // Changing the list of components does shape it and drops the mesh.
  Blob->SetSturm(true);
  EXPECT_TRUE(Blob->Evaluated());
  auto *B = Cylinder("B");
  B->Interface().InsertTo(1, Blob->Interface());
  EXPECT_EQ(Blob->Children(1), B);
  EXPECT_EQ(B->Parent(), Blob.get());
  EXPECT_FALSE(Blob->Evaluated());
  EXPECT_TRUE(Blob->Interface().IsEvaluationParticipant(B));
  EXPECT_TRUE(FailsCheck([&] { Blob->Interface().IsEvaluationParticipant(nullptr); }, "rhs != NULL",
                         "RVLBlob"));

  std::unique_ptr<PSphericalBlobComponent> C(Sphere("C"));
  // The query pulls the wanted index into range: with two components -5 gives 0, 99 gives 2, which
  // appends, and 1 stays.
  for (auto Case : {std::pair<int, int>{-5, 0}, {99, 2}, {1, 1}}) {
    const InsertResult R = C->Interface().CanInsertTo(Case.first, Blob->Interface());
    EXPECT_EQ(R.Result, irOk);
    EXPECT_EQ(R.Index, Case.second);
  }
  // InsertChild, unlike the query, does not correct the index. With two components 0 to 2 are
  // valid, while 3 and -1 fail the check. C stays with its unique_ptr through both failures.
  EXPECT_TRUE(FailsCheck([&] { Blob->InsertChild(3, C.get()); },
                         "index >= 0 && index <= FComponents.Count()", "RVLBlob"));
  EXPECT_TRUE(FailsCheck([&] { Blob->InsertChild(-1, C.get()); },
                         "index >= 0 && index <= FComponents.Count()", "RVLBlob"));
  Blob->InsertChild(2, C.release());
  EXPECT_EQ(Blob->Children(2)->Name(), "C");
  // Evaluated again so that RemoveChild has a mesh to drop. Removing hands the component back to
  // the caller, who deletes it.
  Blob->Evaluate(Reporter, 0);
  Blob->RemoveChild(A);
  delete A;
  EXPECT_FALSE(Blob->Evaluated());
  EXPECT_EQ(Blob->ChildCount(), 2);
  EXPECT_EQ(AnimationTest::ExceptionMessage([&] { Blob->Children(2); }), "index out of bounds");

  // Other parents refuse components.
  std::unique_ptr<PCSG> Csg(BlobMake<PCSG>(idCSG, "Csg"));
  std::unique_ptr<PSphericalBlobComponent> D(Sphere("D"));
  // An index of -1 means that the parent does not take the item.
  EXPECT_EQ(D->Interface().CanInsertTo(0, Csg->Interface()).Index, -1);
}

// The polygonized mesh for a table of component sets: its size, and that it is closed.
TEST(Blob, EvaluatedMeshesOfComponentSets) {
  // Fill adds the components to a new blob, and Empty says that no triangles are expected.
  struct Case {
    const char *Label;
    std::function<void(PBlob &)> Fill;
    float Threshold;
    bool Empty;
  };
  const Case Cases[] = {
      {"one sphere", [](PBlob &B) { B.AddChild(Sphere("S", 2.0)); }, 0.5f, false},
      {"two spheres",
       [](PBlob &B) {
         // The centres are 1.5 apart, so each field gives about 0.19 at the midpoint and their sum
         // is 0.3828. That is above the threshold of 0.3, so the spheres join into one surface, as
         // the vertex count check below requires.
         auto *S1 = Sphere("S1"), *S2 = Sphere("S2");
         Place(*S2, 1.5, 0, 0);
         B.AddChild(S1);
         B.AddChild(S2);
       },
       0.3f, false},
      {"cylinder", [](PBlob &B) { B.AddChild(Cylinder("C")); }, 0.5f, false},
      {"strength below the threshold", [](PBlob &B) { B.AddChild(Sphere("S")); }, 1.5f, true},
      {"no components", [](PBlob &) {}, 1.0f, true},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Label);
    std::unique_ptr<PBlob> Blob(BlobMake<PBlob>(idBlob, "Goo"));
    C.Fill(*Blob);
    Blob->Threshold().SetValue(C.Threshold, -1);
    Blob->SetGridResolution(10.0f);
    PProgressReporter Reporter;
    Blob->Evaluate(Reporter, 0);
    // Evaluated tells that the polygonizing was completed, not that it found a surface: the empty
    // cases are evaluated too.
    EXPECT_TRUE(Blob->Evaluated());
    const PPolygonizer &Mesh = Blob->Polygonizer();
    if (C.Empty) {
      EXPECT_EQ(Mesh.TrianglesCount(), 0u);
      continue;
    }
    // The count of shared vertices is used next: a tetrahedron has 4 vertices and 4 faces, and 4 -
    // 4/2 = 2. Two separate surfaces would give 4, and a hole would change the sum as well.
    EXPECT_GT(Mesh.TrianglesCount(), 50u);
    // Euler characteristic of one closed surface: V - E + F = 2 with E = 3F / 2.
    EXPECT_EQ(static_cast<int>(Mesh.VerticesCount()) - static_cast<int>(Mesh.TrianglesCount()) / 2,
              2);
    PFaces Faces;
    Blob->LoadFaces(Faces, Reporter, 0);
    EXPECT_EQ(Faces.Faces.size(), Mesh.TrianglesCount());
  }
}

TEST(Blob, TwoSpheresMeetAtTheMidpointDependingOnTheThreshold) {
  std::unique_ptr<PBlob> Blob(BlobMake<PBlob>(idBlob, "Goo"));
  auto *S2 = Sphere("S2");
  Place(*S2, 1.5, 0, 0);
  Blob->AddChild(Sphere("S1"));
  Blob->AddChild(S2);
  PProgressReporter Reporter;
  Blob->Evaluate(Reporter, 0);
  // The point is 0.75 from both centres: (1 - 0.5625)² = 0.19140625, and twice that is 0.3828125.
  // The blob's field is the plain sum of its components, with the threshold not subtracted.
  EXPECT_FLOAT_EQ(Blob->Eval(0.75f, 0, 0), 0.3828125f);
}

TEST(Blob, CancelLeavesItUnevaluatedAndLoadFacesAddsNothing) {
  std::unique_ptr<PBlob> Blob(BlobMake<PBlob>(idBlob, "Goo"));
  Blob->AddChild(Sphere("S", 2.0));
  Blob->Threshold().SetValue(0.5, -1);
  PProgressReporter Reporter;
  Reporter.SetCancel(true);
  PFaces Faces;
  // Both flags start as true to tell the two outcomes apart: a cancelled load leaves them alone,
  // and a completed one clears them.
  Faces.Complemented = true;
  Faces.OpenMesh = true;
  Blob->LoadFaces(Faces, Reporter, 0);
  EXPECT_FALSE(Blob->Evaluated());
  EXPECT_TRUE(Faces.Faces.empty());
  EXPECT_TRUE(Faces.Complemented);
  EXPECT_TRUE(Faces.OpenMesh);
  Reporter.SetCancel(false);
  // The same call now succeeds without a separate Evaluate, since LoadFaces evaluates when there
  // is no mesh yet. The earlier cancel leaves nothing behind that blocks it.
  Blob->LoadFaces(Faces, Reporter, 0);
  EXPECT_TRUE(Blob->Evaluated());
  EXPECT_FALSE(Faces.Faces.empty());
  EXPECT_FALSE(Faces.Complemented);
  EXPECT_FALSE(Faces.OpenMesh);
  // Faces refer to the blob and not to the component whose field they came from.
  for (PFace *F : Faces.Faces)
    EXPECT_EQ(F->Model, Blob.get());
}

TEST(Blob, FacesFollowTheTransform) {
  std::unique_ptr<PBlob> Blob(BlobMake<PBlob>(idBlob, "Goo"));
  Blob->AddChild(Sphere("S", 2.0));
  // With strength 1 and radius 2 the surface lies where (1 - r²/4)² = 0.25, that is r² = 2. Hence
  // the expected distance of sqrt(2) from the moved centre.
  Blob->Threshold().SetValue(0.25, -1);
  Place(*Blob, 10, 0, 0);
  PProgressReporter Reporter;
  PFaces Faces;
  Blob->LoadFaces(Faces, Reporter, 0);
  ASSERT_FALSE(Faces.Faces.empty());
  for (PFace *F : Faces.Faces) {
    const Vector3D Out = F->Centre - Vector3D(10, 0, 0);
    EXPECT_NEAR(std::sqrt(Out.SqrLength()), std::sqrt(2.0), 0.1);
    // A positive dot product with the direction from the centre means that the normal points
    // outwards.
    EXPECT_GT(Out * F->Normal, 0.0);
  }
}

TEST(Blob, BoundingBoxIsTheUnionOfTheComponents) {
  std::unique_ptr<PBlob> Blob(BlobMake<PBlob>(idBlob, "Goo"));
  PBoundingBox Box;
  // A recognisable box: a blob without components must leave it as it is. Once there is a
  // component the box is replaced, not extended, as the upper x of 7 instead of 8 shows.
  Box.SetBounds(Vector3D(7, 7, 7), Vector3D(8, 8, 8));
  Blob->GetUntransformedBoundingBox(Box, 0);
  EXPECT_EQ(Box.Min(), Vector3D(7, 7, 7));
  auto *S = Sphere("S", 2.0);
  Place(*S, 5, 0, 0);
  Blob->AddChild(S);
  Blob->GetUntransformedBoundingBox(Box, 0);
  EXPECT_EQ(Box.Min(), Vector3D(3, -2, -2));
  EXPECT_EQ(Box.Max(), Vector3D(7, 2, 2));
  // The union takes each axis by itself: the cylinder lowers x to -1, but its y of -1.5 does not
  // reach past the sphere's -2.
  Blob->AddChild(Cylinder("C"));
  Blob->GetUntransformedBoundingBox(Box, 0);
  EXPECT_EQ(Box.Min(), Vector3D(-1, -2, -2));
}

TEST(Blob, ScriptAndReports) {
  SceneFileTest::InstallFactories();
  PSession Session;
  PScene &Scene = *Session.Scene();
  auto *Blob = AddTopLevel(Scene, BlobMake<PBlob>(idBlob, "Goo"));
  PScriptSanityCheckReport Report;
  Blob->Interface().LoadScriptReport(Report, true);
  ASSERT_GE(Report.Count(), 1);
  EXPECT_EQ(Report.Entries()[0].Message, "blob object has no components");
  EXPECT_TRUE(Report.Entries()[0].IsError);

  auto *S = Sphere("Ball");
  S->SetScene(&Scene);
  Blob->AddChild(S);
  Blob->SetHierarchy(false);
  Blob->SetSturm(true);
  PPovStream Stream;
  Stream.SetCommentOpeningBrace(false);
  Stream.SetCommentClosingBrace(false);
  // The precision of 3 shows in the threshold alone; the sphere's numbers keep six decimals. Each
  // component is indented one level inside the blob.
  Stream.Precision(3);
  Blob->DoExportPov(Stream);
  EXPECT_EQ(Stream.Text(), "blob {\n"
                           "  threshold 1.000\n"
                           "  sphere {\n"
                           "    0, 1.000000\n"
                           "    strength 1.000000\n"
                           "  }\n"
                           "  hierarchy off\n"
                           "  sturm\n"
                           "}\n");
  // A hidden component is left out of the script, and the blob then counts as an error of its own
  // kind, with a message different from that for an empty blob.
  S->SetVisibleInRender(false);
  PPovStream Hidden;
  Blob->DoExportPov(Hidden);
  EXPECT_EQ(Hidden.Text().find("sphere"), std::string::npos);
  PScriptSanityCheckReport Second;
  Blob->Interface().LoadScriptReport(Second, true);
  ASSERT_GE(Second.Count(), 1);
  EXPECT_EQ(Second.Entries()[0].Message, "blob object has no components visible in render");
  // The untextured component is reported once, for the blob that could give it a texture.
  EXPECT_EQ(Second.Count(), 2);
}

TEST(Blob, ChunkAndSceneFileBringBackTheComponents) {
  SceneFileTest::InstallFactories();
  PSession Session;
  PScene &Scene = *Session.Scene();
  auto *Blob = AddTopLevel(Scene, BlobMake<PBlob>(idBlob, "Goo"));
  auto *S = Sphere("Ball", 0.5);
  S->SetScene(&Scene);
  Blob->AddChild(S);
  auto *C = Cylinder("Rod");
  C->SetScene(&Scene);
  C->Height().SetValue(2.0, -1);
  Blob->AddChild(C);
  // The settings are moved off the values of a new blob, so a field that is lost or swapped in the
  // file shows up.
  Blob->SetSturm(true);
  Blob->SetHierarchy(false);
  Blob->SetGridResolution(7.0f);
  Blob->SetOverrideChildrenColor(true);

  // The count stands directly before the component chunks, and the flag for overriding the colour
  // comes after them.
  EXPECT_TRUE(EndsWith(Body(*Blob), Written([&](PFiler &F) {
                         F << true << false << 7.0f << Blob->Threshold() << 2 << *S << *C << true;
                       })));

  const std::string Bytes = SceneFileTest::FileBytes(Session);
  SceneFileTest::KeepAsSeed("blob", Bytes);
  PSceneFileRefusal Refusal;
  auto Loaded = SceneFileTest::Read(Bytes, Refusal);
  ASSERT_NE(Loaded, nullptr);
  auto *Back = dynamic_cast<PBlob *>(Loaded->Scene()->Model("Goo"));
  ASSERT_NE(Back, nullptr);
  ASSERT_EQ(Back->ChildCount(), 2);
  EXPECT_EQ(Back->Children(0)->Name(), "Ball");
  EXPECT_EQ(Back->Children(1)->Name(), "Rod");
  EXPECT_EQ(Back->Children(1)->Parent(), Back);
  EXPECT_TRUE(Back->Sturm());
  EXPECT_FALSE(Back->Hierarchy());
  EXPECT_FLOAT_EQ(Back->GridResolution(), 7.0f);
  EXPECT_TRUE(Back->OverrideChildrenColor());
  // Comparing the scripts of both scenes also covers what the checks above do not ask for.
  PPovStream Before, After;
  Scene.ExportPov(Before);
  Loaded->Scene()->ExportPov(After);
  EXPECT_EQ(Before.Text(), After.Text());

  // A stored resolution out of range is clamped; the component count must match.
  std::unique_ptr<PBlob> Old(BlobMake<PBlob>(idBlob, "Old"));
  const std::string Chunk = AnimationTest::MakeChunk(idBlob, [&](PFiler &F) {
    // The qualified call writes the PShape part alone, without virtual dispatch, so that the
    // blob's own fields can be written by hand after it.
    Blob->PShape::Save(F);
    F << false << true << 0.5f << Blob->Threshold() << 0 << false;
  });
  AnimationTest::LoadChunk(Chunk, *Old, 10480);
  EXPECT_FALSE(Old->OverrideChildrenColor());
  EXPECT_FLOAT_EQ(Old->GridResolution(), 1.0f);
  std::unique_ptr<PBlob> Short(BlobMake<PBlob>(idBlob, "Short"));
  const std::string Miscounted = AnimationTest::MakeChunk(idBlob, [&](PFiler &F) {
    Blob->PShape::Save(F);
    // The count promises one component but none follows, so the list ends up shorter than the
    // stored count and the load fails its check.
    F << false << true << 4.0f << Blob->Threshold() << 1 << false;
  });
  EXPECT_TRUE(FailsCheck([&] { AnimationTest::LoadChunk(Miscounted, *Short, 10480); },
                         "FComponents.Count() == c", "RVLBlob"));
}

TEST(Blob, CopyIsUnevaluatedAndOwnsClones) {
  std::unique_ptr<PBlob> Blob(BlobMake<PBlob>(idBlob, "Goo"));
  Blob->AddChild(Sphere("S"));
  PProgressReporter Reporter;
  Blob->Evaluate(Reporter, 0);
  std::unique_ptr<PModel> Copy(Blob->Clone());
  auto &Other = static_cast<PBlob &>(*Copy);
  // The clone copies the components but not the mesh, so it has to be evaluated by itself.
  EXPECT_FALSE(Other.Evaluated());
  ASSERT_EQ(Other.ChildCount(), 1);
  EXPECT_NE(Other.Children(0), Blob->Children(0));
  EXPECT_EQ(Other.Children(0)->Parent(), &Other);
  // Destroying the copy must leave the original's component and its parent pointer untouched.
  Copy.reset();
  EXPECT_EQ(Blob->Children(0)->Parent(), Blob.get());
}

// Selection names: evaluated, the components' numbers are used up; unevaluated, each visible
// component is drawn under its own name and the blob's own name is back on the stack at the end.
TEST(Blob, DrawingUsesOneSelectionNamePerComponent) {
  // Created before the blob and so destroyed after it: a GL context is current for as long as the
  // blob exists.
  Testing::POffscreenContext Context(32, 32);
  std::unique_ptr<PBlob> Blob(BlobMake<PBlob>(idBlob, "Goo"));
  for (const char *Name : {"A", "B", "C"})
    Blob->AddChild(Sphere(Name));
  static_cast<PModel *>(Blob->Children(1))->SetVisibleInEditor(false);
  PRenderInfo Info;
  GLuint Buffer[256];
  const auto Hits = [&](bool Evaluate) {
    if (Evaluate) {
      PProgressReporter Reporter;
      Blob->Evaluate(Reporter, 0);
    } else {
      // Drops the mesh of the previous run, so that Draw takes the path of the single components.
      Blob->Unevaluate();
    }
    // The order is fixed by OpenGL: the buffer must be given before selection mode is entered, and
    // glInitNames is ignored outside that mode.
    glSelectBuffer(256, Buffer);
    glRenderMode(GL_SELECT);
    glInitNames();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The volume reaches from -3 to 3 and so holds the unit spheres completely. Geometry outside
    // it would leave no hit record.
    glOrtho(-3, 3, -3, 3, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Name 4 stands for the blob itself, and the counter starts at 5, the first number free for
    // components.
    glPushName(4);
    int Counter = 5;
    Blob->Draw(Info, nullptr, Counter);
    GLint Depth = 0;
    // Read before the mode changes back, because the name stack is empty outside selection mode.
    glGetIntegerv(GL_NAME_STACK_DEPTH, &Depth);
    GLuint Top = 0;
    // Leaving selection mode returns the number of hit records. It is negative if the buffer
    // overflowed, in which case the loop does not run.
    const int Records = glRenderMode(GL_RENDER);
    std::vector<GLuint> Names;
    for (int r = 0, i = 0; r < Records; ++r) {
      // A record is the name count, two depth values and then the names, bottom first. With one
      // name the top is at i + 3 and the next record at i + 4. The name pushed above ensures at
      // least one.
      const GLuint Count = Buffer[i];
      Names.push_back(Buffer[i + 2 + Count]);
      i += 3 + static_cast<int>(Count);
    }
    (void)Top;
    return std::make_tuple(Counter, Depth, Names);
  };
  auto [Counter, Depth, Names] = Hits(true);
  // Three numbers are used up, 5 to 7, although the mesh is drawn under the blob's own name 4.
  // Items drawn later thus keep the same names whether or not the blob is evaluated.
  EXPECT_EQ(Counter, 8);
  EXPECT_EQ(Depth, 1);
  EXPECT_EQ(Names, std::vector<GLuint>{4});
  std::tie(Counter, Depth, Names) = Hits(false);
  EXPECT_EQ(Counter, 8);
  EXPECT_EQ(Depth, 1);
  // The hidden component B leaves no hit but still uses up its number, so C is 7 and not 6.
  EXPECT_EQ(Names, (std::vector<GLuint>{5, 7}));
}

TEST(Blob, OverrideColourAnswersTheBlobsColour) {
  std::unique_ptr<PBlob> Blob(BlobMake<PBlob>(idBlob, "Goo"));
  auto *S = Sphere("S");
  Blob->AddChild(S);
  Blob->ModelColor() = PModelColor(0.1f, 0.2f, 0.3f, 0);
  S->ModelColor() = PModelColor(0.9f, 0.8f, 0.7f, 0);
  // Addresses are compared because GetMeshColor returns a reference: the answer must be the very
  // colour object of the component or of the blob, not an equal copy.
  EXPECT_EQ(&Blob->GetMeshColor(S), &S->ModelColor());
  Blob->SetOverrideChildrenColor(true);
  EXPECT_EQ(&Blob->GetMeshColor(S), &Blob->ModelColor());
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
