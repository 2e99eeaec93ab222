// The box, sphere, cylinder, cone, torus, disc and plane: their script, chunks, preview meshes,
// bounding boxes and drawing.

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLHeapInUse.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLMeshTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLOffscreenContext.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

using namespace AnimationTest;

using NullReporter = PProgressReporter;

using Testing::HeapBytesInUse;

// Returns the concrete type, so a test can call setters such as SetOpen or TopRadius before it
// hands the shape on as a PShape.
template <class T> std::unique_ptr<T> SimpleShapesMake(const std::string &Name) {
  auto Shape = std::make_unique<T>(TestDoubles::ModelInfo());
  Shape->SetName(Name);
  return Shape;
}

// The same shape behind a base pointer, in the form that the Maker functions of the heap test
// return.
template <class T> std::unique_ptr<PShape> SimpleShapesMakeShape(const std::string &Name) {
  return SimpleShapesMake<T>(Name);
}

// ExportPov takes no frame argument, so the frame has to be set in the stream before the call. The
// default of -1 is the frame the tests use for values without a track.
std::string SimpleShapesScript(const PShape &Shape, int Frame = -1) {
  PPovStream S;
  S.Frame = Frame;
  Shape.ExportPov(S);
  return S.Text();
}

// The lines between the opening line and the closing brace.
std::string Items(const PShape &Shape) {
  // For "sphere {  // S", "  0.0, 1.000000" and "}  // end S" this gives the middle line with its
  // newline, which is why the expected texts end in a newline. The search for the brace runs from
  // the end, so a shape's name must not contain a closing brace.
  const std::string Text = SimpleShapesScript(Shape);
  const std::size_t First = Text.find('\n') + 1;
  const std::size_t Last = Text.rfind("}");
  return Text.substr(First, Last - First);
}

// What Mesh measures of one preview mesh. Volume is signed and shows which way the faces point,
// and Area is the sum of the faces' area vectors. The two flags are read after LoadFaces has run.
struct MeshResult {
  int Triangles = 0;
  int Quadrangles = 0;
  double Volume = 0.0;
  Vector3D Area;
  bool Complemented = false;
  bool OpenMesh = false;
};

// Accepts a PModel but casts it to PShape without a check, so the argument has to be a shape.
MeshResult Mesh(PModel &Shape, int Frame = -1) {
  PFaces Faces;
  // Both flags start as the opposite of what a closed mesh must report: Complemented as the
  // negated inverse flag, OpenMesh as true. A LoadFaces that forgot to write one of them would
  // leave the wrong value standing and fail the caller's check.
  Faces.Complemented = !static_cast<PShape &>(Shape).Inverse();
  Faces.OpenMesh = true;
  NullReporter Reporter;
  Shape.LoadFaces(Faces, Reporter, Frame);
  MeshResult Result;
  for (PFace *Face : Faces.Faces) {
    EXPECT_EQ(Face->Model, &Shape);
    // Whatever is not a triangular face counts as a quadrangle; there is no second cast to confirm
    // it.
    if (dynamic_cast<PTriangularFace *>(Face) != nullptr)
      ++Result.Triangles;
    else
      ++Result.Quadrangles;
  }
  MeshTest::Measure(Faces.Faces, Result.Volume, Result.Area);
  Result.Complemented = Faces.Complemented;
  Result.OpenMesh = Faces.OpenMesh;
  return Result;
}

// -------------------------------------------------------------------------------------------------
// Script

struct ScriptCase {
  // One row of the script table. Build makes the shape when the loop reaches the row, and Items is
  // compared character by character, spaces and final newline included.
  const char *Label;
  std::function<std::unique_ptr<PShape>()> Build;
  const char *Items;
};

TEST(SimpleShapes, ScriptItemsForATableOfParameters) {
  // Positions are expected with seven decimals and radii with six, so a change of either precision
  // shows here. Sizes are centred on the origin: a length or height h appears as -h/2 and h/2.
  const ScriptCase Cases[] = {
      {"default box", [] { return SimpleShapesMake<PBox>("B"); },
       "  < -0.5000000, -0.5000000, -0.5000000 >, < 0.5000000, 0.5000000, 0.5000000 >\n"},
      {"box 2 x 4 x 0",
       [] {
         auto B = SimpleShapesMake<PBox>("B");
         B->LengthX().SetValue(2.0, -1);
         B->LengthY().SetValue(4.0, -1);
         // A length of 0 gives 0.0000000 for both corners. The lower corner must come out without
         // a minus sign, which a negated zero would print.
         B->LengthZ().SetValue(0.0, -1);
         return std::unique_ptr<PShape>(std::move(B));
       },
       "  < -1.0000000, -2.0000000, 0.0000000 >, < 1.0000000, 2.0000000, 0.0000000 >\n"},
      {"default sphere", [] { return SimpleShapesMake<PSphere>("S"); }, "  0.0, 1.000000\n"},
      {"sphere of radius -3",
       [] {
         auto S = SimpleShapesMake<PSphere>("S");
         // The script gets the value as it reads after clamping, so a radius of -3 is written as
         // 0.000001 and not as a negative number.
         S->Radius().SetValue(-3.0, -1);
         return std::unique_ptr<PShape>(std::move(S));
       },
       "  0.0, 0.000001\n"},
      {"default cylinder", [] { return SimpleShapesMake<PCylinder>("C"); },
       "  -0.5000000*y,0.5000000*y,1.000000\n"},
      {"open cylinder",
       [] {
         auto C = SimpleShapesMake<PCylinder>("C");
         C->Radius().SetValue(0.25, -1);
         C->Height().SetValue(3.0, -1);
         // The open flag adds a line of its own after the measurements; the height of 3 still
         // gives the ends -1.5 and 1.5.
         C->SetOpen(true);
         return std::unique_ptr<PShape>(std::move(C));
       },
       "  -1.5000000*y,1.5000000*y,0.250000\n  open\n"},
      {"default cone", [] { return SimpleShapesMake<PCone>("K"); },
       "  -0.5000000*y,0.500000,0.5000000*y,0.000000\n"},
      {"open truncated cone",
       [] {
         auto K = SimpleShapesMake<PCone>("K");
         K->TopRadius().SetValue(0.3, -1);
         // A base radius of exactly 0 is written as such because the top radius is 0.3. The base
         // comes first in the line, at -1, and the top second, at 1.
         K->BaseRadius().SetValue(0.0, -1);
         K->Height().SetValue(2.0, -1);
         K->SetOpen(true);
         return std::unique_ptr<PShape>(std::move(K));
       },
       "  -1.0000000*y,0.000000,1.0000000*y,0.300000\n  open\n"},
      {"default torus", [] { return SimpleShapesMake<PTorus>("T"); }, "  0.750000,0.250000\n"},
      {"sturm torus",
       [] {
         auto T = SimpleShapesMake<PTorus>("T");
         T->MajorRadius().SetValue(2.0, -1);
         T->MinorRadius().SetValue(0.125, -1);
         T->SetSturm(true);
         return std::unique_ptr<PShape>(std::move(T));
       },
       "  2.000000,0.125000\n  sturm\n"},
      {"default disc", [] { return SimpleShapesMake<PDisc>("D"); }, "  0,y,1.000000,0.000000\n"},
      {"disc with a hole above its radius",
       [] {
         auto D = SimpleShapesMake<PDisc>("D");
         D->Radius().SetValue(2.0, -1);
         // The hole is limited by the disc's radius when it is read: 5 against a radius of 2 gives
         // 2, so both numbers of the line are 2.000000.
         D->HoleRadius().SetValue(5.0, -1);
         return std::unique_ptr<PShape>(std::move(D));
       },
       "  0,y,2.000000,2.000000\n"},
      {"plane",
       [] {
         auto P = SimpleShapesMake<PPlane>("P");
         // The extents belong to the preview alone. Setting 50 must leave no trace in the script,
         // whose plane is unbounded.
         P->SetXExtents(50.0f);
         return std::unique_ptr<PShape>(std::move(P));
       },
       "  y , 0\n"},
  };
  for (const ScriptCase &Case : Cases) {
    SCOPED_TRACE(Case.Label);
    const std::unique_ptr<PShape> Shape = Case.Build();
    EXPECT_EQ(Items(*Shape), Case.Items);
  }
}

TEST(SimpleShapes, StatementFrameAndRestoredPrecision) {
  auto Cone = SimpleShapesMake<PCone>("Cone1");
  Cone->SetNoShadow(true);
  PPovStream S;
  // Precision sets a new value and returns the one it replaces. The export writes six and seven
  // decimals for itself, and must leave the 3 set here in force when it returns.
  const unsigned int Before = S.Precision(3);
  Cone->ExportPov(S);
  EXPECT_EQ(S.Text(), "cone {  // Cone1\n"
                      "  -0.5000000*y,0.500000,0.5000000*y,0.000000\n"
                      "  no_shadow\n"
                      "}  // end Cone1\n"
                      "\n");
  // Exchanging the value again is how the test reads it: the call returns what the export left
  // behind.
  EXPECT_EQ(S.Precision(Before), 3u);

  // Inside a declaration body the name comment of the opening line is left out.
  auto Torus = SimpleShapesMake<PTorus>("Ring");
  PPovStream Declared;
  Declared.Declaring = true;
  Torus->ExportPov(Declared);
  EXPECT_EQ(Declared.Text(), "#declare Ring =\n"
                             "torus {\n"
                             "  0.750000,0.250000\n"
                             "}  // end Ring\n"
                             "\n");
}

TEST(SimpleShapes, ScriptFollowsTheFrame) {
  RegisterTrackFactories();
  auto Sphere = SimpleShapesMake<PSphere>("S");
  // The order matters: the parameter gets its track and the track its sequence before values are
  // set at frames 0 and 10, so that these become two keys and not one constant.
  auto *Track = new PFloatTrack(TrackInfo());
  Sphere->Radius().SetTrack(Track);
  Track->SetSequence(new PFloatSequence());
  Sphere->Radius().SetValue(1.0, 0);
  Sphere->Radius().SetValue(3.0, 10);
  // Frame 5 lies halfway between the keys, so the radius is 1 + (3 - 1) * 5 / 10 = 2.
  EXPECT_NE(SimpleShapesScript(*Sphere, 5).find("  0.0, 2.000000\n"), std::string::npos);
}

// -------------------------------------------------------------------------------------------------
// Parameters, copies and the interface

TEST(SimpleShapes, ParametersClampWhenRead) {
  auto Cone = SimpleShapesMake<PCone>("K");
  // The lower limit of the base radius depends on the top radius. A new cone has a top radius of
  // 0, so a base of 0 would leave no cone at all and reads as 0.000001.
  Cone->BaseRadius().SetValue(0.0, -1);
  EXPECT_DOUBLE_EQ(Cone->BaseRadius().Value(-1), 0.000001);
  Cone->BaseRadius().SetValue(-2.0, -1);
  EXPECT_DOUBLE_EQ(Cone->BaseRadius().Value(-1), 0.000001);
  // With a top radius of 0.3 the cone may stand on its point, so the same stored 0 now reads as 0.
  Cone->TopRadius().SetValue(0.3, -1);
  Cone->BaseRadius().SetValue(0.0, -1);
  EXPECT_DOUBLE_EQ(Cone->BaseRadius().Value(-1), 0.0);
  // Once the top radius is gone as well, the stored 0 reads as the smallest radius.
  Cone->TopRadius().SetValue(-1.0, -1);
  // The top radius has a plain limit of 0, so -1 reads as 0 and not as the smallest radius.
  EXPECT_DOUBLE_EQ(Cone->TopRadius().Value(-1), 0.0);
  EXPECT_DOUBLE_EQ(Cone->BaseRadius().Value(-1), 0.000001);

  auto Disc = SimpleShapesMake<PDisc>("D");
  // The hole reads within 0 and the disc's radius, which is 1 by default: -0.5 becomes 0 and 1.5
  // becomes 1.
  Disc->HoleRadius().SetValue(-0.5, -1);
  EXPECT_DOUBLE_EQ(Disc->HoleRadius().Value(-1), 0.0);
  Disc->HoleRadius().SetValue(1.5, -1);
  EXPECT_DOUBLE_EQ(Disc->HoleRadius().Value(-1), 1.0);

  auto Box = SimpleShapesMake<PBox>("B");
  Box->LengthY().SetValue(-4.0, -1);
  EXPECT_DOUBLE_EQ(Box->LengthY().Value(-1), 0.000001);

  auto Plane = SimpleShapesMake<PPlane>("P");
  // The extents are plain floats and not parameters, and their setters do the limiting: 0.5 and -3
  // are stored as 1. The third value, 1, is the limit itself and passes unchanged.
  for (float Value : {0.5f, -3.0f, 1.0f}) {
    Plane->SetXExtents(Value);
    Plane->SetZExtents(Value);
    EXPECT_EQ(Plane->XExtents(), 1.0f);
    EXPECT_EQ(Plane->ZExtents(), 1.0f);
  }
  Plane->SetZExtents(7.5f);
  EXPECT_EQ(Plane->ZExtents(), 7.5f);
}

TEST(SimpleShapes, CrossChecksRefuseOtherParameters) {
  auto Cone = SimpleShapesMake<PCone>("K");
  auto Disc = SimpleShapesMake<PDisc>("D");
  // Validate is handed the address of the parameter being read. The height is not limited by
  // another parameter of the cone, nor the radius by another of the disc, so asking for either has
  // to fail a check with exactly this text.
  EXPECT_EQ(FailureText([&] { Cone->Validate(1.0, -1, &Cone->Height()); }),
            CheckText("false", "RVLCone", 578));
  EXPECT_EQ(FailureText([&] { Disc->Validate(1.0, -1, &Disc->Radius()); }),
            CheckText("false", "RVLDisc", 225));
}

// Captions of the parameters that a shape adds to those of PShape, in the order its interface
// lists them.
std::vector<std::string> OwnParameterNames(PModel &Shape) {
  std::vector<PParameter *> Parameters;
  Shape.Interface().GetParameters(Parameters);
  std::vector<PParameter *> Base;
  // The qualified name bypasses the virtual call and yields the base class's part of the list
  // alone. Its length tells where the shape's own entries begin.
  static_cast<PShape::PInterface &>(Shape.Interface()).PShape::PInterface::GetParameters(Base);
  std::vector<std::string> Names;
  // This holds as long as an interface lists the base's parameters first. Were its own put in
  // front, the tail would show base captions and the comparison would fail.
  for (std::size_t i = Base.size(); i < Parameters.size(); ++i)
    Names.push_back(Parameters[i]->Interface().Caption());
  return Names;
}

TEST(SimpleShapes, InterfacesListTheirParametersAfterTheShapes) {
  using Names = std::vector<std::string>;
  auto Box = SimpleShapesMake<PBox>("B");
  auto Cone = SimpleShapesMake<PCone>("K");
  auto Torus = SimpleShapesMake<PTorus>("T");
  auto Disc = SimpleShapesMake<PDisc>("D");
  auto Plane = SimpleShapesMake<PPlane>("P");
  EXPECT_EQ(OwnParameterNames(*Box), (Names{"length.x", "length.y", "length.z"}));
  EXPECT_EQ(OwnParameterNames(*Cone), (Names{"base_radius", "top_radius", "height"}));
  EXPECT_EQ(OwnParameterNames(*Torus), (Names{"major_radius", "minor_radius"}));
  EXPECT_EQ(OwnParameterNames(*Disc), (Names{"radius", "hole_radius"}));
  // The plane's two extents are not parameters, so it adds nothing to the list.
  EXPECT_EQ(OwnParameterNames(*Plane), Names{});
  EXPECT_EQ(Box->Interface().Owner(), Box.get());
  EXPECT_EQ(Disc->Interface().Owner(), Disc.get());
}

TEST(SimpleShapes, ClonesKeepValuesAndBindTheirParametersToThemselves) {
  auto Cone = SimpleShapesMake<PCone>("K");
  Cone->TopRadius().SetValue(0.3, -1);
  // A base of 0 beside a top of 0.3 is the case in which the base's reading depends on the other
  // radius, so it shows which cone's top radius is asked.
  Cone->BaseRadius().SetValue(0.0, -1);
  Cone->SetOpen(true);
  NullReporter Reporter;
  std::unique_ptr<PCone> Copy(static_cast<PCone *>(Cone->Clone()));
  EXPECT_TRUE(Copy->Open());
  EXPECT_DOUBLE_EQ(Copy->BaseRadius().Value(-1), 0.0);
  // The copy's base radius asks the copy's top radius, not the source's.
  Cone->TopRadius().SetValue(0.0, -1);
  // With both radii of the source at 0, its base reads as the smallest radius. The copy still has
  // its top of 0.3 and so keeps 0.
  EXPECT_DOUBLE_EQ(Cone->BaseRadius().Value(-1), 0.000001);
  EXPECT_DOUBLE_EQ(Copy->BaseRadius().Value(-1), 0.0);
  EXPECT_EQ(Copy->Interface().Owner(), Copy.get());

  auto Disc = SimpleShapesMake<PDisc>("D");
  Disc->HoleRadius().SetValue(0.5, -1);
  std::unique_ptr<PDisc> DiscCopy(static_cast<PDisc *>(Disc->Clone()));
  // Shrinking the source's radius to 0.2 cuts its hole from 0.5 to 0.2. The copy's radius is still
  // 1, so its hole stays at 0.5.
  Disc->Radius().SetValue(0.2, -1);
  EXPECT_DOUBLE_EQ(Disc->HoleRadius().Value(-1), 0.2);
  EXPECT_DOUBLE_EQ(DiscCopy->HoleRadius().Value(-1), 0.5);

  // A drawn sphere's copy builds its own points; either may go first.
  auto Sphere = SimpleShapesMake<PSphere>("S");
  Sphere->Radius().SetValue(2.0, -1);
  // Loading the mesh first means that the clone is taken from a sphere already in use. The 40
  // triangles are the fans of 20 at the two poles.
  EXPECT_EQ(Mesh(*Sphere).Triangles, 40);
  std::unique_ptr<PSphere> SphereCopy(static_cast<PSphere *>(Sphere->Clone()));
  // The source goes before the copy is meshed, so a copy that pointed into the source's data would
  // be caught here.
  Sphere.reset();
  EXPECT_EQ(Mesh(*SphereCopy).Quadrangles, 360);
  EXPECT_DOUBLE_EQ(SphereCopy->Radius().Value(-1), 2.0);

  auto Plane = SimpleShapesMake<PPlane>("P");
  Plane->SetXExtents(3.0f);
  std::unique_ptr<PPlane> PlaneCopy(static_cast<PPlane *>(Plane->Clone()));
  EXPECT_EQ(PlaneCopy->XExtents(), 3.0f);
  EXPECT_EQ(PlaneCopy->ZExtents(), 20.0f);
}

// -------------------------------------------------------------------------------------------------
// Chunks

TEST(SimpleShapes, ChunksEndWithTheShapesOwnFieldsAndLoadBack) {
  // The three lengths differ, so that two of them swapped in the chunk or while loading cannot go
  // unnoticed.
  auto Box = SimpleShapesMake<PBox>("B");
  Box->LengthX().SetValue(1.0, -1);
  Box->LengthY().SetValue(2.0, -1);
  Box->LengthZ().SetValue(3.0, -1);
  auto Sphere = SimpleShapesMake<PSphere>("S");
  Sphere->Radius().SetValue(4.0, -1);
  auto Cylinder = SimpleShapesMake<PCylinder>("C");
  Cylinder->SetOpen(true);
  Cylinder->Height().SetValue(5.0, -1);
  auto Cone = SimpleShapesMake<PCone>("K");
  Cone->TopRadius().SetValue(0.25, -1);
  Cone->SetOpen(true);
  auto Torus = SimpleShapesMake<PTorus>("T");
  Torus->SetSturm(true);
  Torus->MinorRadius().SetValue(0.125, -1);
  auto Disc = SimpleShapesMake<PDisc>("D");
  Disc->HoleRadius().SetValue(0.5, -1);
  auto Plane = SimpleShapesMake<PPlane>("P");
  Plane->SetXExtents(4.0f);
  Plane->SetZExtents(8.0f);

  // Shape points to one of the objects above, which outlive the table. Own is the expected tail of
  // the chunk's body, and Fresh makes a default object to load into, which the caller takes over.
  struct ChunkCase {
    PShape *Shape;
    std::uint32_t Id;
    std::string Own;
    std::function<PShape *()> Fresh;
  };
  // The order of the fields is part of the stored format and does not follow the interface's: the
  // box stores y, x, z, the cone its top before its base, the torus its minor radius first and the
  // plane z before x. The open and sturm flags precede the parameters. A reordered save would no
  // longer match files written earlier.
  const ChunkCase Cases[] = {
      {Box.get(), 0x30250000,
       SaveChunk(Box->LengthY()) + SaveChunk(Box->LengthX()) + SaveChunk(Box->LengthZ()),
       [] { return new PBox(TestDoubles::ModelInfo()); }},
      {Sphere.get(), 0x30000000, SaveChunk(Sphere->Radius()),
       [] { return new PSphere(TestDoubles::ModelInfo()); }},
      {Cylinder.get(), 0x30010000,
       LeBool(true) + SaveChunk(Cylinder->Radius()) + SaveChunk(Cylinder->Height()),
       [] { return new PCylinder(TestDoubles::ModelInfo()); }},
      {Cone.get(), 0x30030000,
       LeBool(true) + SaveChunk(Cone->TopRadius()) + SaveChunk(Cone->BaseRadius()) +
           SaveChunk(Cone->Height()),
       [] { return new PCone(TestDoubles::ModelInfo()); }},
      {Torus.get(), 0x30020000,
       LeBool(true) + SaveChunk(Torus->MinorRadius()) + SaveChunk(Torus->MajorRadius()),
       [] { return new PTorus(TestDoubles::ModelInfo()); }},
      {Disc.get(), 0x30060000, SaveChunk(Disc->Radius()) + SaveChunk(Disc->HoleRadius()),
       [] { return new PDisc(TestDoubles::ModelInfo()); }},
      {Plane.get(), 0x30050000, Le<float>(8.0f) + Le<float>(4.0f),
       [] { return new PPlane(TestDoubles::ModelInfo()); }},
  };
  for (const ChunkCase &Case : Cases) {
    SCOPED_TRACE(Case.Shape->Name());
    EXPECT_EQ(Case.Shape->Identifier(), Case.Id);
    const std::string Chunk = SaveChunk(*Case.Shape);
    EXPECT_EQ(Chunk.substr(0, 4), Le<std::uint32_t>(Case.Id));
    const std::string Body = SaveBody(*Case.Shape);
    // Something of the base class must precede the shape's own fields. Stopping here also keeps
    // the unsigned subtraction on the next line from wrapping round.
    ASSERT_GT(Body.size(), Case.Own.size());
    EXPECT_EQ(Body.substr(Body.size() - Case.Own.size()), Case.Own);
    std::unique_ptr<PShape> Loaded(Case.Fresh());
    LoadChunk(Chunk, *Loaded, 10480);
    // Saving the loaded shape again has to give the same bytes, and its script the same text, so a
    // field that is stored but not read back shows up.
    EXPECT_EQ(SaveBody(*Loaded), Body);
    EXPECT_EQ(SimpleShapesScript(*Loaded), SimpleShapesScript(*Case.Shape));
  }
  // The plane keeps extents below its setters' limit as they are stored.
  const std::string Body = SaveBody(*Plane);
  // The last 8 bytes are the two extents as 4-byte floats, z first. They are replaced by 0.5 and
  // 0.25, which the setters would have raised to 1.
  const std::string Small = Body.substr(0, Body.size() - 8) + Le<float>(0.5f) + Le<float>(0.25f);
  PPlane Loaded(TestDoubles::ModelInfo());
  // Builds the chunk by hand: identifier, length, body and the closing 0xFFFFFFFF. The length
  // counts the body and those four closing bytes.
  LoadChunk(Le<std::uint32_t>(idPlane) + Le<std::uint32_t>(std::uint32_t(Small.size() + 4)) +
                Small + Le<std::uint32_t>(0xFFFFFFFF),
            Loaded, 10480);
  EXPECT_EQ(Loaded.ZExtents(), 0.5f);
  EXPECT_EQ(Loaded.XExtents(), 0.25f);
}

// -------------------------------------------------------------------------------------------------
// Preview meshes

struct MeshCase {
  // Build is a function and not a finished shape because the test needs a new one for each of its
  // four variants.
  const char *Label;
  std::function<std::unique_ptr<PShape>()> Build;
  int Triangles;
  int Quadrangles;
  double Volume; // of the mesh, which approximates the solid's
};

// The volumes are those of the exact solids. Round shapes have 20 sides, so a fan gives 20
// triangles and a strip 20 quadrangles.
std::vector<MeshCase> MeshCases() {
  return {
      {"box 1 x 2 x 3",
       [] {
         auto B = SimpleShapesMake<PBox>("B");
         B->LengthY().SetValue(2.0, -1);
         B->LengthZ().SetValue(3.0, -1);
         return std::unique_ptr<PShape>(std::move(B));
       },
       0, 6, 6.0},
      {"sphere of radius 2",
       [] {
         auto S = SimpleShapesMake<PSphere>("S");
         S->Radius().SetValue(2.0, -1);
         return std::unique_ptr<PShape>(std::move(S));
       },
       40, 360, 32.0 * M_PI / 3.0},
      {"open cylinder",
       [] {
         // Open concerns the script and the drawing; the mesh keeps its caps and stays closed. Two
         // fans make 40 triangles, and three side strips with one strip at each end make 100
         // quadrangles.
         auto C = SimpleShapesMake<PCylinder>("C");
         C->SetOpen(true);
         C->Height().SetValue(2.0, -1);
         return std::unique_ptr<PShape>(std::move(C));
       },
       40, 100, 2.0 * M_PI},
      {"pointed cone", [] { return SimpleShapesMake<PCone>("K"); }, 20, 80, M_PI * 0.25 / 3.0},
      {"truncated open cone",
       [] {
         // The top radius equals the default base radius of 0.5, so the solid is a cylinder of
         // height 1 and volume 0.25 pi. Unlike the pointed cone it has a top cap: 20 more
         // triangles and 20 more quadrangles.
         auto K = SimpleShapesMake<PCone>("K");
         K->TopRadius().SetValue(0.5, -1);
         K->SetOpen(true);
         return std::unique_ptr<PShape>(std::move(K));
       },
       40, 100, M_PI * 0.25},
      {"torus", [] { return SimpleShapesMake<PTorus>("T"); }, 0, 200,
       2.0 * M_PI * M_PI * 0.75 * 0.0625},
  };
}

TEST(SimpleShapes, MeshesAreClosedAndFaceOutwardUnderAnyTransform) {
  for (const MeshCase &Case : MeshCases()) {
    // The two bits of Variant give the four combinations: 0 is plain, 1 mirrored, 2 inverse and 3
    // both.
    for (int Variant = 0; Variant < 4; ++Variant) {
      const bool Mirrored = (Variant & 1) != 0;
      const bool Inverse = (Variant & 2) != 0;
      SCOPED_TRACE(std::string(Case.Label) + (Mirrored ? ", mirrored" : "") +
                   (Inverse ? ", inverse" : ""));
      const std::unique_ptr<PShape> Shape = Case.Build();
      // Moving and turning a closed mesh leaves its volume as it is, so the expected numbers need
      // no adjustment. A mesh with a gap would lose that property.
      Shape->Transform().Translation().X()->SetValue(3.0, -1);
      Shape->Transform().Rotation().Y()->SetValue(30.0, -1);
      if (Mirrored)
        Shape->Transform().Scaling().X()->SetValue(-1.0, -1);
      // A negative scale reverses the winding of the corners, and LoadFaces has to undo that;
      // inversion is meant to turn the faces inward. Variant 3 checks that the two are not
      // confused when they meet.
      Shape->SetInverse(Inverse);
      const MeshResult Result = Mesh(*Shape);
      EXPECT_EQ(Result.Triangles, Case.Triangles);
      EXPECT_EQ(Result.Quadrangles, Case.Quadrangles);
      // A closed surface has no vector area; outward faces enclose a positive volume.
      EXPECT_NEAR(Result.Area.Length(), 0.0, 1e-9);
      const double Expected = Inverse ? -Case.Volume : Case.Volume;
      // The tenth allows for flat faces inside a curved surface. A circle of 20 sides has the area
      // 10 * sin(18 degrees) = 3.09 instead of 3.14, and curvature in a second direction takes off
      // more.
      EXPECT_NEAR(Result.Volume, Expected, std::fabs(Case.Volume) * 0.1);
      EXPECT_EQ(Result.Complemented, Inverse);
      EXPECT_FALSE(Result.OpenMesh);
    }
  }
}

TEST(SimpleShapes, FaceNormalsAndCentres) {
  auto Box = SimpleShapesMake<PBox>("B");
  Box->Transform().Translation().Y()->SetValue(1.0, -1);
  // A negative scale on one axis mirrors the box, so the checks below also cover corners whose
  // order had to be reversed.
  Box->Transform().Scaling().Z()->SetValue(-2.0, -1);
  PFaces Faces;
  NullReporter Reporter;
  Box->LoadFaces(Faces, Reporter, -1);
  ASSERT_EQ(Faces.Faces.size(), 6u);
  for (PFace *Face : Faces.Faces) {
    const auto *Q = static_cast<PQuadrangularFace *>(Face);
    // The normal points from the box's centre through the face, and so do the corners' normals.
    EXPECT_GT((Q->Centre - Vector3D(0.0, 1.0, 0.0)) * Q->Normal, 0.0);
    for (const Vector3D &N : Q->VertexNormals)
      EXPECT_NEAR((N - Q->Normal).Length(), 0.0, 1e-12);
    // Wound counter-clockwise seen from outside.
    EXPECT_GT(((Q->Vertices[1] - Q->Vertices[0]) ^ (Q->Vertices[2] - Q->Vertices[0])) * Q->Normal,
              0.0);
    // The centre is the mean of the first three corners and not of all four. For a unit square
    // with corners (0,0), (1,0), (1,1), (0,1) that is (2/3, 1/3) and not (1/2, 1/2).
    EXPECT_NEAR((Q->Centre - (Q->Vertices[0] + Q->Vertices[1] + Q->Vertices[2]) / 3.0).Length(),
                0.0, 1e-12);
  }
}

TEST(SimpleShapes, PlaneMeshIsOneUnboundedQuadrangle) {
  for (bool Inverse : {false, true}) {
    SCOPED_TRACE(Inverse);
    auto Plane = SimpleShapesMake<PPlane>("P");
    Plane->SetInverse(Inverse);
    Plane->SetXExtents(2.0f);
    PFaces Faces;
    // Starts as true so that the plane has to clear it. It does so for the inverse plane as well,
    // where a closed shape would set it.
    Faces.Complemented = true;
    NullReporter Reporter;
    Plane->LoadFaces(Faces, Reporter, -1);
    ASSERT_EQ(Faces.Faces.size(), 1u);
    EXPECT_TRUE(Faces.OpenMesh);
    EXPECT_FALSE(Faces.Complemented);
    const auto *Q = static_cast<PQuadrangularFace *>(Faces.Faces.front());
    EXPECT_DOUBLE_EQ(Q->Normal[1], Inverse ? -1.0 : 1.0);
    // Corners lie at plus and minus the extent, so 2 is half the width. The sign is dropped
    // because the test does not fix which corner comes first; z keeps the default extent of 20.
    EXPECT_DOUBLE_EQ(std::fabs(Q->Vertices[0][0]), 2.0);
    EXPECT_DOUBLE_EQ(std::fabs(Q->Vertices[0][2]), 20.0);
  }
  // The disc is a patch: no faces.
  auto Disc = SimpleShapesMake<PDisc>("D");
  EXPECT_EQ(Mesh(*Disc).Triangles + Mesh(*Disc).Quadrangles, 0);
}

TEST(SimpleShapes, MeshesFollowChangedSizes) {
  auto Cone = SimpleShapesMake<PCone>("K");
  auto Cylinder = SimpleShapesMake<PCylinder>("C");
  auto Torus = SimpleShapesMake<PTorus>("T");
  // These first meshes fill the cached geometry. Without them the sizes below would be built for
  // the first time, and a cache that missed a change would not be noticed.
  Mesh(*Cone);
  Mesh(*Cylinder);
  Mesh(*Torus);
  Cone->Height().SetValue(2.0, -1);
  Cylinder->Radius().SetValue(2.0, -1);
  Torus->MinorRadius().SetValue(0.5, -1);
  // The tolerances are narrower than the effect of an outdated cache: the cone would still measure
  // about 0.26 instead of 0.52, the cylinder 3.1 instead of 12.6 and the torus 0.9 instead of 3.7.
  EXPECT_NEAR(Mesh(*Cone).Volume, M_PI * 0.25 * 2.0 / 3.0, 0.05);
  EXPECT_NEAR(Mesh(*Cylinder).Volume, 4.0 * M_PI, 0.5);
  EXPECT_NEAR(Mesh(*Torus).Volume, 2.0 * M_PI * M_PI * 0.75 * 0.25, 0.5);
}

// The first corner of the first face of the shape's mesh.
Vector3D FirstCorner(PShape &Shape) {
  // Needs a mesh whose first face is a quadrangle, since neither an empty list nor the type is
  // checked. The torus, made of quadrangles throughout, meets this.
  PFaces Faces;
  NullReporter Reporter;
  Shape.LoadFaces(Faces, Reporter, -1);
  return static_cast<PQuadrangularFace *>(Faces.Faces.front())->Vertices[0];
}

TEST(SimpleShapes, CachedGeometryIsRebuiltOnlyForARealChange) {
  auto Torus = SimpleShapesMake<PTorus>("T");
  const Vector3D Built = FirstCorner(*Torus);
  // Below the threshold the cached grid stays as it was built.
  Torus->MinorRadius().SetValue(0.25 + 0.0000005, -1);
  // Compared with exactly 0: a change of 0.0000005 must return the very same points, not merely
  // close ones.
  EXPECT_EQ((FirstCorner(*Torus) - Built).Length(), 0.0);
  Torus->MinorRadius().SetValue(0.5, -1);
  // Doubling the minor radius moves a point of the tube 0.25 away from the tube's centre line,
  // hence the bound of 0.2.
  EXPECT_GT((FirstCorner(*Torus) - Built).Length(), 0.2);
  // A copy has its own grid from the start, built for the copied radii.
  std::unique_ptr<PTorus> Copy(static_cast<PTorus *>(Torus->Clone()));
  EXPECT_EQ((FirstCorner(*Copy) - FirstCorner(*Torus)).Length(), 0.0);
}

// -------------------------------------------------------------------------------------------------
// Bounding boxes

TEST(SimpleShapes, UntransformedBoundingBoxes) {
  // Max is enough to describe the box, as these shapes are centred on the origin and Min is its
  // negative.
  struct BoxCase {
    std::unique_ptr<PShape> Shape;
    Vector3D Max;
  };
  auto Wide = SimpleShapesMake<PBox>("B");
  Wide->LengthX().SetValue(2.0, -1);
  auto Cone = SimpleShapesMake<PCone>("K");
  // The wider end decides: a top of 0.75 above the default base of 0.5 gives 0.75 in x and z.
  Cone->TopRadius().SetValue(0.75, -1);
  // The disc and the plane are flat, yet their boxes are expected to reach 0.5 above and below, so
  // they have a height in y.
  auto Disc = SimpleShapesMake<PDisc>("D");
  Disc->Radius().SetValue(3.0, -1);
  auto Plane = SimpleShapesMake<PPlane>("P");
  Plane->SetZExtents(5.0f);
  // A plain array can take over the unique_ptrs by moving them; a vector filled from such a list
  // would have to copy them. The torus reaches 0.75 + 0.25 = 1 sideways and 0.25 upwards.
  BoxCase Cases[] = {
      {std::move(Wide), Vector3D(1.0, 0.5, 0.5)},
      {SimpleShapesMake<PSphere>("S"), Vector3D(1.0, 1.0, 1.0)},
      {SimpleShapesMake<PCylinder>("C"), Vector3D(1.0, 0.5, 1.0)},
      {SimpleShapesMake<PCone>("K0"), Vector3D(0.5, 0.5, 0.5)},
      {std::move(Cone), Vector3D(0.75, 0.5, 0.75)},
      {SimpleShapesMake<PTorus>("T"), Vector3D(1.0, 0.25, 1.0)},
      {std::move(Disc), Vector3D(3.0, 0.5, 3.0)},
      {std::move(Plane), Vector3D(20.0, 0.5, 5.0)},
  };
  for (const BoxCase &Case : Cases) {
    SCOPED_TRACE(Case.Shape->Name());
    PBoundingBox Box;
    Case.Shape->GetUntransformedBoundingBox(Box, -1);
    ASSERT_TRUE(Box.Initialized());
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(Box.Max()[i], Case.Max[i], 1e-6);
      EXPECT_NEAR(Box.Min()[i], -Case.Max[i], 1e-6);
    }
  }
}

// -------------------------------------------------------------------------------------------------
// Drawing

struct DrawCase {
  const char *Label;
  std::function<std::unique_ptr<PShape>()> Build;
  int Triangles; // as the feedback pass reports them: a quadrangle counts as two
};

TEST(SimpleShapes, DrawingInTheOffscreenContext) {
  // The context has to exist before the first OpenGL call and lasts until the test ends.
  Testing::POffscreenContext Context;
  const DrawCase Cases[] = {
      {"box", [] { return SimpleShapesMake<PBox>("B"); }, 12},
      // Two fans of 20 and 18 strips of 20 quadrangles.
      {"sphere", [] { return SimpleShapesMake<PSphere>("S"); }, 760},
      // Three side strips, and at each end a fan and a strip.
      {"cylinder", [] { return SimpleShapesMake<PCylinder>("C"); }, 240},
      {"open cylinder",
       [] {
         auto C = SimpleShapesMake<PCylinder>("C");
         C->SetOpen(true);
         return std::unique_ptr<PShape>(std::move(C));
       },
       120},
      // A pointed cone has no top cap.
      {"cone", [] { return SimpleShapesMake<PCone>("K"); }, 180},
      {"torus", [] { return SimpleShapesMake<PTorus>("T"); }, 400},
      // A fan to the middle ring and one strip.
      {"disc", [] { return SimpleShapesMake<PDisc>("D"); }, 60},
      {"disc with a hole",
       [] {
         // With a hole there is no fan at the centre. The 80 triangles are two strips of 20
         // quadrangles, each counted twice.
         auto D = SimpleShapesMake<PDisc>("D");
         D->HoleRadius().SetValue(0.5, -1);
         return std::unique_ptr<PShape>(std::move(D));
       },
       80},
      {"plane", [] { return SimpleShapesMake<PPlane>("P"); }, 2},
  };
  for (const DrawCase &Case : Cases) {
    SCOPED_TRACE(Case.Label);
    const std::unique_ptr<PShape> Shape = Case.Build();
    // Feedback reports polygons after clipping, so a shape reaching out of the view would give
    // another count. A scale of 0.4 keeps the unit-sized shapes inside.
    Shape->Transform().Scaling().X()->SetValue(0.4, -1);
    Shape->Transform().Scaling().Y()->SetValue(0.4, -1);
    Shape->Transform().Scaling().Z()->SetValue(0.4, -1);
    if (std::string(Case.Label) == "plane") {
      // The plane's extents of 20 need a smaller scale: 20 * 0.02 is again 0.4.
      Shape->Transform().Scaling().X()->SetValue(0.02, -1);
      Shape->Transform().Scaling().Z()->SetValue(0.02, -1);
    }
    // The full tessellation: drawn a few pixels across, a sphere or a cylinder has fewer.
    PRenderInfo Info;
    Info.FullyDrawnModel = Shape.get();
    const auto Primitives = Testing::POffscreenContext::Feedback([&] {
      glPushMatrix();
      int Name = 0;
      Shape->Draw(Info, nullptr, Name);
      glPopMatrix();
    });
    int Triangles = 0;
    // Tokens for anything but polygons are skipped; the comparison adds 1 or 0.
    for (const auto &P : Primitives)
      Triangles += P.Token == GL_POLYGON_TOKEN;
    EXPECT_EQ(Triangles, Case.Triangles);
    EXPECT_EQ(Testing::POffscreenContext::Error(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

// The unit sphere does not depend on the sphere: a scene of many spheres holds its points once,
// not a table of 380 points (9,120 bytes) in each sphere drawn.
TEST(SimpleShapes, DrawnSpheresShareOnePointTable) {
  Testing::POffscreenContext Context;
  constexpr int Count = 1000;
  std::vector<std::unique_ptr<PSphere>> Spheres;
  // Makes Count + 1 spheres, one of them for the warm-up. They exist before the first measurement,
  // so the difference holds what drawing adds and not the objects themselves.
  for (int i = 0; i <= Count; ++i)
    Spheres.push_back(SimpleShapesMake<PSphere>("S" + std::to_string(i)));
  PRenderInfo Info;
  // Every face culled, so that Mesa keeps no rasterised scene of its own while the spheres draw.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT_AND_BACK);
  const auto DrawSphere = [&Info](const PSphere &Sphere) {
    glPushMatrix();
    glScalef(0.1f, 0.1f, 0.1f);
    int Name = 0;
    Sphere.Draw(Info, nullptr, Name);
    glPopMatrix();
  };
  // The first sphere drawn makes what a first drawing makes once, in the kernel and in Mesa.
  DrawSphere(*Spheres.front());
  glFinish();
  const std::size_t Before = HeapBytesInUse();
  for (int i = 1; i <= Count; ++i)
    DrawSphere(*Spheres[static_cast<std::size_t>(i)]);
  glFinish();
  const std::size_t After = HeapBytesInUse();
  // Converted before subtracting, since the heap may also have shrunk and an unsigned difference
  // would wrap to a huge number.
  const double PerSphere = (static_cast<double>(After) - static_cast<double>(Before)) / Count;
  // The limit leaves room for small change but lies far below the 9,120 bytes of a table of its
  // own.
  EXPECT_LT(PerSphere, 1024.0);
  EXPECT_EQ(Testing::POffscreenContext::Error(), static_cast<GLenum>(GL_NO_ERROR));
}

// Mesa's software renderer keeps what it sorted of a frame for drawing until it reuses that
// memory for a later frame: a frame of thousands of spheres left tens of megabytes behind it for
// as long as the view showed something small afterwards. The views' context rules have the
// drawings hand their work over every 8192 vertices under that renderer; so does this test.
TEST(SimpleShapes, DrawnSpheresLeaveLittleOfTheirFrameBehind) {
  Testing::POffscreenContext Context(128, 128);
  const std::size_t Before = PSharedTessellation::VerticesPerFlush();
  PSharedTessellation::SetVerticesPerFlush(8192);
  // The setting is static and would carry over into other tests, so the destructor puts the former
  // value back however this one is left.
  struct PRestore {
    std::size_t Value;
    ~PRestore() { PSharedTessellation::SetVerticesPerFlush(Value); }
  } Restore{Before};
  constexpr int Count = 500;
  // One sphere is drawn again and again, so growth of the heap comes from the drawing and not from
  // more objects.
  auto Sphere = SimpleShapesMake<PSphere>("S");
  PRenderInfo Info;
  const auto Frame = [&](int Spheres) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (int i = 0; i < Spheres; ++i) {
      glPushMatrix();
      glScalef(0.1f, 0.1f, 0.1f);
      int Name = 0;
      Sphere->Draw(Info, nullptr, Name);
      glPopMatrix();
    }
    glFinish();
  };
  // The first frame makes what a first drawing makes once, in the kernel and in Mesa.
  Frame(1);
  const std::size_t HeapBefore = HeapBytesInUse();
  Frame(Count);
  const double KeptMiB =
      (static_cast<double>(HeapBytesInUse()) - static_cast<double>(HeapBefore)) / (1024.0 * 1024.0);
  // Over 500 spheres, 8 MiB is roughly 16 KiB for each one drawn.
  EXPECT_LT(KeptMiB, 8.0);
  EXPECT_EQ(Testing::POffscreenContext::Error(), static_cast<GLenum>(GL_NO_ERROR));
}

// The preview geometry of a torus, cone, disc or superellipsoid depends on its sizes alone: a
// scene of many shapes of one size, as a loop of a script makes them, holds it once and not a
// table of points in each shape (9,600 bytes a torus, 3,360 a cone, 1,440 a disc and 18,240 a
// superellipsoid). A box, which keeps no geometry, is the measure of what a shape holds anyway.
TEST(SimpleShapes, DrawnShapesOfOneSizeShareTheirGeometry) {
  Testing::POffscreenContext Context;
  constexpr int Count = 100;
  PRenderInfo Info;
  // Every face culled, so that Mesa keeps no rasterised scene of its own while the shapes draw.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT_AND_BACK);
  using Maker = std::function<std::unique_ptr<PShape>(const std::string &)>;
  // The heap that each of Count shapes, made and drawn, adds to a scene that holds one already.
  const auto BytesPerShape = [&Info](const Maker &Make) {
    const auto MakeAndDraw = [&](const std::string &Name) {
      std::unique_ptr<PShape> Shape = Make(Name);
      glPushMatrix();
      int Names = 0;
      Shape->Draw(Info, nullptr, Names);
      glPopMatrix();
      // Mesa holds what it was handed until the frame is sent, a few kilobytes a drawing call:
      // sent at once, it holds none of it when the shapes are counted.
      glFinish();
      return Shape;
    };
    // Stays alive until the measurement is over, so the geometry shared by this size is paid for
    // before the counting starts.
    const std::unique_ptr<PShape> First = MakeAndDraw("First");
    std::vector<std::unique_ptr<PShape>> Shapes;
    // Reserved before the first measurement; otherwise the growth of the vector would be charged
    // to the shapes.
    Shapes.reserve(Count);
    const std::size_t Before = HeapBytesInUse();
    for (int i = 0; i < Count; ++i)
      Shapes.push_back(MakeAndDraw("S" + std::to_string(i)));
    const std::size_t After = HeapBytesInUse();
    return (static_cast<double>(After) - static_cast<double>(Before)) / Count;
  };
  // What a shape without geometry costs, to be taken off the others' figures below.
  const double Box = BytesPerShape(SimpleShapesMakeShape<PBox>);
  const struct {
    const char *Label;
    Maker Make;
  } Cases[] = {{"torus", SimpleShapesMakeShape<PTorus>},
               {"cone", SimpleShapesMakeShape<PCone>},
               {"disc", SimpleShapesMakeShape<PDisc>},
               {"superellipsoid", SimpleShapesMakeShape<PSuperEllipsoid>}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Label);
    // The smallest table in question, the disc's 1,440 bytes, is well above 512, so a single table
    // kept in each shape would fail.
    EXPECT_LT(BytesPerShape(Case.Make) - Box, 512.0);
  }
  EXPECT_EQ(Testing::POffscreenContext::Error(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(SimpleShapes, BoxSendsNormalsOnlyWithLighting) {
  Testing::POffscreenContext Context;
  auto Box = SimpleShapesMake<PBox>("B");
  for (bool Lighting : {false, true}) {
    SCOPED_TRACE(Lighting);
    PRenderInfo Info;
    Info.Lighting = Lighting;
    // A recognisable normal set beforehand: without lighting it must still be current after the
    // drawing. Its parts are exact in binary, so they can be compared without a tolerance.
    glNormal3f(0.25f, 0.5f, 0.75f);
    int Name = 0;
    glPushMatrix();
    Box->Draw(Info, nullptr, Name);
    glPopMatrix();
    GLfloat Normal[3];
    glGetFloatv(GL_CURRENT_NORMAL, Normal);
    // OpenGL keeps the last normal it was sent. With lighting that is the normal of the box's last
    // face, which points along negative x.
    EXPECT_EQ(Normal[0], Lighting ? -1.0f : 0.25f);
    EXPECT_EQ(Normal[1], Lighting ? 0.0f : 0.5f);
  }
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
