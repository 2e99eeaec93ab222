// The sky sphere and the rainbow: their layers and colour map, the three forms of their script,
// their chunks, and how the scene indexes, inserts, counts, reports and writes them.

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLObjectTestDoubles.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace RVL {
namespace {

using namespace AnimationTest;

// Each test here adds the pigment to a scene's pigment list, and a test that deletes one detaches
// it from there first.
PPigment *NamedPigment(const std::string &Name) {
  return TestSupport::CreateOptical<PPigment>(idPigment, Name);
}

// Each call uses a new stream, so texts from several calls can be compared. Declaring must be set
// before the export, because it selects the "#declare" form.
std::string SkySphereRainbowScript(const PModel &Model, bool Declaring = false) {
  PPovStream S;
  S.Declaring = Declaring;
  Model.ExportPov(S);
  return S.Text();
}

// Gives a transform's text as it stands inside a model's braces: indent level 1 matches the two
// leading spaces there, so the result can be joined straight into an expected script. The tests
// thus check where a transform stands and leave the format of its numbers to the transform itself.
std::string TransformScript(const PSolidTransform &T, bool Inverse) {
  PPovStream S;
  S.IndentLevel = 1;
  if (Inverse)
    T.ExportPovInverse(S);
  else
    T.ExportPov(S);
  return S.Text();
}

class SkyAndRainbow : public ::testing::Test {
protected:
  // Runs before each test body, so no test depends on factories that another one left installed.
  void SetUp() override {
    SceneFileTest::InstallFactories();
    TestDoubles::InstallTestFactories();
  }
};

// -------------------------------------------------------------------------------------------------
// Sky sphere

TEST_F(SkyAndRainbow, NewSkySphereWritesOnlyItsTransform) {
  PSkySphere Sky(TestDoubles::ModelInfo());
  Sky.SetName("Sky");
  EXPECT_EQ(Sky.Identifier(), 0x30320000u);
  // Without pigments the braces hold the sphere's own transform alone. The texture axis transform
  // and its inverse appear only around layers, as the next test shows.
  EXPECT_EQ(SkySphereRainbowScript(Sky), "sky_sphere {  // Sky\n" +
                                             TransformScript(Sky.Transform(), false) +
                                             "}  // end Sky\n\n");
  EXPECT_EQ(Sky.Interface().AttributeSpace(), 1);
}

// The attribute space decides where the sphere's own transform stands. In world space the order is
// own, axis, layers, inverse axis; in local space it is axis, layers, inverse axis, own. The axis
// transform and its inverse enclose the layers in both.
TEST_F(SkyAndRainbow, SkySphereLayersInWorldAndLocalSpace) {
  // Only the scene's named pigments can be layers.
  PSession Session;
  PPigment *A = NamedPigment("A"), *B = NamedPigment("B");
  Session.Scene()->Attributes.Pigments.Add(A);
  Session.Scene()->Attributes.Pigments.Add(B);
  PSkySphere Sky(TestDoubles::ModelInfo());
  Sky.SetName("Sky");
  // The two transforms get different values, a move of 2 along y and a scale of 3 along x, so
  // their texts differ and a swap of the two would break the comparisons below.
  Sky.Transform().Translation().Y()->SetValue(2.0, -1);
  Sky.TextureAxisTransform().Scaling().X()->SetValue(3.0, -1);
  Sky.AddPigment(A);
  Sky.AddPigment(B);
  const std::string Own = TransformScript(Sky.Transform(), false);
  const std::string Axis = TransformScript(Sky.TextureAxisTransform(), false);
  const std::string Inverse = TransformScript(Sky.TextureAxisTransform(), true);
  // Layers are written by name in the order they were added, with one empty line after the last.
  const std::string Layers = "  pigment{ A }\n  pigment{ B }\n\n";
  Sky.SetAttributeSpace(PSkySphere::asWorld);
  // The interface has its own numbering: it reports 2 for world space, while 2 as a value of the
  // enum is refused further down.
  EXPECT_EQ(Sky.Interface().AttributeSpace(), 2);
  EXPECT_EQ(SkySphereRainbowScript(Sky),
            "sky_sphere {  // Sky\n" + Own + Axis + Layers + Inverse + "}  // end Sky\n\n");
  Sky.SetAttributeSpace(PSkySphere::asLocal);
  EXPECT_EQ(SkySphereRainbowScript(Sky),
            "sky_sphere {  // Sky\n" + Axis + Layers + Inverse + Own + "}  // end Sky\n\n");
  EXPECT_NE(FailureText([&] {
              Sky.SetAttributeSpace(static_cast<PSkySphere::Attribute_Space>(2));
            }).find("rhs >= asLocal && rhs <= asWorld"),
            std::string::npos);
  // The refused value changed nothing: the last accepted setting, local space, is still in force.
  EXPECT_EQ(Sky.AttributeSpace(), PSkySphere::asLocal);
  // Declared, and referred to by name.
  EXPECT_EQ(SkySphereRainbowScript(Sky, true).substr(0, 28), "#declare Sky =\nsky_sphere {\n");
  // With the flag set, an export that is not declaring shrinks to a one-line reference, which
  // relies on a declaration written earlier in the script.
  Sky.SetForceDeclaration(true);
  EXPECT_EQ(SkySphereRainbowScript(Sky), "sky_sphere{ Sky }\n");
}

// Layers refer to the scene's pigments and do not own them. The sphere and its copy each register
// as observers, so a deleted pigment leaves both, and a pigment's observer record empties only
// when the last user lets go.
TEST_F(SkyAndRainbow, SkySphereSharesAndDropsItsPigments) {
  PSession Session;
  PPigment *A = NamedPigment("A");
  PPigment *B = NamedPigment("B");
  Session.Scene()->Attributes.Pigments.Add(A);
  Session.Scene()->Attributes.Pigments.Add(B);
  auto Sky = std::make_unique<PSkySphere>(TestDoubles::ModelInfo());
  Sky->AddPigment(A);
  Sky->AddPigment(B);
  // Index 2 equals the count at this point, so the insertion appends and the layers become A, B,
  // A. The same pigment may stand in more than one layer.
  Sky->InsertPigment(2, A);
  EXPECT_NE(FailureText([&] {
              // With three layers the valid positions are 0 to 3, so 4 is the first one refused.
              Sky->InsertPigment(4, A);
            }).find("index >= 0 && index <= FPigmentLayers.Count()"),
            std::string::npos);
  EXPECT_EQ(Sky->PigmentCount(), 3);
  std::unique_ptr<PSkySphere> Copy(static_cast<PSkySphere *>(Sky->Clone()));
  // The clone holds the same pigment object as the original, not a copy of it.
  EXPECT_EQ(Copy->Pigment(1), B);
  EXPECT_FALSE(B->IsObserversRecordEmpty());

  // The pigment that stands twice goes from every layer of both.
  A->Interface().DetachFromParent();
  // Deleting A, once it is out of the scene's list, removes layers 0 and 2 from both spheres. A,
  // B, A becomes B alone, now at index 0.
  delete A;
  EXPECT_EQ(Sky->PigmentCount(), 1);
  EXPECT_EQ(Sky->Pigment(0), B);
  EXPECT_EQ(Copy->PigmentCount(), 1);
  // The original lets go of B here, but the copy still observes it; the record is empty only after
  // the copy is destroyed too.
  Sky->RemovePigment(0);
  Copy.reset();
  EXPECT_TRUE(B->IsObserversRecordEmpty());
  Sky->AddPigment(B);
  // This time B is not removed first, so it is the sphere's destructor that must end the
  // observation. Otherwise B would keep a record of an observer that no longer exists.
  Sky.reset();
  EXPECT_TRUE(B->IsObserversRecordEmpty());
}

TEST_F(SkyAndRainbow, SkySphereParametersAndColour) {
  PSkySphere Sky(TestDoubles::ModelInfo());
  std::vector<PParameter *> Parameters;
  Sky.Interface().GetParameters(Parameters);
  // Two transforms give 12 parameters each. The texture axis transform fills positions 12 to 23,
  // after the sphere's own, and the parameter kind tells the two groups apart.
  ASSERT_EQ(Parameters.size(), 24u);
  EXPECT_EQ(Parameters[12], Sky.TextureAxisTransform().RotateAxis().X());
  EXPECT_EQ(Parameters[23], Sky.TextureAxisTransform().Translation().Z());
  EXPECT_EQ(Parameters[0]->Interface().ParameterKind(), PParameter::PInterface::pkGeometric);
  EXPECT_EQ(Parameters[12]->Interface().ParameterKind(), PParameter::PInterface::pkTexture);
  PModelColor Color(0.0f);
  EXPECT_FALSE(Sky.Interface().GetAttributeColor(Color));
}

// -------------------------------------------------------------------------------------------------
// Rainbow

TEST_F(SkyAndRainbow, NewRainbowWritesItsDefaults) {
  PRainbow Rainbow(TestDoubles::ModelInfo());
  Rainbow.SetName("Bow");
  EXPECT_EQ(Rainbow.Identifier(), 0x30300000u);
  // No color_map line appears, since a new rainbow has no map; the other statements are written
  // even at their defaults.
  EXPECT_EQ(SkySphereRainbowScript(Rainbow), "rainbow {  // Bow\n"
                                             "  direction < 1.000, 0.000, 0.000 >\n"
                                             "  angle 1.000\n"
                                             "  width 5.000\n"
                                             "  distance 10000.000\n"
                                             "  jitter 0.000\n"
                                             "  up < 0.000, 1.000, 0.000 >\n"
                                             "  arc_angle 180.000\n"
                                             "  falloff_angle 180.000\n"
                                             "}  // end Bow\n\n");
  // Unlike the sky sphere, a rainbow offers no transform. It is placed by its direction, up vector
  // and angles, so code that works on models in general has to expect null here.
  EXPECT_EQ(Rainbow.Interface().Transform(), nullptr);
  std::vector<PParameter *> Parameters;
  Rainbow.Interface().GetParameters(Parameters);
  // Angle is at 0, the falloff angle at 5 and the up vector's z at 11. This order differs from
  // that of the script, which starts with the direction, so positions must not be taken from one
  // for the other.
  ASSERT_EQ(Parameters.size(), 12u);
  EXPECT_EQ(Parameters[0], &Rainbow.Angle());
  EXPECT_EQ(Parameters[5], &Rainbow.FalloffAngle());
  EXPECT_EQ(Parameters[11], &Rainbow.Up().Z());
}

TEST_F(SkyAndRainbow, RainbowAnglesAndItsFalloff) {
  PRainbow Rainbow(TestDoubles::ModelInfo());
  Rainbow.SetName("Bow");
  // The script keeps the arc within 0 to 180 and the falloff no larger than the arc. Arc 120 with
  // falloff 150 gives 120 and 120, while falloff 90 stays as it is; arc 200 becomes 180; arc -5
  // becomes 0 and pulls the falloff of 10 down to 0.
  const struct {
    double Arc, Falloff;
    const char *Lines;
  } Cases[] = {
      {120.0, 150.0, "  arc_angle 120.000\n  falloff_angle 120.000\n"},
      {120.0, 90.0, "  arc_angle 120.000\n  falloff_angle 90.000\n"},
      {200.0, 180.0, "  arc_angle 180.000\n  falloff_angle 180.000\n"},
      {-5.0, 10.0, "  arc_angle 0.000\n  falloff_angle 0.000\n"},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Lines);
    // One rainbow serves all cases, so both angles are set each time and nothing carries over from
    // the case before.
    Rainbow.ArcAngle().SetValue(Case.Arc, -1);
    Rainbow.FalloffAngle().SetValue(Case.Falloff, -1);
    EXPECT_NE(SkySphereRainbowScript(Rainbow).find(Case.Lines), std::string::npos)
        << SkySphereRainbowScript(Rainbow);
  }
}

TEST_F(SkyAndRainbow, RainbowColourMapInTheScene) {
  PSession Session;
  PScene &Scene = *Session.Scene();
  auto *Map = TestSupport::CreateOptical<PColorMap>(idColorMap, "Spectrum");
  Map->Entries.Add(PColorMap::PColorMapEntry(0.0f, PColor(1, 0, 0, 0, 0)));
  Map->Entries.Add(PColorMap::PColorMapEntry(1.0f, PColor(0, 0, 1, 0, 0)));
  // The map has to be in the scene's list as well as on the rainbow: the file links the two by
  // name, and loading looks the name up again.
  Scene.Attributes.ColorMaps.Add(Map);
  auto *Rainbow =
      SceneFileTest::AddTopLevel(Scene, SceneFileTest::CreateModel<PRainbow>(idRainbow, "Bow"));
  Rainbow->SetColorMap(Map);
  std::string Text = SkySphereRainbowScript(*Rainbow);
  const std::size_t Jitter = Text.find("  jitter");
  const std::size_t MapAt = Text.find("color_map");
  const std::size_t Up = Text.find("  up <");
  EXPECT_LT(Jitter, MapAt);
  // The map stands between jitter and up. A missing map would give npos, the largest value, and
  // fail this comparison.
  EXPECT_LT(MapAt, Up);

  // Saved and loaded in a scene file, the rainbow finds its map again by name.
  const std::string Bytes = SceneFileTest::FileBytes(Session);
  SceneFileTest::KeepAsSeed("sky_and_rainbow", Bytes);
  PSceneFileRefusal Refusal;
  std::unique_ptr<PSession> Loaded = SceneFileTest::Read(Bytes, Refusal);
  ASSERT_NE(Loaded, nullptr) << Refusal.Text;
  // The cast gives null both for a missing model and for one of another type, and the assertion
  // below stops the test before the pointer is used.
  auto *Back = dynamic_cast<PRainbow *>(Loaded->Scene()->Model("Bow"));
  ASSERT_NE(Back, nullptr);
  ASSERT_NE(Back->ColorMap(), nullptr);
  EXPECT_EQ(Back->ColorMap()->Name(), "Spectrum");
  // Writing the loaded scene again must give the same bytes, so a value lost or changed on loading
  // shows up even without a check of its own.
  EXPECT_EQ(SceneFileTest::FileBytes(*Loaded), Bytes);

  // A map that goes away leaves the rainbow without one.
  Map->Interface().DetachFromParent();
  // The rainbow only refers to the map. Deleting the map must clear that reference, or the export
  // below would follow a dangling pointer.
  delete Map;
  EXPECT_EQ(Rainbow->ColorMap(), nullptr);
  EXPECT_EQ(SkySphereRainbowScript(*Rainbow).find("color_map"), std::string::npos);
}

TEST_F(SkyAndRainbow, RainbowChunk) {
  PRainbow Rainbow(TestDoubles::ModelInfo());
  // Values other than the defaults of 5 and 180 make sure that a load which skipped these fields
  // would not pass unnoticed.
  Rainbow.Width().SetValue(7.0, -1);
  Rainbow.ArcAngle().SetValue(90.0, -1);
  // The rainbow's own part closes the body: direction, up, then the six single values, and a
  // 32-bit zero for this rainbow, which has no map. The order is part of the file format and must
  // match between saving and loading.
  const std::string Own =
      SaveChunk(Rainbow.Direction()) + SaveChunk(Rainbow.Up()) + SaveChunk(Rainbow.Angle()) +
      SaveChunk(Rainbow.Width()) + SaveChunk(Rainbow.Distance()) + SaveChunk(Rainbow.Jitter()) +
      SaveChunk(Rainbow.ArcAngle()) + SaveChunk(Rainbow.FalloffAngle()) + Le<std::uint32_t>(0);
  const std::string Body = SaveBody(Rainbow);
  // This must hold before the subtraction below, since an unsigned difference would wrap round and
  // substr would throw.
  ASSERT_GT(Body.size(), Own.size());
  EXPECT_EQ(Body.substr(Body.size() - Own.size()), Own);
  PRainbow Loaded(TestDoubles::ModelInfo());
  LoadChunk(SaveChunk(Rainbow), Loaded, 10480);
  EXPECT_EQ(SaveBody(Loaded), Body);
  EXPECT_EQ(Loaded.ColorMap(), nullptr);
}

// -------------------------------------------------------------------------------------------------
// In the scene

TEST_F(SkyAndRainbow, SceneIndexesInsertsCountsAndWritesThem) {
  PSession Session;
  PScene &Scene = *Session.Scene();
  auto *Blue = NamedPigment("Sky_Blue");
  Scene.Attributes.Pigments.Add(Blue);
  auto *Sky = SceneFileTest::CreateModel<PSkySphere>(idSkySphere, "Sky");
  auto *Rainbow = SceneFileTest::CreateModel<PRainbow>(idRainbow, "Bow");
  EXPECT_EQ(Sky->Interface().CanInsertTo(0, Scene.Interface()).Result, irOk);
  // After the insertion the scene holds the model, so this test deletes only the rainbow, and that
  // only after taking it out.
  Sky->Interface().InsertTo(0, Scene.Interface());
  Rainbow->Interface().InsertTo(1, Scene.Interface());
  Sky->AddPigment(Blue);
  ASSERT_EQ(Scene.ChildCount(), 2);
  EXPECT_EQ(Scene.SkySpheres().Count(), 1);
  EXPECT_EQ(Scene.Rainbows().Count(), 1);
  EXPECT_EQ(Scene.Model("Sky"), Sky);
  EXPECT_EQ(Scene.Model("Bow"), Rainbow);

  PPovStream Info;
  Scene.Interface().ExportSceneInfo(Info);
  EXPECT_NE(Info.Text().find("// 1 rainbow\n// 1 sky sphere\n"), std::string::npos) << Info.Text();
  PPovStream S;
  Scene.ExportPov(S);
  const std::string Text = S.Text();
  EXPECT_NE(Text.find("#declare Sky_Blue ="), std::string::npos);
  // POV-Ray reads a script from top to bottom, so the pigment has to be declared before the sky
  // sphere names it.
  EXPECT_LT(Text.find("#declare Sky_Blue ="), Text.find("sky_sphere {"));
  EXPECT_NE(Text.find("  pigment{ Sky_Blue }\n"), std::string::npos);
  EXPECT_NE(Text.find("rainbow {"), std::string::npos);

  // Forced to be declared: the declaration first, a reference in the body.
  Sky->SetForceDeclaration(true);
  PPovStream Declared;
  Scene.ExportPov(Declared);
  EXPECT_NE(Declared.Text().find("#declare Sky =\nsky_sphere {\n"), std::string::npos);
  EXPECT_NE(Declared.Text().find("sky_sphere{ Sky }\n"), std::string::npos);

  // Saved and loaded: the layers find their pigment again.
  const std::string Bytes = SceneFileTest::FileBytes(Session);
  PSceneFileRefusal Refusal;
  std::unique_ptr<PSession> Loaded = SceneFileTest::Read(Bytes, Refusal);
  ASSERT_NE(Loaded, nullptr) << Refusal.Text;
  auto *Back = dynamic_cast<PSkySphere *>(Loaded->Scene()->Model("Sky"));
  ASSERT_NE(Back, nullptr);
  ASSERT_EQ(Back->PigmentCount(), 1);
  // Comparing pointers shows that the loaded layer is the loaded scene's own pigment and not a
  // second one with the same name.
  EXPECT_EQ(Back->Pigment(0), Loaded->Scene()->Attributes.Pigments["Sky_Blue"]);
  EXPECT_EQ(Loaded->Scene()->SkySpheres().Count(), 1);
  EXPECT_EQ(SceneFileTest::FileBytes(*Loaded), Bytes);

  // Leaving the scene takes them out of its indexes.
  Scene.RemoveChild(Rainbow);
  Rainbow->SetScene(nullptr);
  EXPECT_EQ(Scene.Rainbows().Count(), 0);
  delete Rainbow;
}

} // namespace
} // namespace RVL
