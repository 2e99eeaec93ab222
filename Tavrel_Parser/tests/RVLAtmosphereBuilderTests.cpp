/*
 * Imports short scene scripts and checks the fogs, rainbows and sky spheres they leave in the
 * scene: their values, their errors and whether they take part in the picture. The builder tests
 * run a script through the fixture, look at the errors, then pick objects out of the scene's
 * children by kind, relying on the children standing in script order. One test works differently:
 * it hands whole scenes to povray for comparison and is skipped where povray is not installed. A
 * last test imports many kinds of statement in one script and looks for errors and for the objects
 * built.
 */
#include "Tavrel_Parser/tests/RVLObjectBuilderTestSupport.h"
#include "Tavrel_Parser/tests/RVLRenderComparison.h"

namespace RVL {
namespace ParserTest {
namespace {

// Finds scene children by kind, since one script may leave several kinds side by side. Both
// searches rely on Child giving null for a child of another kind, and look at the scene's direct
// children without entering groups.
class AtmosphereBuilder : public ObjectFixture {
protected:
  template <class T> T *Last() const {
    // Searching from the end gives the newest object of the kind, so a test that imports several
    // scripts in turn gets the latest one even if older ones are still in the scene.
    for (int i = Scene->ChildCount() - 1; i >= 0; --i)
      if (auto *Found = Child<T>(i))
        return Found;
    return nullptr;
  }
  template <class T> int CountOf() const {
    int Count = 0;
    for (int i = 0; i < Scene->ChildCount(); ++i)
      Count += Child<T>(i) != nullptr ? 1 : 0;
    return Count;
  }
};

TEST_F(AtmosphereBuilder, Fogs) {
  // F is used twice on purpose: the first statement overrides nearly everything in its copy, and
  // the second, coming later, would show any change that had leaked back into the declaration.
  Import("#declare Grey = rgbft <0.5, 0.5, 0.5, 0.2, 0.3>;\n"
         "#declare F = fog { Grey distance 10 }\n"
         "fog { F distance 50 fog_type 2 fog_offset 1 fog_alt 2 turbulence <1, 2, 3> "
         "turb_depth 0.4 omega 0.6 lambda 2.5 octaves 5 up <0, 0, 1> }\n"
         "fog { F }\n");
  // The message after << is evaluated only when the assertion fails, so front() is not called on
  // an empty list.
  ASSERT_TRUE(Errors.empty()) << Errors.front().Text;
  // The declaration's fog takes no part in the picture: like a declared object that nothing
  // uses, it is not kept.
  std::vector<PFog *> Fogs;
  for (int i = 0; i < Scene->ChildCount(); ++i)
    if (auto *Found = Child<PFog>(i))
      Fogs.push_back(Found);
  // This has to be an ASSERT: the two lines after it index the list.
  ASSERT_EQ(Fogs.size(), 2u);
  PFog *Moved = Fogs[0];
  PFog *Plain = Fogs[1];
  EXPECT_TRUE(Moved->VisibleInRender());
  EXPECT_TRUE(Plain->VisibleInRender());
  EXPECT_DOUBLE_EQ(Moved->Distance().Value(-1), 50);
  EXPECT_DOUBLE_EQ(Plain->Distance().Value(-1), 10); // the declared fog is unchanged
  // The script counts fog types from 1 and the kernel's enumeration from 0, so fog_type 2 arrives
  // as 1.
  EXPECT_EQ(Moved->FogType(), PFog::Fog_Type(1));
  EXPECT_FLOAT_EQ(Moved->FogOffset().Value(-1), 1);
  EXPECT_FLOAT_EQ(Moved->FogAlt().Value(-1), 2);
  EXPECT_FLOAT_EQ(Moved->Turbulence().Z().Value(-1), 3);
  EXPECT_FLOAT_EQ(Moved->TurbDepth().Value(-1), 0.4f);
  EXPECT_FLOAT_EQ(Moved->Omega().Value(-1), 0.6f);
  EXPECT_FLOAT_EQ(Moved->Lambda().Value(-1), 2.5f);
  EXPECT_EQ(Moved->Octaves(), 5);
  EXPECT_FLOAT_EQ(Moved->Up().Z().Value(-1), 1);
  // The rgbft vector holds filter fourth and transmit fifth. Both values have come through two
  // declarations, Grey and then F.
  EXPECT_FLOAT_EQ(Plain->Color().Filter().Value(-1), 0.2f);
  EXPECT_FLOAT_EQ(Plain->Color().Transmit().Value(-1), 0.3f);
  // The second fog names no fog_type, so its expected kind is read from a newly made fog instead
  // of being written here as a number.
  std::unique_ptr<PFog> Fresh(Made<PFog>(idFog));
  EXPECT_EQ(Plain->FogType(), Fresh->FogType()); // kept the kernel's kind
}

TEST_F(AtmosphereBuilder, Errors) {
  // The angle pair 130 and 120 appears in both word orders, because the comparison must not depend
  // on which word comes last. The direction <0.001, 0, 0> shows that a very short vector counts as
  // zero too.
  const struct {
    const char *Text;
    const char *Error;
  } Cases[] = {
      {"fog { fog_type 3 }", "fog type can only be '1' (constant fog) or '2' (ground fog)"},
      {"rainbow { arc_angle 400 }", "illegal arc_angle value"},
      {"rainbow { falloff_angle -1 }", "illegal falloff_angle value"},
      {"rainbow { falloff_angle 130 arc_angle 120 }",
       "arc_angle value is smaller than falloff_angle value"},
      {"rainbow { arc_angle 120 falloff_angle 130 }",
       "arc_angle value is smaller than falloff_angle value"},
      {"rainbow { direction 0 }", "rainbows direction vector is zero"},
      {"rainbow { direction <0.001, 0, 0> }", "rainbows direction vector is zero"},
      {"rainbow { up 0 }", "rainbows up vector is zero"},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Text);
    EXPECT_EQ(ImportError(Case.Text), Case.Error);
  }
}

// The angles are checked once both are known: povray renders every one of these.
TEST_F(AtmosphereBuilder, RainbowAngles) {
  // A falloff_angle left out follows the arc: arc_angle 120 alone gives 120 for both. Had it
  // stayed at the 180 of an empty rainbow, it would exceed the arc and be refused as in the Errors
  // test.
  const struct {
    const char *Text;
    double Arc, Falloff;
  } Cases[] = {
      {"rainbow { falloff_angle 30 arc_angle 120 }", 120, 30},
      {"rainbow { arc_angle 120 falloff_angle 30 }", 120, 30},
      {"rainbow { arc_angle 120 }", 120, 120},
      {"rainbow { }", 180, 180},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Text);
    ASSERT_EQ(ImportError(Case.Text), "<none>");
    PRainbow *R = Last<PRainbow>();
    ASSERT_NE(R, nullptr);
    EXPECT_FLOAT_EQ(R->ArcAngle().Value(-1), Case.Arc);
    EXPECT_FLOAT_EQ(R->FalloffAngle().Value(-1), Case.Falloff);
  }
}

TEST_F(AtmosphereBuilder, RainbowColourMaps) {
  Import("#declare M = color_map { [0 rgb 1] [1 rgb 0] }\n"
         "rainbow { angle 42 width 5 distance 100 jitter 0.01 direction <0, 0, 1> up y "
         "color_map { [0 rgbt 1] [1 rgb x] } }\n"
         "rainbow { colour_map { M } }\n");
  ASSERT_TRUE(Errors.empty()) << Errors.front().Text;
  // The first rainbow is child 0 although M is declared before it: a declared colour map adds no
  // child to the scene.
  PRainbow *First = Child<PRainbow>(0);
  ASSERT_NE(First, nullptr);
  EXPECT_FLOAT_EQ(First->Angle().Value(-1), 42);
  EXPECT_FLOAT_EQ(First->Width().Value(-1), 5);
  EXPECT_FLOAT_EQ(First->Distance().Value(-1), 100);
  EXPECT_FLOAT_EQ(First->Jitter().Value(-1), 0.01f);
  ASSERT_NE(First->ColorMap(), nullptr);
  // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
  // rest of the generated name open.
  EXPECT_EQ(First->ColorMap()->Name().rfind("RainbowColorMap", 0), 0u);
  PRainbow *Second = Last<PRainbow>();
  ASSERT_NE(Second->ColorMap(), nullptr);
  EXPECT_EQ(Second->ColorMap()->Name(), "M"); // shared, not copied
}

TEST_F(AtmosphereBuilder, SkySpheres) {
  // The translate stands between two pigments, to show that it moves the sky sphere as a whole and
  // that the pigment after it is still added.
  Import("sky_sphere { pigment { rgb 1 } translate y pigment { rgb x } }\n"
         "sky_sphere { pigment { rgb 0.5 } }\n");
  ASSERT_TRUE(Errors.empty()) << Errors.front().Text;
  ASSERT_EQ(CountOf<PSkySphere>(), 2);
  PSkySphere *S = Child<PSkySphere>(0);
  ASSERT_EQ(S->PigmentCount(), 2);
  EXPECT_EQ(S->Pigment(0)->Name().rfind("SkySpherePigment", 0), 0u);
  EXPECT_NE(S->Pigment(0), S->Pigment(1));
  // The expected matrix is built by a lambda called on the spot: a move by 0, 1, 0, which is the
  // script's translate y.
  EXPECT_TRUE(SameMapping(MatrixOf(S->Transform()), [] {
    Matrix4D M(1.0);
    M.PreMultiplyTranslate(0, 1, 0);
    return M;
  }()));
}

// A declared fog, rainbow or sky sphere is in the scene but takes no part in the picture, as in
// the renderer; a statement that uses it renders its copy.
TEST_F(AtmosphereBuilder, DeclaredItemsRenderOnlyWhereAStatementUsesThem) {
  // Kept after the import, as declared objects are on request.
  Options.DeclarationsOptions()->SetImportObjectDeclarations(true);
  Import("#declare F = fog { distance 10 }\n"
         "#declare R = rainbow { angle 42.5 width 5 distance 1000 direction z "
         "color_map { [0 rgbt <1, 0, 0, 0.5>] [1 rgbt <0, 0, 1, 0.5>] } }\n"
         "#declare S = sky_sphere { pigment { rgb 1 } }\n"
         "fog { F }\nrainbow { R }\nsky_sphere { S }\n");
  ASSERT_TRUE(Errors.empty()) << Errors.front().Text;
  // Pointers to the common base let one loop check all three kinds.
  std::vector<const PModel *> Fogs, Rainbows, SkySpheres;
  for (int i = 0; i < Scene->ChildCount(); ++i) {
    if (Child<PFog>(i) != nullptr)
      Fogs.push_back(Child<PFog>(i));
    if (Child<PRainbow>(i) != nullptr)
      Rainbows.push_back(Child<PRainbow>(i));
    if (Child<PSkySphere>(i) != nullptr)
      SkySpheres.push_back(Child<PSkySphere>(i));
  }
  for (const auto *Kind : {&Fogs, &Rainbows, &SkySpheres}) {
    // One object comes from the declaration and one from the statement. The declaration is first
    // in the script, so index 0 is the hidden one and index 1 the rendered copy.
    ASSERT_EQ(Kind->size(), 2u);
    EXPECT_FALSE((*Kind)[0]->IsVisibleInRender()) << (*Kind)[0]->Name();
    EXPECT_TRUE((*Kind)[1]->IsVisibleInRender()) << (*Kind)[1]->Name();
  }
}

} // namespace

namespace RenderComparison {
namespace {

TEST(Render, AtmosphereAgreesWithPovRay) {
  if (!PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  // One scene each for a constant fog, a ground fog, a sky sphere and a rainbow whose arc is
  // limited by arc_angle 120 and falloff_angle 30.
  const char *Scenes[] = {
      "fog { distance 8 color rgb <0.5, 0.6, 0.7> }\n"
      "sphere { 0, 2 }\nplane { y, -2 }\n",
      "fog { fog_type 2 distance 4 fog_offset 0 fog_alt 1 color rgbf <0.7, 0.7, 0.8, 0.2> }\n"
      "sphere { 0, 2 }\nplane { y, -2 }\n",
      "sky_sphere { pigment { gradient y color_map { [0 rgb <0.2, 0.3, 1>] [1 rgb 1] } } }\n"
      "sphere { 0, 2 }\n",
      "rainbow { angle 42.5 width 5 distance 1000 direction <-0.2, -0.2, 1> arc_angle 120 "
      "falloff_angle 30 color_map { [0 rgbt <1, 0, 0, 0.5>] [0.5 rgbt <0, 1, 0, 0.5>] [1 rgbt "
      "<0, 0, 1, 0.5>] } }\n"
      "sky_sphere { pigment { rgb 0.3 } }\nsphere { 0, 1 }\n",
  };
  // All scenes go over in one call. The results are matched to the scripts by index below, so they
  // must come back in the same order.
  const std::vector<::testing::AssertionResult> Results = RenderComparison::AgreeWithPovRay(
      std::vector<std::string>(std::begin(Scenes), std::end(Scenes)));
  for (std::size_t i = 0; i < Results.size(); ++i) {
    SCOPED_TRACE(Scenes[i]);
    EXPECT_TRUE(Results[i]);
  }
}

} // namespace
} // namespace RenderComparison
} // namespace ParserTest
} // namespace RVL

namespace RVL {
namespace ParserTest {
namespace {

// One statement of every construct the importer builds: none is refused.
TEST_F(AtmosphereBuilder, EveryConstructImports) {
  Import("global_settings { assumed_gamma 1 photons { count 100 } radiosity { count 20 } }\n"
         "camera { location <0, 1, -5> look_at 0 normal { bumps 0.1 } }\n"
         "light_source { <1, 2, 3> rgb 1 spotlight point_at 0 photons { reflection } }\n"
         "light_group { light_source { 0, 1 } sphere { 0, 1 photons { target } } }\n"
         "fog { distance 5 rgb 1 }\n"
         "rainbow { angle 42 width 4 color_map { [0 rgb 1] [1 rgb 0] } }\n"
         "sky_sphere { pigment { rgb 1 } }\n"
         "box { 0, 1 texture { pigment { rgb 1 } normal { bumps 0.2 } finish { phong 1 } } }\n"
         "union { sphere { 0, 1 } cylinder { 0, y, 0.5 } material { interior { ior 1.2 } } }\n"
         "background { rgb 0.1 }\n"
         "media { scattering { 1, 0.1 } }\n");
  // Each error becomes a failure of its own with its line, so one run names every refused
  // statement, and the counts below are still checked.
  for (const Message &E : Errors)
    ADD_FAILURE() << E.Line << ": " << E.Text;
  // The script has two light sources, but the one inside the light_group is not a direct child of
  // the scene, so the count is 1.
  EXPECT_EQ(CountOf<PLight>(), 1);
  EXPECT_EQ(CountOf<PLightGroup>(), 1);
  EXPECT_EQ(CountOf<PFog>(), 1);
  EXPECT_EQ(CountOf<PRainbow>(), 1);
  EXPECT_EQ(CountOf<PSkySphere>(), 1);
  // The camera, the photon map and the radiosity are asked of the scene itself. The last two come
  // from the blocks inside global_settings.
  EXPECT_NE(Scene->RenderCamera(), nullptr);
  EXPECT_NE(Scene->PhotonMap(), nullptr);
  EXPECT_NE(Scene->Radiosity(), nullptr);
}

} // namespace
} // namespace ParserTest
} // namespace RVL
