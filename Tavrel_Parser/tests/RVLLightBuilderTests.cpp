/*
 * Imports small light_source and light_group scripts into a scene and checks the models, errors
 * and warnings that result. The tests share the fixture's Scene, Errors and Warnings: a script is
 * imported, Errors is checked first, and only then are the light's properties read. The scene
 * keeps growing within a test, so child counts and indexes carry on from one import to the next,
 * and the message lists are cleared by hand where an earlier message could spoil a later check.
 * The last test stands outside the fixture and compares rendered pictures with POV-Ray's, or skips
 * when POV-Ray is not installed.
 */
#include "Tavrel_Parser/tests/RVLObjectBuilderTestSupport.h"
#include "Tavrel_Parser/tests/RVLRenderComparison.h"

namespace RVL {
namespace ParserTest {
namespace {

class LightBuilder : public ObjectFixture {
protected:
  // The light at Index, or the last top-level model (each import adds to the scene).
  PLight *Light(int Index = -1) const {
    // With three models in the scene, Light() asks for child 2. The result is null when that child
    // is not a light, so the default index suits only scripts whose light is added last.
    return Child<PLight>(Index < 0 ? Scene->ChildCount() - 1 : Index);
  }
  static Vector3D VectorOf(const PVectorParameter &P) {
    return Vector3D(P.X().Value(-1), P.Y().Value(-1), P.Z().Value(-1));
  }
  static ::testing::AssertionResult Near(const Vector3D &A, const Vector3D &E) {
    // The tolerance is an absolute distance, which absorbs the rounding of transforms. A NaN
    // component makes the comparison false and so fails the check.
    if ((A - E).Length() < 1e-5)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "<" << A[0] << "," << A[1] << "," << A[2] << ">, expected <" << E[0] << "," << E[1]
           << "," << E[2] << ">";
  }
};

TEST_F(LightBuilder, ColourBecomesColourTimesMultiplier) {
  // A light made without any script supplies the expected defaults, so the test need not repeat
  // the kernel's numbers.
  std::unique_ptr<PLight> Fresh(Made<PLight>(idLight));
  const struct {
    const char *Text;
    float R, G, B, Multiplier; // a negative multiplier: the kernel's own
  } Cases[] = {
      {"light_source { <1, 2, 3> color rgb <2, 1, 0.5> }", 1, 0.5f, 0.25f, 2},
      {"light_source { <1, 2, 3>, rgb 0.5 }", 0.5f, 0.5f, 0.5f, -1},
      {"light_source { <1, 2, 3> color rgb <1, 1, 1> }", 1, 1, 1, -1},
  };
  // In the first case 2 * <1, 0.5, 0.25> gives back the script's <2, 1, 0.5>, with the largest
  // component brought down to 1. A colour that does not exceed 1 is left as written: rgb 0.5 stays
  // 0.5 and is not stretched to 1 with a multiplier of 0.5.
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Text);
    Errors.clear();
    Import(Case.Text);
    // The streamed part is evaluated only when the assertion fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(Errors.empty()) << Errors.front().Text;
    PLight *L = Light();
    ASSERT_NE(L, nullptr);
    EXPECT_TRUE(Near(VectorOf(L->Position()), Vector3D(1, 2, 3)));
    EXPECT_FLOAT_EQ(L->LightColor().Red().Value(-1), Case.R);
    EXPECT_FLOAT_EQ(L->LightColor().Green().Value(-1), Case.G);
    EXPECT_FLOAT_EQ(L->LightColor().Blue().Value(-1), Case.B);
    EXPECT_FLOAT_EQ(L->Multiplier().Value(-1),
                    Case.Multiplier < 0 ? Fresh->Multiplier().Value(-1) : Case.Multiplier);
  }
  // Only a location: the kernel's colour, a point light with the kernel's cone.
  Errors.clear();
  Import("light_source { 0 }");
  ASSERT_TRUE(Errors.empty()) << Errors.front().Text;
  EXPECT_EQ(Light()->LightType(), PLight::ltPoint);
  EXPECT_FLOAT_EQ(Light()->LightColor().Red().Value(-1), Fresh->LightColor().Red().Value(-1));
  EXPECT_FLOAT_EQ(Light()->Radius().Value(-1), Fresh->Radius().Value(-1));
  EXPECT_FLOAT_EQ(Light()->Falloff().Value(-1), Fresh->Falloff().Value(-1));
}

// A spotlight starts from 30 and 45, a cylinder from 0.75 and 1, and a radius or falloff in the
// script replaces just its own value. The last case puts falloff before radius to show that their
// order does not matter.
TEST_F(LightBuilder, SpotlightAndCylinderDefaults) {
  const struct {
    const char *Text;
    PLight::Light_Type Type;
    double Radius, Falloff;
  } Cases[] = {
      {"light_source { 0, 1 spotlight }", PLight::ltSpotlight, 30, 45},
      {"light_source { 0, 1 cylinder }", PLight::ltCylinder, 0.75, 1},
      {"light_source { 0, 1 spotlight radius 10 }", PLight::ltSpotlight, 10, 45},
      {"light_source { 0, 1 spotlight falloff 20 radius 12 tightness 5 }", PLight::ltSpotlight, 12,
       20},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Text);
    Errors.clear();
    Import(Case.Text);
    ASSERT_TRUE(Errors.empty()) << Errors.front().Text;
    EXPECT_EQ(Light()->LightType(), Case.Type);
    EXPECT_NEAR(Light()->Radius().Value(-1), Case.Radius, 1e-5);
    EXPECT_NEAR(Light()->Falloff().Value(-1), Case.Falloff, 1e-5);
  }
}

// A light's tightness keeps its fraction, and the fade of a fade_power alone is none.
TEST_F(LightBuilder, TightnessFractionsAndAFadePowerAlone) {
  Import("light_source { 0, 1 cylinder tightness 0.5 }");
  ASSERT_TRUE(Errors.empty()) << Errors.front().Text;
  // 0.5 has an exact binary form, so plain equality works here; a tightness cut to a whole number
  // would fail.
  EXPECT_EQ(Light()->Tightness(), 0.5);
  Import("light_source { 0, 1 fade_power 2 }");
  ASSERT_TRUE(Errors.empty()) << Errors.front().Text;
  // The power of 2 is still stored, although no distance was given.
  EXPECT_EQ(Light()->FadeDistance().Value(-1), 0.0);
  EXPECT_EQ(Light()->FadePower().Value(-1), 2.0);
  Import("light_source { 0, 1 fade_distance 3 fade_power 2 }");
  ASSERT_TRUE(Errors.empty()) << Errors.front().Text;
  EXPECT_EQ(Light()->FadeDistance().Value(-1), 3.0);
}

TEST_F(LightBuilder, Errors) {
  const struct {
    const char *Text;
    const char *Error;
  } Cases[] = {
      {"light_source { 0, 1 radius 10 spotlight }",
       "keyword 'radius' cannot be used with standard light sources"},
      {"light_source { 0, 1 falloff 10 }",
       "keyword 'faloff' cannot be used with standard light sources"},
      {"light_source { 0, 1 tightness 10 }",
       "keyword 'tightness' cannot be used with standard light sources"},
      {"light_source { 0, 1 point_at 0 }",
       "keyword 'point_at' cannot be used with standard light sources"},
      {"light_source { 0, 1 parallel point_at 0 }", "<none>"},
      {"light_source { 0, 1 area_light <1,0,0>, <0,0,1>, 0, 4 }",
       "area light must have at least one point per axis"},
      {"light_source { 0, 1 area_light <1,0,0> <0,0,1> 4 0 }",
       "area light must have at least one point per axis"},
      {"light_source { 0, 1 area_light <1,0,0> <0,0,1> 1 4 circular }",
       "circular area light must have more than one point per axis"},
      {"light_source { 0, 1 photons { spacing 1 } }",
       "No closing brace in photons, photons keyword 'spacing' found instead"},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Text);
    const std::string Error = ImportError(Case.Text);
    // rfind with position 0 tests for a prefix. For the photons case any error will do; the other
    // texts are compared letter for letter, so a changed message must be changed here too.
    if (std::string(Case.Error).rfind("No closing", 0) == 0) {
      EXPECT_NE(Error, "<none>");
    } else {
      EXPECT_EQ(Error, Case.Error);
    }
  }
}

TEST_F(LightBuilder, PointAtAndAxesLiveInTheLightsFrame) {
  Import("light_source { 0, 1 spotlight translate <0,5,0> point_at <0,0,0> }\n"
         "light_source { 0, 1 spotlight point_at <0,0,0> translate <0,5,0> }\n"
         "light_source { 0, 1 scale 2 area_light <1,0,0> <0,0,1> 2, 3 rotate 90*y }\n");
  ASSERT_TRUE(Errors.empty()) << Errors.front().Text;
  // The target is given in scene coordinates and stored in the light's own. The light has already
  // moved by <0,5,0>, so the scene's origin becomes <0,-5,0>, and mapping it through the transform
  // leads back to <0,0,0>.
  EXPECT_TRUE(Near(VectorOf(Light(0)->PointAt()), Vector3D(0, -5, 0)));
  EXPECT_TRUE(Near(Mapped(MatrixOf(Light(0)->Transform()), VectorOf(Light(0)->PointAt())),
                   Vector3D(0, 0, 0)));
  // Here the target is set before the translate, so it moves with the light: the origin ends at
  // <0,5,0>.
  EXPECT_TRUE(Near(Mapped(MatrixOf(Light(1)->Transform()), VectorOf(Light(1)->PointAt())),
                   Vector3D(0, 5, 0)));
  // The scale of 2 comes before area_light, so the stored axes are halved and the transform
  // restores their length. The later rotate goes into the transform alone and leaves the stored
  // axes as they are.
  EXPECT_TRUE(Near(Light(2)->AreaAxis1(), Vector3D(0.5, 0, 0)));
  EXPECT_TRUE(Near(Light(2)->AreaAxis2(), Vector3D(0, 0, 0.5)));
  EXPECT_EQ(Light(2)->RowCount(), 2);
  EXPECT_EQ(Light(2)->ColumnCount(), 3);
  EXPECT_TRUE(Light(2)->AreaLight());
}

TEST_F(LightBuilder, DeferredWarningsKeepTheirLines) {
  Import("light_source { 0, 1\n"
         "  circular\n"
         "  orient\n"
         "}\n"
         "light_source { 0, 1 area_light <1,0,0>, <0,0,2>, 3, 4\n"
         "  circular orient\n"
         "}\n");
  ASSERT_TRUE(Errors.empty()) << Errors.front().Text;
  // One warning comes from the first light and two from the second, whose sample sizes are 3 and 4
  // and whose axes are 1 and 2 long. The assertion also guards the indexing below.
  ASSERT_EQ(Warnings.size(), 3u);
  // Orient on a circular light that is no area light: only circular is wasted.
  EXPECT_EQ(Warnings[0].Text, "keyword 'circular' only affects area lights");
  // The block closes two lines further down, so a 1 shows that the warning keeps the line of its
  // keyword.
  EXPECT_EQ(Warnings[0].Line, 1); // lines count from 0
  EXPECT_EQ(Warnings[1].Text,
            "when using orient, the two sample sizes for area light should be equal");
  EXPECT_EQ(Warnings[2].Text,
            "when using orient, the two axes of the area light must be of the same size");

  Warnings.clear();
  Import("light_source { 0, 1\n orient\n}\n");
  ASSERT_EQ(Warnings.size(), 1u);
  EXPECT_EQ(Warnings[0].Text, "keyword 'orient' only affects circular lights");
  EXPECT_EQ(Warnings[0].Line, 1); // lines count from 0
}

TEST_F(LightBuilder, LooksLikeAndProjectedThrough) {
  Import("light_source { 0, 1 looks_like { sphere { 0, 0.5 } } projected_through { box { 0, "
         "1 } } }");
  ASSERT_TRUE(Errors.empty()) << Errors.front().Text;
  // Both attached shapes are top-level models beside the light, which makes three.
  ASSERT_EQ(Scene->ChildCount(), 3);
  PLight *L = nullptr;
  // The light is searched for by type, so the test does not depend on the order in which the three
  // are added.
  for (int i = 0; i < Scene->ChildCount(); ++i)
    if (auto *Found = Child<PLight>(i))
      L = Found;
  ASSERT_NE(L, nullptr);
  ASSERT_NE(L->LooksLike(), nullptr);
  ASSERT_NE(L->ProjectedThrough(), nullptr);
  // Only the start of the name is fixed; whatever follows it is accepted.
  EXPECT_EQ(L->LooksLike()->Name().rfind("LooksLikeModel", 0), 0u);
  EXPECT_EQ(L->ProjectedThrough()->Name().rfind("ProjectedThroughModel", 0), 0u);
  // The light draws them: they do not render as objects of their own.
  EXPECT_FALSE(L->LooksLike()->VisibleInRender());
  EXPECT_FALSE(L->ProjectedThrough()->VisibleInRender());

  Warnings.clear();
  Import("light_source { 0, 1 looks_like { light_source { 0, 1 } } }");
  ASSERT_TRUE(Errors.empty()) << Errors.front().Text;
  ASSERT_EQ(Warnings.size(), 1u);
  EXPECT_EQ(Warnings[0].Text, "looks_like target is a light source - ignoring statement");
  // Three models from the first import, plus the inner and the outer light.
  ASSERT_EQ(Scene->ChildCount(), 5); // the inner light stays in the scene
  EXPECT_EQ(Light()->LooksLike(), nullptr);
}

TEST_F(LightBuilder, PhotonsBlocks) {
  Import("light_source { 0, 1 photons { area_light reflection off refraction } photons { "
         "reflection } }");
  ASSERT_TRUE(Errors.empty()) << Errors.front().Text;
  PLightPhotons *P = Light()->Photons();
  ASSERT_NE(P, nullptr);
  EXPECT_TRUE(P->AreaLight());
  // The first block turned reflection off and the second turned it on, while area_light and
  // refraction from the first block survive.
  EXPECT_TRUE(P->Reflection()); // the second block edits the same property
  EXPECT_TRUE(P->Refraction());
  Errors.clear();
  // The same first block on its own leaves reflection off, which shows that the true above came
  // from the second block.
  Import("light_source { 0, 1 photons { area_light reflection off refraction } }");
  EXPECT_FALSE(Light()->Photons()->Reflection());
}

TEST_F(LightBuilder, LightGroups) {
  // A bare global_lights means on. In the last case an object follows it, which must be an error;
  // "?" accepts any text, and the group itself is then not examined.
  const struct {
    const char *Text;
    bool Global;
    const char *Error;
  } Cases[] = {
      {"light_group { light_source { 0, 1 } sphere { 0, 1 } global_lights off }", false, "<none>"},
      {"light_group { light_source { 0, 1 } sphere { 0, 1 } global_lights }", true, "<none>"},
      {"light_group { sphere { 0, 1 } global_lights sphere { 0, 1 } }", true, "?"},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Text);
    const std::string Error = ImportError(Case.Text);
    if (std::string(Case.Error) == "?") {
      EXPECT_NE(Error, "<none>");
      continue;
    }
    ASSERT_EQ(Error, Case.Error);
    auto *Group = Child<PLightGroup>(Scene->ChildCount() - 1);
    ASSERT_NE(Group, nullptr);
    EXPECT_EQ(Group->ChildCount(), 2);
    EXPECT_EQ(Group->GlobalLights(), Case.Global);
  }
  // Deep nesting ends in the statement depth limit, not in a crash.
  std::string Deep;
  // The groups are never closed. The test asks only that the import returns with some error, so it
  // does not depend on the exact depth allowed.
  for (int i = 0; i < 400; ++i)
    Deep += "light_group { ";
  EXPECT_NE(ImportError(Deep), "<none>");
}

} // namespace

namespace RenderComparison {
namespace {

TEST(Render, LightsAgreeWithPovRay) {
  if (!PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  // The default texture comes first: it covers the objects of the light groups too.
  const char *Body = "#default { texture { pigment { rgb <1, 0.75, 0.5> } finish { ambient 0.1 "
                     "diffuse 0.8 } } }\n"
                     "box { <-3, -1, -1>, <-1, 2, 1> }\n"
                     "sphere { <2, 0.5, 0>, 1.2 }\n"
                     "plane { y, -1 }\n";
  // Each entry is the complete lighting of one scene, and the parallel one brings a second light
  // with it.
  const char *Lights[] = {
      "light_source { <-10, 10, -10> color rgb <2, 1.5, 1> }\n",
      "light_source { <0, 8, -4> rgb 1 spotlight point_at <0, 0, 0> radius 15 falloff 25 "
      "tightness 10 }\n",
      "light_source { <0, 0, -3> rgb 1 cylinder translate <0, 6, 0> point_at <0, 0, 2> }\n",
      "light_source { <-5, 10, -5> rgb 1 area_light <2, 0, 0>, <0, 0, 2>, 3, 3 fade_distance 8 "
      "fade_power 2 }\n",
      "light_source { <5, 10, -5> rgb 1 parallel point_at 0 shadowless }\n"
      "light_source { <-5, 3, -8> rgb 0.5 }\n",
      "light_group { light_source { <0, 10, -10> rgb 1 } sphere { <2, 0.5, 0>, 1.3 } "
      "global_lights off }\n",
      "light_source { <0, 2, -3> rgb 1 looks_like { sphere { 0, 0.3 pigment { rgb 1 } finish { "
      "ambient 1 } } } }\n",
  };
  POptions Options;
  Options.Before = "#version 3.6;\nglobal_settings { assumed_gamma 1.0 }\n"
                   "camera { location <0, 6, -12> look_at <0, 0, 0> angle 50 }\n";
  std::vector<std::string> Scripts;
  // Body goes in front of every lighting, so its #default is read before any object of a light
  // group.
  for (const char *Lighting : Lights)
    Scripts.push_back(Body + std::string(Lighting));
  const std::vector<::testing::AssertionResult> Results =
      RenderComparison::AgreeWithPovRay(Scripts, Options);
  // Results are matched to the lightings by index, so they must come back in the order of Scripts.
  for (std::size_t i = 0; i < Results.size(); ++i) {
    SCOPED_TRACE(Lights[i]);
    EXPECT_TRUE(Results[i]);
  }
}

} // namespace
} // namespace RenderComparison
} // namespace ParserTest
} // namespace RVL
