// What scenes put around their objects (lights, skies, fogs, rainbows, media and the global
// settings) renders after import and export as povray renders the original.
#include "Tavrel_Parser/tests/RVLRenderComparison.h"

#include <string>
#include <vector>

namespace RVL {
namespace ParserTest {
namespace RenderComparison {
namespace {

// A floor, a ball and a block for the lights and the atmosphere to act on.
const char *SurroundingsBody() {
  return "plane { y, -1 pigment { checker rgb <0.8, 0.8, 0.7> rgb 0.3 } }\n"
         "sphere { <-1.5, 0.5, 0>, 1.2 pigment { rgb <0.9, 0.4, 0.3> } finish { phong 0.6 } }\n"
         "box { <0.5, -1, 1>, <2.5, 1.5, 3> pigment { rgb <0.3, 0.6, 0.9> } }\n";
}

const char *SurroundingsCamera() {
  return "camera { location <0, 2, -10> look_at <0, 1, 0> angle 60 }\n";
}

struct PSurroundingsCase {
  const char *Fault;
  const char *Script;
};

TEST(Render, LightsSkiesFogsAndMediaAgreeWithPovRay) {
  if (!PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  const PSurroundingsCase Cases[] = {
      // A parallel spotlight lights along its axis from everywhere.
      {"parallel spotlight",
       "light_source { <0, 10, -5> color rgb 1 spotlight parallel point_at <0, 0, 0> radius 8 "
       "falloff 12 }\n"},
      // A tightness between whole numbers.
      {"cylinder light's tightness fraction",
       "light_source { <0, 10, -5> color rgb 1 cylinder point_at 0 radius 1 falloff 3 "
       "tightness 0.5 }\n"},
      // A fade_power without a fade_distance fades nothing.
      {"fade_power alone", "light_source { <0, 3, -3> color rgb 1 fade_power 2 }\n"},
      // A declared fog, sky sphere or rainbow shows only where a statement uses it.
      {"declared fog unused", "light_source { <-10, 20, -15> color rgb 1 }\n"
                              "#declare F = fog { distance 3 color rgb <0.7, 0.7, 0.8> }\n"},
      // A fog without turbulence over a floor that reaches the horizon: the words of a
      // turbulence, even of zero, would thin it.
      {"fog without turbulence", "light_source { <-10, 20, -15> color rgb 1 }\n"
                                 "fog { distance 30 color rgb <0.7, 0.8, 0.9> }\n"
                                 "plane { y, -0.5 pigment { rgb <0, 1, 0> } }\n"},
      {"declared fog used",
       "light_source { <-10, 20, -15> color rgb 1 }\n"
       "#declare F = fog { distance 8 color rgb <0.7, 0.7, 0.8> }\nfog { F }\n"},
      {"sky spheres of skies.inc after the scene's",
       "#include \"colors.inc\"\nlight_source { <-10, 20, -15> color White }\n"
       "sky_sphere { pigment { gradient y color_map { [0 rgb <0.9, 0.9, 1>] [1 rgb <0.1, 0.3, "
       "0.7>] } } }\n"
       "#include \"skies.inc\"\nsphere { <0, 2.5, -3>, 1.2 texture { T_Cloud2 } }\n"},
      // Media sample 10 times where the script names no samples.
      {"atmospheric scattering, default samples",
       "light_source { <-10, 20, -15> color rgb 1 }\n"
       "media { scattering { 2, rgb 0.05 extinction 0.5 } }\n"},
      {"object emission, default samples",
       "light_source { <-10, 20, -15> color rgb 1 }\n"
       "sphere { <0, 2.5, -3>, 1.5 pigment { rgbt 1 } hollow interior { media { emission 1 "
       "density { bozo scale 0.3 } } } }\n"},
      // A negative eccentricity scatters backwards.
      {"backward scattering",
       "light_source { <-10, 20, -15> color rgb 1 }\n"
       "sphere { <0, 2.5, -3>, 1.5 pigment { rgbt 1 } hollow interior { media { scattering { "
       "5, rgb 0.8 eccentricity -0.7 } } } }\n"},
  };
  // What depends on the script's version: without an assumed_gamma, before povray 3.7 no gamma
  // correction and from 3.7 on a gamma of 1; a background's transmit.
  const PSurroundingsCase Gammas[] = {
      {"global_settings without gamma", "#version 3.6;\nglobal_settings { max_trace_level 10 }\n"
                                        "light_source { <-10, 20, -15> color rgb 1 }\n"},
      {"version 3.7 without gamma", "#version 3.7;\nlight_source { <-10, 20, -15> color rgb 1 }\n"},
      {"version 3.7 at the end", "#version 3.6;\nglobal_settings { max_trace_level 10 }\n"
                                 "light_source { <-10, 20, -15> color rgb 1 }\n#version 3.7;\n"},
      // Without a #version the include file restores povray's own version, 3.7, at its end.
      {"include file in a script without version",
       "#include \"colors.inc\"\nlight_source { <-10, 20, -15> color White }\n"},
      {"no version at all", "light_source { <-10, 20, -15> color rgb 1 }\n"},
      // From 3.7 on a background's transmit shows the black behind it.
      {"version 3.7 background with transmit",
       "#version 3.7;\nglobal_settings { assumed_gamma 1 }\n"
       "light_source { <-10, 20, -15> color rgb 1 }\n"
       "background { rgbt <0.2, 0.3, 0.5, 0.5> }\n"},
      {"version 3.6 background with transmit",
       "#version 3.6;\nglobal_settings { assumed_gamma 1 }\n"
       "light_source { <-10, 20, -15> color rgb 1 }\n"
       "background { rgbt <0.2, 0.3, 0.5, 0.5> }\n"},
  };
  // Radiosity: a povray 3.7 script's ambients are ignored. The renderer's threads sample
  // radiosity in their own order, so the pictures agree within a wider margin.
  const char *Radiosity37 =
      "#version 3.7;\nglobal_settings { assumed_gamma 1 radiosity { count 30 } }\n"
      "light_source { <-10, 20, -15> color rgb 1 }\n"
      "sphere { <0, 3, 0>, 0.5 pigment { rgb 1 } finish { ambient 5 diffuse 0 } }\n";
  POptions Options;
  Options.Before =
      std::string("#version 3.6;\nglobal_settings { assumed_gamma 1.0 }\n") + SurroundingsCamera();
  Options.SearchPaths = {"/usr/share/povray-3.7/include"};
  POptions GammaOptions;
  GammaOptions.Before = "";
  GammaOptions.SearchPaths = Options.SearchPaths;
  std::vector<PComparison> Comparisons;
  std::vector<std::string> Faults;
  for (const PSurroundingsCase &Case : Cases) {
    Comparisons.push_back(Imported(std::string(Case.Script) + SurroundingsBody(), Options));
    Faults.push_back(Case.Fault);
  }
  for (const PSurroundingsCase &Case : Gammas) {
    Comparisons.push_back(Imported(
        std::string(Case.Script) + SurroundingsCamera() + SurroundingsBody(), GammaOptions));
    Faults.push_back(Case.Fault);
  }
  POptions RadiosityOptions = GammaOptions;
  RadiosityOptions.ChannelTolerance = 16;
  RadiosityOptions.DifferingShare = 0.03;
  Comparisons.push_back(Imported(
      std::string(Radiosity37) + SurroundingsCamera() + SurroundingsBody(), RadiosityOptions));
  Faults.push_back("version 3.7 radiosity");
  const std::vector<::testing::AssertionResult> Results = PicturesAgree(Comparisons);
  for (std::size_t i = 0; i < Results.size(); ++i) {
    EXPECT_TRUE(Results[i]) << Faults[i] << "\n" << Comparisons[i].Text;
  }
}

} // namespace
} // namespace RenderComparison
} // namespace ParserTest
} // namespace RVL
