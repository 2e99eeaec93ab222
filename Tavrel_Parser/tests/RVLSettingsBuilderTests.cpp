#include "Tavrel_Parser/tests/RVLObjectBuilderTestSupport.h"
#include "Tavrel_Parser/tests/RVLRenderComparison.h"

namespace RVL {
namespace ParserTest {
namespace {

using SettingsBuilder = ObjectFixture;

TEST_F(SettingsBuilder, GlobalSettingsAccumulateOverStatements) {
  Import("global_settings { adc_bailout 0.01 ambient_light rgb <0.5, 0.25, 1> assumed_gamma 2.2 "
         "charset utf8 hf_gray_16 on irid_wavelength rgb <0.3, 0.5, 0.6> max_intersections 80 "
         "max_trace_level 12 number_of_waves 7 noise_generator 2.7 }\n"
         "global_settings { assumed_gamma 1.0 }\n");
  ASSERT_TRUE(Errors.empty()) << Errors.front().Text;
  PGlobalSettings *G = Scene->GlobalSettings();
  ASSERT_NE(G, nullptr);
  EXPECT_FLOAT_EQ(G->AdcBailout(), 0.01f);
  EXPECT_FLOAT_EQ(G->AssumedGamma(), 1.0f);
  EXPECT_EQ(G->Charset(), PGlobalSettings::gcUtf8);
  EXPECT_TRUE(G->HfGray16());
  EXPECT_EQ(G->MaxIntersections(), 80);
  EXPECT_EQ(G->MaxTraceLevel(), 12);
  EXPECT_EQ(G->NumberOfWaves(), 7);
  EXPECT_EQ(G->NoiseGenerator(), PGlobalSettings::ngPerlin);
  EXPECT_FLOAT_EQ(G->AmbientLight.Red(), 0.5f);
  EXPECT_FLOAT_EQ(G->AmbientLight.Blue(), 1.0f);
  EXPECT_FLOAT_EQ(G->IridWavelength.Green(), 0.5f);
}

TEST_F(SettingsBuilder, AMergeImportChangesTheOpenScenesSettings) {
  Import("sphere { 0, 1 }\nglobal_settings { max_trace_level 12 adc_bailout 0.01 }\n");
  ASSERT_TRUE(Errors.empty()) << Errors.front().Text;
  // A second import into the open scene edits its settings in place and keeps its objects.
  Import("global_settings { adc_bailout 0.2 photons { count 500 } }\nbox { 0, 1 }\n",
         "/scenes/merged.pov");
  ASSERT_TRUE(Errors.empty()) << Errors.front().Text;
  PGlobalSettings *G = Scene->GlobalSettings();
  ASSERT_NE(G, nullptr);
  EXPECT_EQ(G->MaxTraceLevel(), 12);
  EXPECT_FLOAT_EQ(G->AdcBailout(), 0.2f);
  EXPECT_EQ(Scene->ChildCount(), 2);
}

TEST_F(SettingsBuilder, Errors) {
  const struct {
    const char *Text;
    const char *Error; // "?": the front end's own words
  } Cases[] = {
      {"global_settings { noise_generator 4 }", "noise_generator choices are 1, 2 and 3"},
      {"global_settings { charset latin1 }", "?"},
      {"global_settings { photons { gather 100, 20 } }",
       "min gather value cannot be greater then max gather value"},
      {"global_settings { photons { spacing 0.1 target } }", "?"},
      {"global_settings { radiosity { count 10 spacing 2 } }", "?"},
      {"sphere { 0, 1 photons { target split_union } }", "?"},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Text);
    const std::string Error = ImportError(Case.Text);
    if (std::string(Case.Error) == "?") {
      EXPECT_NE(Error, "<none>");
    } else {
      EXPECT_EQ(Error, Case.Error);
    }
  }
}

TEST_F(SettingsBuilder, ScenePhotons) {
  Import("global_settings { photons { count 20000 spacing 0.01 gather 20 100 media 100 "
         "expand_thresholds 0.3, 50 jitter 0.5 max_trace_level 6 adc_bailout 0.1 autostop 0.2 "
         "radius 1,, 0.5 } }\n"
         "global_settings { photons { gather 50, 50 } }\n");
  ASSERT_TRUE(Errors.empty()) << Errors.front().Text;
  PPhotonMap *P = Scene->PhotonMap();
  ASSERT_NE(P, nullptr);
  EXPECT_FALSE(P->UseCountFlag());
  EXPECT_EQ(P->Count(), 20000);
  EXPECT_FLOAT_EQ(P->Spacing(), 0.01f);
  EXPECT_EQ(P->MinGather(), 50);
  EXPECT_EQ(P->MaxGather(), 50);
  EXPECT_EQ(P->MaxSteps(), 100);
  EXPECT_FLOAT_EQ(P->PercentIncrease(), 0.3f);
  EXPECT_FLOAT_EQ(P->ExpandMin(), 50.0f);
  EXPECT_TRUE(P->UseMaxTraceLevelFlag());
  EXPECT_TRUE(P->UseADCBailoutFlag());
  EXPECT_FLOAT_EQ(P->Radius(), 1.0f);
  EXPECT_FLOAT_EQ(P->RadiusMultiplier(), 1.0f);
  EXPECT_FLOAT_EQ(P->MediaRadius(), 0.5f);
  EXPECT_FLOAT_EQ(P->MediaRadiusMultiplier(), 1.0f);

  const struct {
    const char *Radius;
    float Values[4];
  } Radii[] = {
      {"radius", {0, 1, 0, 1}}, {"radius 1, 2", {1, 2, 0, 1}}, {"radius 1 2 3 4", {1, 2, 3, 4}}};
  for (const auto &Case : Radii) {
    SCOPED_TRACE(Case.Radius);
    Errors.clear();
    Import(std::string("global_settings { photons { ") + Case.Radius + " media 7, 2 } }");
    ASSERT_TRUE(Errors.empty()) << Errors.front().Text;
    EXPECT_FLOAT_EQ(P->Radius(), Case.Values[0]);
    EXPECT_FLOAT_EQ(P->RadiusMultiplier(), Case.Values[1]);
    EXPECT_FLOAT_EQ(P->MediaRadius(), Case.Values[2]);
    EXPECT_FLOAT_EQ(P->MediaRadiusMultiplier(), Case.Values[3]);
    EXPECT_FLOAT_EQ(P->Factor(), 2.0f);
  }
}

// The load and save files exclude each other in both blocks: the later keyword wins and warns.
TEST_F(SettingsBuilder, LoadAndSaveFiles) {
  const struct {
    const char *Block;
    const char *Warning;
    bool Load, Save;
  } Cases[] = {
      {"photons { save_file \"a\" load_file \"b\" }",
       "load_file and save_file are mutually exclusives. Using load_file", true, false},
      {"photons { load_file \"a\" save_file \"b\" }",
       "load_file and save_file are mutually exclusives. Using save_file", false, true},
      {"radiosity { save_file \"a\" load_file \"b\" }",
       "load_file and save_file are mutually exclusives. Using load_file", true, false},
      {"radiosity { load_file \"a\" save_file \"b\" }",
       "load_file and save_file are mutually exclusives. Using save_file", false, true},
      {"radiosity { load_file \"a\" load_file \"b\" }", "", true, false},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Block);
    MakeParser();
    Scene.reset(PFactories::Factories().SceneFactory()->Create());
    Warnings.clear();
    Errors.clear();
    Import(std::string("global_settings { ") + Case.Block + " }");
    ASSERT_TRUE(Errors.empty()) << Errors.front().Text;
    if (*Case.Warning == '\0') {
      EXPECT_TRUE(Warnings.empty());
    } else {
      ASSERT_EQ(Warnings.size(), 1u);
      EXPECT_EQ(Warnings[0].Text, Case.Warning);
    }
    if (Scene->PhotonMap() != nullptr) {
      EXPECT_EQ(Scene->PhotonMap()->LoadFromFileFlag(), Case.Load);
      EXPECT_EQ(Scene->PhotonMap()->SaveToFileFlag(), Case.Save);
    } else {
      ASSERT_NE(Scene->Radiosity(), nullptr);
      EXPECT_EQ(Scene->Radiosity()->LoadFromFileFlag(), Case.Load);
      EXPECT_EQ(Scene->Radiosity()->SaveToFileFlag(), Case.Save);
      EXPECT_EQ(Case.Load ? Scene->Radiosity()->LoadFileName() : Scene->Radiosity()->SaveFileName(),
                "b");
    }
  }
}

TEST_F(SettingsBuilder, Radiosity) {
  Import("global_settings { radiosity { adc_bailout 0.02 always_sample off brightness 1.5 count "
         "80 error_bound 0.4 gray_threshold 0.1 low_error_factor 0.6 max_sample 1.6 media on "
         "minimum_reuse 0.02 nearest_count 7 normal on pretrace_start 0.1 pretrace_end 0.02 "
         "recursion_limit 2 } }");
  ASSERT_TRUE(Errors.empty()) << Errors.front().Text;
  PRadiosity *R = Scene->Radiosity();
  ASSERT_NE(R, nullptr);
  EXPECT_FLOAT_EQ(R->AdcBailout(), 0.02f);
  EXPECT_FALSE(R->AlwaysSampleFlag());
  EXPECT_FLOAT_EQ(R->Brightness(), 1.5f);
  EXPECT_EQ(R->Count(), 80);
  EXPECT_FLOAT_EQ(R->ErrorBound(), 0.4f);
  EXPECT_FLOAT_EQ(R->GrayThreshold(), 0.1f);
  EXPECT_FLOAT_EQ(R->LowErrorFactor(), 0.6f);
  EXPECT_FLOAT_EQ(R->MaxSample(), 2.0f);
  EXPECT_TRUE(R->MediaFlag());
  EXPECT_FLOAT_EQ(R->MinimumReuse(), 0.02f);
  EXPECT_EQ(R->NearestCount(), 7);
  EXPECT_TRUE(R->NormalFlag());
  EXPECT_FLOAT_EQ(R->PretraceStart(), 0.1f);
  EXPECT_FLOAT_EQ(R->PretraceEnd(), 0.02f);
  EXPECT_EQ(R->RecursionLimit(), 2);
}

// The version in force at the script's end decides the gamma of a script that names none (0
// stands for none, which the export leaves out), whether radiosity drops the ambients, and the
// version the scene keeps (0, the modeler's own, before 3.7). Global settings the script leaves
// irid_wavelength out of take povray's own.
TEST_F(SettingsBuilder, TheLastVersionSettlesGammaAndTheAmbientUnderRadiosity) {
  const struct {
    const char *Text;
    bool Settings;
    float Gamma, Ambient;
    double Version;
  } Cases[] = {
      {"sphere { 0, 1 }", false, 0, 0, 0},
      {"#version 3.7; sphere { 0, 1 }", true, 1, 1, 3.7},
      {"#version 3.71; sphere { 0, 1 }", true, 1, 1, 3.71},
      {"global_settings { ambient_light 2 }", true, 0, 2, 0},
      {"#version 3.6; global_settings { ambient_light 2 }", true, 0, 2, 0},
      {"#version 3.6; global_settings { ambient_light 2 } #version 3.7;", true, 1, 2, 3.7},
      {"#version 3.7; global_settings { ambient_light 2 } #version 3.6;", true, 0, 2, 0},
      {"#version 3.7; global_settings { ambient_light 2 assumed_gamma 2.2 }", true, 2.2f, 2, 3.7},
      {"#version 3.7; global_settings { ambient_light 2 radiosity { } }", true, 1, 0, 3.7},
      {"#version 3.6; global_settings { ambient_light 2 radiosity { } }", true, 0, 2, 0},
      {"#declare V = version; #version 3.5; #version V; sphere { 0, 1 }", true, 1, 1, 3.7},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Text);
    Scene.reset(PFactories::Factories().SceneFactory()->Create());
    Import(Case.Text);
    ASSERT_TRUE(Errors.empty()) << Errors.front().Text;
    EXPECT_DOUBLE_EQ(Scene->LanguageVersion(), Case.Version);
    const PGlobalSettings *G = Scene->GlobalSettings();
    ASSERT_EQ(G != nullptr, Case.Settings);
    if (G != nullptr) {
      EXPECT_FLOAT_EQ(G->AssumedGamma(), Case.Gamma);
      EXPECT_FLOAT_EQ(G->AmbientLight.Red(), Case.Ambient);
      EXPECT_FLOAT_EQ(G->IridWavelength.Red(), 0.70f);
      EXPECT_FLOAT_EQ(G->IridWavelength.Green(), 0.52f);
      EXPECT_FLOAT_EQ(G->IridWavelength.Blue(), 0.48f);
    }
  }
}

// What the script leaves out takes povray's own defaults, where the kernel's differ.
TEST_F(SettingsBuilder, RadiosityDefaultsAreTheRenderersOwn) {
  Import("global_settings { radiosity { count 20 } }");
  ASSERT_TRUE(Errors.empty()) << Errors.front().Text;
  PRadiosity *R = Scene->Radiosity();
  ASSERT_NE(R, nullptr);
  EXPECT_EQ(R->Count(), 20);
  EXPECT_FALSE(R->AlwaysSampleFlag());
  EXPECT_EQ(R->RecursionLimit(), 2);
}

TEST_F(SettingsBuilder, ShapePhotons) {
  Import("sphere { 0, 1 photons { target refraction off reflection collect off pass_through } "
         "photons { target 0.5 } }\n"
         "light_group { sphere { 0, 1 } photons { target } }\n");
  ASSERT_TRUE(Errors.empty()) << Errors.front().Text;
  PShapePhotons *P = Child<PSphere>(0)->Photons();
  ASSERT_NE(P, nullptr);
  EXPECT_TRUE(P->Target());
  EXPECT_FALSE(P->Refraction());
  EXPECT_TRUE(P->Reflection());
  EXPECT_FALSE(P->Collect());
  EXPECT_TRUE(P->PassThrough());
  EXPECT_FLOAT_EQ(P->SpacingMultiplier(), 0.5f);
  ASSERT_NE(Child<PLightGroup>(1)->Photons(), nullptr);
  EXPECT_TRUE(Child<PLightGroup>(1)->Photons()->Target());
}

} // namespace

namespace RenderComparison {
namespace {

TEST(Render, GlobalSettingsAndPhotonsAgreeWithPovRay) {
  if (!PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  POptions Options;
  Options.Before = "#version 3.6;\n"
                   "camera { location <0, 6, -12> look_at <0, 0, 0> angle 50 }\n"
                   "light_source { <-20, 30, -25> color rgb 1 }\n";
  const char *Scenes[] = {
      "global_settings { assumed_gamma 2.2 ambient_light rgb <0.5, 0.2, 0.2> max_trace_level 3 "
      "}\n"
      "sphere { 0, 2 pigment { rgb <1, 0.75, 0.5> } finish { ambient 0.5 reflection 0.5 } }\n"
      "plane { y, -2 pigment { rgb 0.8 } }\n",
      "global_settings { assumed_gamma 1.0 photons { count 2000 } }\n"
      "sphere { <0, 1, 0>, 1.5 pigment { rgbf <1, 1, 1, 0.9> } interior { ior 1.5 } photons { "
      "target refraction on reflection off } }\n"
      "plane { y, -1 pigment { rgb 0.8 } }\n",
  };
  const std::vector<::testing::AssertionResult> Results = RenderComparison::AgreeWithPovRay(
      std::vector<std::string>(std::begin(Scenes), std::end(Scenes)), Options);
  for (std::size_t i = 0; i < Results.size(); ++i) {
    SCOPED_TRACE(Scenes[i]);
    EXPECT_TRUE(Results[i]);
  }
}

} // namespace
} // namespace RenderComparison
} // namespace ParserTest
} // namespace RVL
