// What the kernel writes of an imported scene renders as povray renders the original: one case
// (or a few) for each way the export used to change the picture.
#include "Tavrel_Parser/tests/RVLObjectBuilderTestSupport.h"
#include "Tavrel_Parser/tests/RVLRenderComparison.h"

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

namespace RVL {
namespace ParserTest {
namespace RenderComparison {
namespace {

// Objects seen by every camera below, lit by their ambient colours alone.
const char *ExportCameraBody() {
  return "#default { texture { pigment { rgb <1, 0.75, 0.5> } finish { ambient 1 diffuse 0 } } }\n"
         "box { <-3, -1, -1>, <-1, 2, 1> }\n"
         "sphere { <2, 0.5, 0>, 1.2 pigment { rgb <0.3, 0.9, 0.4> } }\n"
         "cone { <0, -1, 2>, 1, <0, 3, 2>, 0 pigment { rgb <0.9, 0.2, 0.2> } }\n"
         "plane { y, -1 pigment { checker rgb <0.3, 0.5, 0.8> rgb 0.1 } }\n";
}

struct PExportCase {
  const char *Fault;
  const char *Script;
  // Replaces the harness's opening lines (camera, lights, default texture) when set.
  const char *Before;
};

TEST(Render, ExportsOfImportsAgreeWithPovRay) {
  if (!PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  const std::string Plain = "#version 3.6;\nglobal_settings { assumed_gamma 1.0 }\n";
  const std::string CameraBody = ExportCameraBody();
  const PExportCase Cases[] = {
      // A camera without look_at looks along its direction, not at the origin.
      {"camera without look_at", "camera { location <0, 0.5, -7> }\n", "cameras"},
      {"camera without look_at, moved", "camera { location <0, 1, -8> rotate y*15 }\n",
       "cameras"},
      {"camera without look_at, direction", "camera { location <1, 1, -7> direction 1.5*z }\n",
       "cameras"},
      // An orthographic camera sized by an angle.
      {"orthographic by angle", "camera { orthographic location <0, 1, -10> look_at <0, 1, 0> "
                                "angle 50 }\n",
       "cameras"},
      // right as the script gives it, and the renderer's own 1.33 without one.
      {"right as given", "camera { location <0, 3, -10> look_at 0 right 2*x up y }\n", "cameras"},
      {"right by default", "camera { location <0, 3, -10> look_at 0 angle 60 }\n", "cameras"},
      // The finish of #default is kept.
      {"#default finish",
       "#default { finish { ambient 0.6 diffuse 0.3 } }\n"
       "sphere { <0, 0.5, 0>, 1.5 pigment { rgb <0.2, 0.6, 0.9> } }\n",
       nullptr},
      {"finishes compared",
       "sphere { <-1.5, 0.5, 0>, 1.2 finish { phong 0.9 phong_size 20 specular 0.5 } }\n"
       "sphere { <1.5, 0.5, 0>, 1.2 finish { ambient 0.05 diffuse 0.9 brilliance 3 } }\n",
       "finishes"},
      // Colours are unbounded.
      {"over-bright colour", "sphere { <0, 0.5, 0>, 1.5 pigment { rgb <1, 1, 1>*1.2 } }\n",
       nullptr},
      {"negative colour",
       "sphere { <0, 0.5, 0>, 1.5 pigment { rgb <1, 0.8, 0.5> } }\n"
       "sphere { <0, 0.5, -1.8>, 0.6 pigment { rgb -0.5 } }\n",
       nullptr},
      {"transmit above 1",
       "plane { z, 3 pigment { checker rgb 1 rgb <0.2, 0.3, 0.9> } }\n"
       "sphere { <0, 0.5, 0>, 1.5 pigment { rgbt <1, 0.2, 0.2, 100> } }\n",
       nullptr},
      {"ambient above 1", "sphere { <0, 0.5, 0>, 1.5 pigment { rgb 0.3 } finish { ambient 2.5 } }\n",
       "finishes"},
      {"ambient colour above 1",
       "sphere { <0, 0.5, 0>, 1.5 pigment { rgb 0.3 } finish { ambient <1.5, 2, 3> } }\n",
       "finishes"},
      // A light's multiplier is not capped.
      {"light multiplier above 10",
       "light_source { <0, 20, -30> color rgb <0.03, 0.04, 0.05>*300 }\n"
       "sphere { <0, 0.5, 0>, 1.5 pigment { rgb 0.02 } finish { ambient 0 diffuse 1 } }\n",
       "unlit"},
      // Small media coefficients survive.
      {"small media coefficients",
       "sphere { 0, 1 pigment { rgbt 1 } hollow interior { media { emission <0.0014, 0.0009, "
       "0.0004> } } scale 40 }\n"
       "sphere { <0, 0.5, 0>, 1.5 pigment { rgb 0.3 } }\n",
       nullptr},
      // What the script leaves out is povray's default: the noise generator, media intervals.
      {"noise generator not named",
       "global_settings { max_trace_level 6 }\n"
       "sphere { <0, 0.5, 0>, 2 pigment { bozo frequency 2 color_map { [0 rgb <1, 0, 0>] "
       "[1 rgb <0, 0, 1>] } scale 0.4 } }\n",
       nullptr},
      {"noise generator named",
       "sphere { <0, 0.5, 0>, 2 pigment { bozo frequency 2 noise_generator 1 color_map { [0 rgb "
       "<1, 0, 0>] [1 rgb <0, 0, 1>] } scale 0.4 } }\n",
       nullptr},
      {"media defaults",
       "sphere { <0, 0.5, 0>, 2.5 pigment { rgbt 1 } hollow interior { media { absorption 0.6 "
       "density { spherical scale 2.5 } } } }\n"
       "plane { z, 3 pigment { checker rgb 1 rgb <0.2, 0.3, 0.9> } }\n",
       nullptr},
  };
  for (const PExportCase &Case : Cases) {
    SCOPED_TRACE(Case.Fault);
    POptions Options;
    std::string Script = Case.Script;
    if (Case.Before != nullptr && std::string(Case.Before) == "cameras") {
      Options.Before = Plain;
      Script += CameraBody;
    } else if (Case.Before != nullptr && std::string(Case.Before) == "finishes") {
      // A finish starts from the default texture's: the default here leaves povray's own, which
      // the import knows.
      Options.Before = Plain + "camera { location <0, 6, -12> look_at <0, 0, 0> angle 50 }\n"
                               "light_source { <-20, 30, -25> color rgb 1 }\n"
                               "light_source { <25, 10, -20> color rgb 0.5 }\n"
                               "#default { texture { pigment { rgb <1, 0.75, 0.5> } } }\n";
    } else if (Case.Before != nullptr) {
      Options.Before = Plain + "camera { location <0, 6, -12> look_at <0, 0, 0> angle 50 }\n";
    }
    EXPECT_TRUE(AgreesWithPovRay(Script, Options)) << Script;
  }
}

// Each default the importer fills in for media is povray's own: a script naming them renders as
// one that leaves them out.
TEST(Render, MediaDefaultsAreTheRenderersOwn) {
  if (!PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  const std::string Scene =
      "sphere { <0, 0.5, 0>, 2.5 pigment { rgbt 1 } hollow interior { media { %s absorption 0.6 "
      "density { spherical scale 2.5 } } } }\n"
      "plane { z, 3 pigment { checker rgb 1 rgb <0.2, 0.3, 0.9> } }\n";
  auto With = [&](const std::string &Items) {
    std::string Text = Scene;
    Text.replace(Text.find("%s"), 2, Items);
    return Text;
  };
  POptions Options;
  // Exact agreement: the same numbers, the same picture.
  Options.ChannelTolerance = 0;
  Options.DifferingShare = 0.0;
  EXPECT_TRUE(PicturesAgree(With(""), With("method 3 intervals 1 samples 1, 1 aa_level 3 "
                                            "aa_threshold 0.1 confidence 0.9 "
                                            "variance 1/128 ratio 0.9"),
                            Options));
  EXPECT_TRUE(PicturesAgree("global_settings { max_trace_level 6 }\n"
                            "sphere { <0, 0.5, 0>, 2 pigment { bozo frequency 2 color_map { [0 rgb "
                            "<1, 0, 0>] [1 rgb <0, 0, 1>] } scale 0.4 } }\n",
                            "global_settings { noise_generator 2 }\n"
                            "sphere { <0, 0.5, 0>, 2 pigment { bozo frequency 2 color_map { [0 rgb "
                            "<1, 0, 0>] [1 rgb <0, 0, 1>] } scale 0.4 } }\n",
                            Options));
}

// Two pictures of one colour agree whatever the scenes held: the comparison refuses them unless the
// test says it means one colour.
TEST(Render, PicturesOfOneColourAreRefused) {
  if (!PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  // The refused comparisons leave their pictures for inspection: here in a folder of the test's.
  const std::filesystem::path Folder = std::filesystem::temp_directory_path() /
                                       ("tavrel_one_colour_" + std::to_string(::getpid()));
  std::filesystem::create_directories(Folder);
  const char *OldTemp = std::getenv("TMPDIR");
  const std::string KeptTemp = OldTemp != nullptr ? OldTemp : "";
  ::setenv("TMPDIR", Folder.c_str(), 1);
  // Behind the camera: both all black, though one ball is red and the other has no pigment.
  EXPECT_FALSE(PicturesAgree("sphere { <0, 0, -20>, 1 }\n",
                             "sphere { <0, 0, -20>, 1 pigment { rgb <1, 0, 0> } }\n"));
  // A background alone: one colour, not black.
  const std::string Sky = "background { rgb <0.2, 0.4, 0.6> }\n";
  EXPECT_FALSE(PicturesAgree(Sky, Sky));
  POptions Uniform;
  Uniform.ExpectUniform = true;
  EXPECT_TRUE(PicturesAgree(Sky, Sky, Uniform));
  EXPECT_FALSE(PicturesAgree(Sky + "sphere { 0, 2 }\n", Sky + "sphere { 0, 2 }\n", Uniform));
  if (OldTemp != nullptr)
    ::setenv("TMPDIR", KeptTemp.c_str(), 1);
  else
    ::unsetenv("TMPDIR");
  std::filesystem::remove_all(Folder);
}

} // namespace
} // namespace RenderComparison
} // namespace ParserTest
} // namespace RVL
