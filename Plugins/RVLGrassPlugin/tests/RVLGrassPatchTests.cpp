// The grass patch as a kernel shape: defaults and clamps, its record, its blade textures as
// subjects, copies and its box.

#include "Plugins/RVLGrassPlugin/RVLGrassPatch.h"

#include "Tavrel_Kernel/testsupport/RVLObjectTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

namespace RVL {
namespace {

using AnimationTest::Le;
using AnimationTest::LoadChunk;
using AnimationTest::SaveChunk;

PShapePluginInterfaceInfoInitStruct GrassInit() {
  PShapePluginInterfaceInfoInitStruct Init;
  Init.DefaultName = "GrassPatch";
  // The struct has a Caption of its own that hides the one inherited from
  // PObjectInterfaceInfoInitStruct. The qualified name reaches the inherited one, and the plain
  // Caption two lines below sets the other, so neither assignment overwrites the other.
  Init.PObjectInterfaceInfoInitStruct::Caption = "grass patch";
  Init.Name = "grass plugin";
  Init.Caption = "grass";
  Init.PluginIdentifier = GrassPluginIdentifier;
  Init.Version = GrassPluginVersion;
  Init.OldestCompatibleVersion = GrassPluginOldestCompatibleVersion;
  return Init;
}

// What the program and the plug-in register: the kernel's classes and the grass factory.
void InstallFactories() {
  SceneFileTest::InstallFactories();
  TestDoubles::InstallTestFactories();
  PShapePluginFactoryCollection &Plugins = PFactories::Factories().ShapePluginFactories();
  // The collection is reached through the shared PFactories::Factories(), and NewPatch() runs this
  // for every patch it makes. The check keeps the identifier from being registered a second time.
  if (!Plugins.IsFactoryInstalled(GrassPluginIdentifier))
    Plugins.RegisterFactory(GrassPluginIdentifier, new PGrassPluginFactory(GrassInit()));
}

// Installs the factories first, so a test that starts here does not depend on another test having
// run. The static_cast relies on GrassPluginIdentifier being registered with the grass factory.
// The caller owns the patch.
std::unique_ptr<PGrassPatch> NewPatch() {
  InstallFactories();
  return std::unique_ptr<PGrassPatch>(static_cast<PGrassPatch *>(
      PFactories::Factories().ShapePluginFactories().Create(GrassPluginIdentifier)));
}

// Fixes the width at four bytes: a plain int such as 22, or the result of a size calculation, is
// converted to 32 bits before it is encoded.
std::string Le32(std::uint32_t Value) { return Le(Value); }

// Returns the text of the failed check, or an empty string if the action passes. Callers search
// the result for the check's condition, and a search in an empty string finds nothing, so a check
// that never fires fails the test too. Exceptions of another type are not caught here.
std::string FailedCheck(const std::function<void()> &Action) {
  try {
    Action();
  } catch (const EAssertionFailed &Error) {
    return Error.what();
  }
  return "";
}

TEST(GrassPatch, NewPatchDefaults) {
  std::unique_ptr<PGrassPatch> Patch = NewPatch();
  EXPECT_EQ(Patch->Name(), "GrassPatch");
  EXPECT_EQ(Patch->Identifier(), 0x50100000u);
  // Pairs each accessor with its caption and default. The LastBlade accessors carry captions that
  // begin with "second_blade", so the two namings meet in this table.
  const struct {
    const char *Name;
    const PFloatParameter &Parameter;
    double Value;
  } Parameters[] = {
      {"length.x", Patch->LengthX(), 1.0},
      {"length.z", Patch->LengthZ(), 1.0},
      {"density", Patch->Density(), 10.0},
      {"position_deviation", Patch->PositionDeviation(), 0.25},
      {"height_deviation", Patch->HeightDeviation(), 0.25},
      {"width_deviation", Patch->WidthDeviation(), 0.25},
      {"rotation_deviation", Patch->RotationDeviation(), 1.0},
      {"first_blade_height", Patch->FirstBladeHeight(), 0.7},
      {"first_blade_base_width", Patch->FirstBladeBaseWidth(), 0.07},
      {"first_blade_tip_width", Patch->FirstBladeTipWidth(), 0.0},
      {"second_blade_height", Patch->LastBladeHeight(), 0.9},
      {"second_blade_base_width", Patch->LastBladeBaseWidth(), 0.09},
      {"second_blade_tip_width", Patch->LastBladeTipWidth(), 0.005},
      {"blade_rotation", Patch->BladeRotation(), 0.0},
  };
  for (const auto &P : Parameters) {
    SCOPED_TRACE(P.Name);
    // Interface() needs a non-const parameter, while the table holds const references. The cast is
    // well defined because the patch behind them is not const.
    EXPECT_EQ(const_cast<PFloatParameter &>(P.Parameter).Interface().Caption(), P.Name);
    EXPECT_NEAR(P.Parameter.Value(-1), P.Value, 1e-6);
  }
  EXPECT_EQ(Patch->LevelOfDetail(), 1);
  EXPECT_EQ(Patch->BladeType(), 1);
  EXPECT_EQ(Patch->BladeSegments(), 12);
  EXPECT_EQ(Patch->IntermediatedBlades(), 10);
  EXPECT_EQ(Patch->Seed(), 0);
  EXPECT_EQ(Patch->FirstBladeTexture(), nullptr);
  EXPECT_EQ(Patch->LastBladeTexture(), nullptr);
  EXPECT_FALSE(Patch->UVMapped());
  EXPECT_EQ(Patch->ModelColor().Green(), 1.0f);
  // One comparison covers both channels: as long as neither is negative, a sum of zero means that
  // each is zero.
  EXPECT_EQ(Patch->ModelColor().Red() + Patch->ModelColor().Blue(), 0.0f);
  EXPECT_DOUBLE_EQ(Patch->CurvaturePoint(0, 0).Height, 0.5);
  EXPECT_DOUBLE_EQ(Patch->CurvaturePoint(0, 1).Bend, 0.2);
  EXPECT_DOUBLE_EQ(Patch->CurvaturePoint(1, 0).Bend, 0.2);
  EXPECT_DOUBLE_EQ(Patch->CurvaturePoint(1, 1).Height, 0.9);

  std::vector<PParameter *> Listed;
  Patch->Interface().GetParameters(Listed);
  // Only the last 14 entries are compared, so parameters listed ahead of them do not matter. The
  // assertion must stop the test on a shorter list, because the unsigned Listed.size() - 14 would
  // wrap to a huge index.
  ASSERT_GE(Listed.size(), 14u);
  std::vector<std::string> Tail;
  for (std::size_t i = Listed.size() - 14; i < Listed.size(); ++i)
    Tail.push_back(Listed[i]->Interface().Caption());
  // The order is part of the expectation and differs from the table above: here rotation_deviation
  // comes before the height and width deviations.
  EXPECT_EQ(Tail, (std::vector<std::string>{
                      "length.x", "length.z", "density", "position_deviation", "rotation_deviation",
                      "height_deviation", "width_deviation", "first_blade_height",
                      "first_blade_base_width", "first_blade_tip_width", "second_blade_height",
                      "second_blade_base_width", "second_blade_tip_width", "blade_rotation"}));
}

TEST(GrassPatch, SettersClamp) {
  std::unique_ptr<PGrassPatch> Patch = NewPatch();
  // Each row calls a setter through a member pointer with a value just or far outside the range
  // and reads back the nearest bound. The rows pin 3..20 for segments, 2..32 for intermediated
  // blades, 0..30000 for the seed, 0..2 for the level of detail and 0..1 for the blade type.
  const struct {
    void (PGrassPatch::*Set)(int);
    int (PGrassPatch::*Get)() const;
    int Given, Stored;
  } Cases[] = {
      {&PGrassPatch::SetBladeSegments, &PGrassPatch::BladeSegments, 2, 3},
      {&PGrassPatch::SetBladeSegments, &PGrassPatch::BladeSegments, 21, 20},
      {&PGrassPatch::SetIntermediatedBlades, &PGrassPatch::IntermediatedBlades, 1, 2},
      {&PGrassPatch::SetIntermediatedBlades, &PGrassPatch::IntermediatedBlades, 40, 32},
      {&PGrassPatch::SetSeed, &PGrassPatch::Seed, -5, 0},
      {&PGrassPatch::SetSeed, &PGrassPatch::Seed, 30001, 30000},
      {&PGrassPatch::SetLevelOfDetail, &PGrassPatch::LevelOfDetail, 3, 2},
      {&PGrassPatch::SetLevelOfDetail, &PGrassPatch::LevelOfDetail, -1, 0},
      {&PGrassPatch::SetBladeType, &PGrassPatch::BladeType, -1, 0},
      {&PGrassPatch::SetBladeType, &PGrassPatch::BladeType, 2, 1},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Given);
    ((*Patch).*C.Set)(C.Given);
    EXPECT_EQ(((*Patch).*C.Get)(), C.Stored);
  }

  const double NaN = std::numeric_limits<double>::quiet_NaN();
  // The lower bound depends on the index: zeros are stored as 0.001 at index 0 but stay 0.0 at
  // index 1. Above, 1.5 becomes 1.0. NaN ends at the lower bound of its index, so {NaN, 0.4} at
  // 1/1 gives a height of 0.0 and {0.3, NaN} at 1/0 gives a bend of 0.001, while the valid half of
  // the pair is kept.
  const struct {
    PCurvaturePoint Given;
    int Curve, Index;
    PCurvaturePoint Stored;
  } Points[] = {
      {{0.0, 0.0}, 0, 0, {0.001, 0.001}}, {{0.0, 0.0}, 0, 1, {0.0, 0.0}},
      {{1.5, -2.0}, 1, 1, {1.0, 0.0}},    {{NaN, 0.4}, 1, 1, {0.0, 0.4}},
      {{0.3, NaN}, 1, 0, {0.3, 0.001}},
  };
  for (const auto &P : Points) {
    SCOPED_TRACE(std::to_string(P.Curve) + "/" + std::to_string(P.Index));
    Patch->SetCurvaturePoint(P.Given, P.Curve, P.Index);
    EXPECT_DOUBLE_EQ(Patch->CurvaturePoint(P.Curve, P.Index).Height, P.Stored.Height);
    EXPECT_DOUBLE_EQ(Patch->CurvaturePoint(P.Curve, P.Index).Bend, P.Stored.Bend);
  }
  // Indices are checked, not clamped. Both are out of range here, and the message has to name
  // Curve, which pins that Curve is checked before Index.
  EXPECT_NE(
      FailedCheck([&] { Patch->SetCurvaturePoint({}, 2, 5); }).find("'Curve >= 0 && Curve <= 1'"),
      std::string::npos);
  EXPECT_NE(FailedCheck([&] { Patch->CurvaturePoint(0, -1); }).find("'Index >= 0 && Index <= 1'"),
            std::string::npos);
}

// The box is centred on the origin, so lengths of 2 and 4 give x from -1 to 1 and z from -2 to 2.
// A blade height of 5 still leaves y at -0.1 to 0.1.
TEST(GrassPatch, BoundingBoxCoversTheGroundOnly) {
  std::unique_ptr<PGrassPatch> Patch = NewPatch();
  Patch->LengthX().SetValue(2.0, -1);
  Patch->LengthZ().SetValue(4.0, -1);
  Patch->LastBladeHeight().SetValue(5.0, -1);
  PBoundingBox Box;
  Patch->GetUntransformedBoundingBox(Box, -1);
  EXPECT_EQ(Box.Min(), Vector3D(-1.0, -0.1, -2.0));
  EXPECT_EQ(Box.Max(), Vector3D(1.0, 0.1, 2.0));
}

// A patch with every setting changed away from its default.
void ChangeEverything(PGrassPatch &Patch) {
  Patch.LengthX().SetValue(2.5, -1);
  Patch.Density().SetValue(3.0, -1);
  Patch.RotationDeviation().SetValue(0.5, -1);
  Patch.LastBladeTipWidth().SetValue(0.02, -1);
  Patch.BladeRotation().SetValue(30.0, -1);
  Patch.ModelColor().SetRed(0.5f);
  Patch.SetLevelOfDetail(2);
  Patch.SetBladeType(0);
  Patch.SetBladeSegments(7);
  Patch.SetSeed(1161);
  Patch.SetIntermediatedBlades(5);
  Patch.SetUVMapped(true);
  // Only points 0/0 and 1/1 are moved. Points 0/1 and 1/0 keep their defaults, which show up as
  // 0.8, 0.2 and 0.5, 0.2 in the middle of the expected record tail.
  Patch.SetCurvaturePoint({0.25, 0.75}, 0, 0);
  Patch.SetCurvaturePoint({1.0, 0.125}, 1, 1);
}

// Compares with exact equality, so a value that changes at all on its way through a record is
// reported. A setting added to ChangeEverything() has to be added here as well, or its round trip
// goes unnoticed.
void ExpectSameSettings(const PGrassPatch &A, const PGrassPatch &B) {
  EXPECT_EQ(A.LengthX().Value(-1), B.LengthX().Value(-1));
  EXPECT_EQ(A.Density().Value(-1), B.Density().Value(-1));
  EXPECT_EQ(A.RotationDeviation().Value(-1), B.RotationDeviation().Value(-1));
  EXPECT_EQ(A.LastBladeTipWidth().Value(-1), B.LastBladeTipWidth().Value(-1));
  EXPECT_EQ(A.BladeRotation().Value(-1), B.BladeRotation().Value(-1));
  EXPECT_EQ(A.ModelColor().Red(), B.ModelColor().Red());
  EXPECT_EQ(A.LevelOfDetail(), B.LevelOfDetail());
  EXPECT_EQ(A.BladeType(), B.BladeType());
  EXPECT_EQ(A.BladeSegments(), B.BladeSegments());
  EXPECT_EQ(A.Seed(), B.Seed());
  EXPECT_EQ(A.IntermediatedBlades(), B.IntermediatedBlades());
  EXPECT_EQ(A.UVMapped(), B.UVMapped());
  for (int Curve = 0; Curve < 2; ++Curve)
    for (int Index = 0; Index < 2; ++Index) {
      EXPECT_EQ(A.CurvaturePoint(Curve, Index).Height, B.CurvaturePoint(Curve, Index).Height);
      EXPECT_EQ(A.CurvaturePoint(Curve, Index).Bend, B.CurvaturePoint(Curve, Index).Bend);
    }
}

TEST(GrassPatch, RecordHeaderAndTail) {
  std::unique_ptr<PGrassPatch> Patch = NewPatch();
  ChangeEverything(*Patch);
  const std::string Chunk = SaveChunk(*Patch);
  const std::string Identifier = "tavrelhub_grass_plugin";
  // Strings are stored as a length followed by their characters, hence the 22 and the 10. The two
  // numbers between them are the plug-in's version, 1001, and its oldest compatible version, 1000.
  const std::string HeaderBody =
      Le32(22) + Identifier + Le32(1001) + Le32(1000) + Le32(10) + "GrassPatch";
  // A chunk's size leaves out its own id and size fields, hence the 8 taken off. The nested header
  // chunk counts its end marker: the body is 4 + 22 + 4 + 4 + 4 + 10 = 48 bytes, so 52 is stored.
  const std::string Head =
      Le32(0x50100000) + Le32(static_cast<std::uint32_t>(Chunk.size() - 8)) + Le32(0x50000001) +
      Le32(static_cast<std::uint32_t>(HeaderBody.size() + 4)) + HeaderBody + Le32(0xFFFFFFFF);
  EXPECT_EQ(Chunk.substr(0, Head.size()), Head);
  // Two empty texture names come first, each just a zero length, then the five integers and the
  // two-byte bool. The eight doubles are height and bend for points 0/0, 0/1, 1/0 and 1/1. With
  // the end marker the tail is 8 + 20 + 2 + 64 + 4 = 98 bytes.
  std::string Tail = Le32(0) + Le32(0) + Le32(2) + Le32(0) + Le32(7) + Le32(1161) + Le32(5) +
                     AnimationTest::LeBool(true);
  for (double Value : {0.25, 0.75, 0.8, 0.2, 0.5, 0.2, 1.0, 0.125})
    Tail += Le(Value);
  Tail += Le32(0xFFFFFFFF);
  // Without this, a chunk shorter than the tail would make the unsigned start offset below wrap
  // and substr throw.
  ASSERT_GT(Chunk.size(), Tail.size());
  EXPECT_EQ(Chunk.substr(Chunk.size() - Tail.size()), Tail);

  std::unique_ptr<PGrassPatch> Read = NewPatch();
  LoadChunk(Chunk, *Read, 10200);
  ExpectSameSettings(*Read, *Patch);
}

// Builds the older record from a current one by lowering the version and cutting out the bool. If
// the reader still expected the bool, it would take two bytes of the first double for it and shift
// all the curvature values.
TEST(GrassPatch, Version1000RecordHasNoUVMappedItem) {
  std::unique_ptr<PGrassPatch> Patch = NewPatch();
  ChangeEverything(*Patch);
  std::string Chunk = SaveChunk(*Patch);
  // The header's version follows the ids, sizes and the identifier's length and 22 characters.
  Chunk.replace(8 + 8 + 4 + 22, 4, Le32(1000));
  // Without the bool (2 bytes before the eight doubles and the end marker).
  Chunk.erase(Chunk.size() - 4 - 64 - 2, 2);
  // The outer size has to follow the two bytes removed. The nested header's size stays right,
  // since its version was replaced four bytes for four.
  Chunk.replace(4, 4, Le32(static_cast<std::uint32_t>(Chunk.size() - 8)));
  std::unique_ptr<PGrassPatch> Read = NewPatch();
  LoadChunk(Chunk, *Read, 10200);
  EXPECT_FALSE(Read->UVMapped());
  // The older record cannot carry this setting. Once its absence has been checked above, it is set
  // by hand so that the full comparison can cover everything else.
  Read->SetUVMapped(true);
  ExpectSameSettings(*Read, *Patch);
}

TEST(GrassPatch, TexturesAreSubjectsFoundByNameClearedWhenRemovedAndSharedByClones) {
  InstallFactories();
  PSession Session;
  PScene &Scene = *Session.Scene();
  auto *Meadow = TestSupport::CreateOptical<PNonPatternedTexture>(idNonPatternedTexture, "Meadow");
  auto *Straw = TestSupport::CreateOptical<PNonPatternedTexture>(idNonPatternedTexture, "Straw");
  Scene.Attributes.Textures.Add(Meadow);
  Scene.Attributes.Textures.Add(Straw);
  // release() gives up the test's ownership when the patch goes into the scene; Patch is only a
  // plain pointer from here on.
  PGrassPatch *Patch = SceneFileTest::AddTopLevel(Scene, NewPatch().release());
  Patch->SetFirstBladeTexture(Meadow);
  Patch->SetLastBladeTexture(Straw);
  EXPECT_TRUE(Patch->RefersTo(Meadow));

  // Saved and read back in the scene: the textures come back by name.
  const std::string Bytes = SceneFileTest::FileBytes(Session);
  SceneFileTest::KeepAsSeed("grass_patch", Bytes);
  PSceneFileRefusal Refusal;
  std::unique_ptr<PSession> Loaded = SceneFileTest::Read(Bytes, Refusal);
  ASSERT_NE(Loaded, nullptr) << Refusal.Text;
  ASSERT_EQ(Loaded->Scene()->ChildCount(), 1);
  auto *Read = dynamic_cast<PGrassPatch *>(Loaded->Scene()->Children(0));
  ASSERT_NE(Read, nullptr);
  ASSERT_NE(Read->FirstBladeTexture(), nullptr);
  EXPECT_EQ(Read->FirstBladeTexture()->Name(), "Meadow");
  EXPECT_EQ(Read->LastBladeTexture()->Name(), "Straw");
  // Saving the loaded scene again has to give identical bytes, which also covers whatever the
  // checks above do not look at.
  EXPECT_EQ(SceneFileTest::FileBytes(*Loaded), Bytes);

  // A clone observes the textures itself.
  std::unique_ptr<PGrassPatch> Copy(static_cast<PGrassPatch *>(Patch->Clone()));
  EXPECT_EQ(Copy->FirstBladeTexture(), Meadow);
  EXPECT_TRUE(Copy->RefersTo(Straw));
  // Destroying the clone must end only its own link to the texture, so the original still has to
  // refer to Straw afterwards.
  Copy.reset();
  EXPECT_TRUE(Patch->RefersTo(Straw));

  // A texture that goes away is dropped from the patch.
  Patch->RemoveSubject(Meadow);
  EXPECT_EQ(Patch->FirstBladeTexture(), nullptr);
  EXPECT_EQ(Patch->LastBladeTexture(), Straw);
}

TEST(GrassPatch, NamedTextureMissingOrWithoutSceneFailsTheCheck) {
  std::unique_ptr<PGrassPatch> Source = NewPatch();
  std::string Chunk = SaveChunk(*Source);
  // The two empty names lie before the five integers, the bool, the doubles and the marker.
  const std::size_t Names = Chunk.size() - 4 - 64 - 2 - 20 - 8;
  for (int Which = 0; Which < 2; ++Which) {
    SCOPED_TRACE(Which);
    // Each round starts from the untouched chunk, so the offsets hold and only one of the two
    // names is filled in. That is why the message can be expected to name one particular texture.
    std::string Named = Chunk;
    // A zero length of four bytes becomes a length of 4 plus four characters. The record grows by
    // four bytes, so the outer size is rewritten next.
    Named.replace(Names + 4 * Which, 4, Le32(4) + "Gone");
    Named.replace(4, 4, Le32(static_cast<std::uint32_t>(Named.size() - 8)));
    // Outside any scene: the check fails instead of reaching through a null scene.
    std::unique_ptr<PGrassPatch> Read = NewPatch();
    const std::string Message = FailedCheck([&] { LoadChunk(Named, *Read, 10200); });
    EXPECT_NE(
        Message.find(Which == 0 ? "'FirstBladeTexture() != NULL'" : "'LastBladeTexture() != NULL'"),
        std::string::npos)
        << Message;
  }
}

} // namespace
} // namespace RVL
