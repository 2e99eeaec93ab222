// What the kernel writes of an imported scene renders as povray renders the original: one case
// (or a few) for each way the export used to change the picture.
#include "Tavrel_Parser/tests/RVLObjectBuilderTestSupport.h"
#include "Tavrel_Parser/tests/RVLRenderComparison.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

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
  // Replaces the harness's opening lines (camera, lights, default texture) when set: "cameras"
  // adds the objects every camera sees, "finishes" the camera, lights and a default texture that
  // leaves povray's finish, "plain" nothing; anything else the camera alone.
  const char *Before;
  // The pictures agree to the pixel: where povray's rules place a thing exactly, the export
  // keeps it there.
  bool ToThePixel = false;
};

TEST(Render, ExportsOfImportsAgreeWithPovRay) {
  if (!PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  const std::string Plain = "#version 3.6;\nglobal_settings { assumed_gamma 1.0 }\n";
  const std::string CameraBody = ExportCameraBody();
  // Deep in the Mandelbrot set's seahorse valley, where the smallest move of the pattern changes
  // the colours; flat and unlit, so that the pattern alone shows.
  const std::string Valley =
      "plane { %s pigment { mandel 2000 color_map { [0 rgb <0, 0, 0.3>] [0.05 rgb <1, 0.6, 0>] "
      "[0.1 rgb <0.1, 0.9, 0.3>] [1 rgb 1] } frequency 37 %s } finish { ambient 1 diffuse 0 } }\n";
  auto InValley = [&](const std::string &Plane, const std::string &Moves) {
    std::string Text = Valley;
    Text.replace(Text.find("%s"), 2, Plane);
    Text.replace(Text.find("%s"), 2, Moves);
    return Text;
  };
  const std::string DeepValley =
      "camera { location <0, 0, -10> look_at 0 angle 50 }\n" +
      InValley("z, 0", "translate <0.7499738161281454, -0.0086354745579594171> scale 1e4");
  // Moved by numbers exact in single precision, before a camera that looks almost along x and
  // down, whose view the importer's frame reaches by its smallest turns.
  const std::string SideValley =
      InValley("x, 10", "translate <0.75, 0.0078125> scale 1e4 rotate y*90");
  const std::string SkyOverTheValley =
      "camera { location <0, 3, 0.0005> look_at <10, 0, 0> sky <0, 1, 0.2> angle 50 }\n" +
      SideValley;
  const std::string TurnedOverTheValley =
      "camera { location <0, 3, 0.0005> look_at <10, 0, 0> sky <0.1, 1, -0.2> angle 50 "
      "rotate x*3 }\n" +
      SideValley;
  const PExportCase Cases[] = {
      // A camera without look_at looks along its direction, not at the origin.
      {"camera without look_at", "camera { location <0, 0.5, -7> }\n", "cameras"},
      {"camera without look_at, moved", "camera { location <0, 1, -8> rotate y*15 }\n", "cameras"},
      {"camera without look_at, direction", "camera { location <1, 1, -7> direction 1.5*z }\n",
       "cameras"},
      // Without look_at the renderer turns no view towards the sky.
      {"sky without look_at", "camera { location <0, 0.5, -7> sky <0.4, 1, 0> }\n", "cameras"},
      {"sky without look_at, moved",
       "camera { location <0, 1, -8> sky <-0.3, 1, 0.2> rotate y*15 }\n", "cameras"},
      // A direction off the axis of right and up gives an oblique view.
      {"direction off the z axis", "camera { location <0, 1, -8> direction <0.3, 0.1, 1> }\n",
       "cameras"},
      {"direction off the z axis, angle and turn",
       "camera { location <0, 1, -8> direction <-0.2, 0, 1.2> angle 60 rotate y*10 }\n", "cameras"},
      {"direction off the z axis, orthographic",
       "camera { orthographic location <0, 1, -10> direction <0.2, -0.1, 1> }\n", "cameras"},
      // An orthographic camera sized by neither an angle nor up and right: the renderer's view
      // grows with the distance to its look_at, <0, 0, 1> when none is given.
      {"orthographic by its distance", "camera { orthographic location <0, 1, -10> }\n", "cameras"},
      {"orthographic by its distance, direction",
       "camera { orthographic location <1, 1, -9> direction 1.5*z translate -2*z }\n", "cameras"},
      {"orthographic by angle without look_at",
       "camera { orthographic location <0, 1, -10> angle 40 }\n", "cameras"},
      // An orthographic camera sized by an angle.
      {"orthographic by angle",
       "camera { orthographic location <0, 1, -10> look_at <0, 1, 0> "
       "angle 50 }\n",
       "cameras"},
      // right as the script gives it, and the renderer's own 1.33 without one.
      {"right as given", "camera { location <0, 3, -10> look_at 0 right 2*x up y }\n", "cameras"},
      {"right by default", "camera { location <0, 3, -10> look_at 0 angle 60 }\n", "cameras"},
      // An interior read after a transformation is moved only by what follows it.
      {"interior after a translation",
       "box { -1, 1 hollow pigment { rgbf 1 } translate x*0.5 interior { media { emission 2 "
       "density { bozo scale 0.3 } } } }\n",
       nullptr, true},
      {"interior between transformations",
       "sphere { 0, 1.5 hollow pigment { rgbt 1 } scale <1.5, 1, 1> rotate y*40 interior { media "
       "{ emission <1, 0.6, 0.2> density { gradient x color_map { [0 rgb 0] [1 rgb 2] } scale 0.5 "
       "} } } translate <0.3, 0.5, 0> }\n",
       nullptr, true},
      {"interior after a texture and a transformation, in a material",
       "sphere { 0, 1.5 hollow texture { pigment { rgbt 1 } } rotate z*30 material { interior { "
       "media { emission 1.5 density { granite color_map { [0 rgb 0] [1 rgb 1] } scale 0.7 } } } "
       "} translate -0.5*x }\n",
       nullptr, true},
      // A camera's transformations apply after its look_at, wherever they stand.
      {"camera turned before look_at",
       "camera { location <0, 2, -10> rotate y*30 look_at <2, 0, 0> }\n", "cameras", true},
      {"camera sheared before look_at",
       "camera { location <0, 2, -10> matrix <1, 0, 0, 0.3, 1, 0, 0, 0, 1, 0, 0, 0> "
       "look_at <2, 0, 0> }\n",
       "cameras", true},
      {"camera scaled unevenly before look_at",
       "camera { location <0, 2, -10> scale <1.5, 1, 1> rotate y*10 look_at <1, 0.5, 0> "
       "angle 60 }\n",
       "cameras", true},
      {"camera moved before its location",
       "camera { translate <1, 0.5, 0> rotate y*-20 location <0, 2, -10> look_at <1, 0, 0> "
       "sky <0.2, 1, 0> }\n",
       "cameras", true},
      // A box flat along an axis keeps its face at the script's coordinate, where a pattern
      // boundary lies.
      {"box flat along z",
       "box { <0, 0, 0>, <1, 1, 0> pigment { checker rgb <1, 0, 0> rgb 1 } scale 3 }\n", nullptr,
       true},
      {"box flat along x, turned",
       "box { <0, -1, -2>, <0, 2, 1> pigment { checker rgb <1, 0, 0> rgb 1 scale 0.5 } "
       "rotate y*-50 }\n",
       nullptr, true},
      {"box flat along x, turned the other way",
       "box { <0, -1, -2>, <0, 2, 1> pigment { checker rgb <1, 0, 0> rgb 1 scale 0.5 } "
       "rotate y*50 }\n",
       nullptr, true},
      // The pattern's transformations and the camera's sky keep their double precision.
      {"pattern moved deep into a fractal", DeepValley.c_str(), "plain", true},
      {"camera turned by its sky over a fractal", SkyOverTheValley.c_str(), "plain", true},
      {"camera turned by its sky and moved over a fractal", TurnedOverTheValley.c_str(), "plain",
       true},
      // The finish of #default is kept.
      {"#default finish",
       "#default { finish { ambient 0.6 diffuse 0.3 } }\n"
       "sphere { <0, 0.5, 0>, 1.5 pigment { rgb <0.2, 0.6, 0.9> } }\n",
       nullptr},
      // Objects made before a #default keep the default in force when they were made.
      {"objects before #default",
       "sphere { <-1.5, 0.5, 0>, 1.2 }\n"
       "#default { texture { pigment { rgb <0.2, 0.4, 1> } finish { ambient 0.4 diffuse 0.6 } } }\n"
       "sphere { <1.5, 0.5, 0>, 1.2 }\n",
       nullptr},
      // A light group is lit by its own lights alone unless the script says otherwise.
      {"light group's own lights",
       "light_group { light_source { <0, 20, -20> color rgb <1, 0.3, 0.3> } "
       "sphere { <-1.5, 0.5, 0>, 1.2 } }\n"
       "sphere { <1.5, 0.5, 0>, 1.2 }\n",
       nullptr},
      {"light group before #default",
       "light_group { light_source { <0, 20, -20> color rgb <1, 0.3, 0.3> } "
       "sphere { <-1.5, 0.5, 0>, 1.2 } }\n"
       "#default { texture { pigment { rgb <0.2, 0.4, 1> } } }\n"
       "sphere { <1.5, 0.5, 0>, 1.2 }\n",
       nullptr},
      {"declared object used before and after #default",
       "#declare S = sphere { 0, 1.2 }\n"
       "object { S translate <-1.5, 0.5, 0> }\n"
       "#default { texture { pigment { rgb <0.2, 0.4, 1> } } }\n"
       "object { S translate <1.5, 0.5, 0> }\n",
       nullptr},
      {"object before #default finish",
       "box { <-3, -1, -1>, <-1, 1, 1> }\n"
       "#default { finish { ambient 0.9 diffuse 0 } }\n"
       "sphere { <1.5, 0.5, 0>, 1.2 }\n",
       nullptr},
      // A finish starts from the finish of the default texture, however the default was given.
      {"finish under #default texture's finish",
       "#default { texture { pigment { rgb <1, 0.75, 0.5> } finish { ambient 0.6 diffuse 0.3 } "
       "} }\n"
       "sphere { <0, 0.5, 0>, 1.5 finish { phong 0.9 } }\n",
       "finishes"},
      {"#default texture keeps the default finish",
       "#default { finish { ambient 0.6 diffuse 0.3 } }\n"
       "#default { texture { pigment { rgb <0.2, 0.6, 0.9> } } }\n"
       "sphere { <0, 0.5, 0>, 1.5 }\n"
       "sphere { <0, 0.5, -2>, 0.5 pigment { rgb <1, 0.2, 0.2> } }\n",
       "finishes"},
      // A finish's emission.
      {"emission",
       "sphere { <0, 0.5, 0>, 1.5 pigment { rgb <0.3, 0.5, 0.9> } finish { emission "
       "0.4 } }\n",
       "finishes"},
      {"emission under an ambient light",
       "global_settings { ambient_light 0.5 }\n"
       "sphere { <0, 0.5, 0>, 1.5 pigment { rgb <0.3, 0.5, 0.9> } finish { emission "
       "<0.6, 0.3, 0.1> ambient 0.3 } }\n",
       "finishes"},
      // The ambient light scales the ambient colour alone, wherever the global settings stand.
      {"emission before a later ambient light",
       "sphere { <-1.5, 0.5, 0>, 1.2 pigment { rgb <0.3, 0.5, 0.9> } finish { emission "
       "<0.6, 0.3, 0.1> ambient 0.3 } }\n"
       "sphere { <1.5, 0.5, 0>, 1.2 pigment { rgb <0.9, 0.5, 0.3> } finish { ambient 0.8 } }\n"
       "global_settings { ambient_light 0.3 }\n",
       "finishes"},
      {"emission with no ambient light",
       "global_settings { ambient_light 0 }\n"
       "sphere { <0, 0.5, 0>, 1.5 pigment { rgb <0.3, 0.5, 0.9> } finish { emission 0.7 } }\n",
       "finishes"},
      // An ambient in a copy of a finish with an emission leaves the emission.
      {"ambient in a copy of an emitting finish",
       "#declare Glow = finish { emission <0.6, 0.3, 0.1> }\n"
       "sphere { <-1.5, 0.5, 0>, 1.2 pigment { rgb <0.3, 0.5, 0.9> } finish { Glow ambient 0 } }\n"
       "#default { finish { emission 0.5 } }\n"
       "sphere { <1.5, 0.5, 0>, 1.2 pigment { rgb <0.9, 0.5, 0.3> } finish { ambient 0.2 } }\n",
       "finishes"},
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
      {"ambient above 1",
       "sphere { <0, 0.5, 0>, 1.5 pigment { rgb 0.3 } finish { ambient 2.5 } }\n", "finishes"},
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
  // The imports one after another, the renders side by side.
  std::vector<PComparison> Comparisons;
  std::vector<std::string> Scripts;
  for (const PExportCase &Case : Cases) {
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
    } else if (Case.Before != nullptr && std::string(Case.Before) == "plain") {
      Options.Before = Plain;
    } else if (Case.Before != nullptr) {
      Options.Before = Plain + "camera { location <0, 6, -12> look_at <0, 0, 0> angle 50 }\n";
    }
    if (Case.ToThePixel) {
      Options.ChannelTolerance = 0;
      Options.DifferingShare = 0.0;
    }
    Comparisons.push_back(Imported(Script, Options));
    Scripts.push_back(Script);
  }
  const std::vector<::testing::AssertionResult> Results = PicturesAgree(Comparisons);
  for (std::size_t i = 0; i < Results.size(); ++i) {
    SCOPED_TRACE(Cases[i].Fault);
    EXPECT_TRUE(Results[i]) << Scripts[i];
  }
}

// Without look_at povray casts its rays along direction plus parts of right and up as the script
// gives them (defaults <0,0,1>, <0,1,0> and <1.33,0,0>), an angle setting direction's length
// against right's, and the sky playing no part: the export shows the same view.
TEST(Render, CamerasWithoutLookAtAgreeWithPovRay) {
  if (!PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  const char *Cameras[] = {
      // Right and up of other lengths than the defaults, or leaning.
      "camera { location <0, 1, -8> up y right 2*x }\n",
      "camera { location <0.13, 1.07, -8.3> right x*image_width/image_height }\n",
      "camera { location <0, 1, -8> right x*640/300 up y }\n",
      "camera { location <0, 1, -8> up <0, 1, 0.2> }\n",
      "camera { location <0.13, 1.07, -8.3> up <0, 1, 0.2> right 1.5*x sky <0.3, 1, 0> }\n",
      "camera { location <0.13, 1.07, -8.3> up <0.3, 1, 0> }\n",
      "camera { location <0.13, 1.07, -8.3> right <1.33, 0.2, 0> }\n",
      "camera { location <0.13, 1.07, -8.3> right <1.33, 0, 0.3> }\n",
      "camera { location <0.13, 1.07, -8.3> direction <0.2, 0.1, 1> up <0, 1, 0.1> "
      "right <1.3, 0.1, 0> }\n",
      // Direction of other lengths, and the angle that sets its length against right's.
      "camera { location <0, 1, -8> direction 2.5*z }\n",
      "camera { location <0, 1, -8> direction 0.7*z right x up 0.8*y }\n",
      "camera { location <0, 1, -8> angle 70 }\n",
      "camera { location <0, 1, -8> right 2*x up y angle 80 }\n",
      "camera { location <0, 1, -8> direction 2*z up 1.5*y right 1.5*x angle 65 }\n",
      "camera { location <0, 1, -8> up <0, 1, 0.2> angle 60 rotate y*10 }\n",
      "camera { location <0.13, 1.07, -8.3> up <0, 1, 0.2> right 2*x angle 60 rotate y*10 "
      "translate x }\n",
      // Turned round: the picture upside down, mirrored, or looking back.
      "camera { location <0.13, 1.07, -8.3> up -y }\n",
      "camera { location <0.13, 1.07, -8.3> right -1.33*x }\n",
      "camera { location <0.13, 1.07, -8.3> right -1.33*x up <0, 1, 0.2> angle 60 }\n",
      "camera { location <0.13, 1.07, 8.3> direction -z }\n",
      "camera { location <0.13, 1.07, -8.3> up y right 2*x sky <1, 1, 0> rotate z*10 }\n",
      // Orthographic.
      "camera { orthographic location <0, 1, -10> up 5*y right 8*x }\n",
      "camera { orthographic location <0, 1, -10> up <0, 5, 1> right 8*x }\n",
      "camera { orthographic location <0.13, 1.07, -10> up <1, 5, 0> right 8*x }\n",
      "camera { orthographic location <0.13, 1.07, -10> up 5*y right 8*x angle 30 }\n",
      "camera { orthographic location <0.13, 1.07, -10> direction 2*z angle 30 }\n",
  };
  POptions Options;
  Options.Before = "#version 3.6;\nglobal_settings { assumed_gamma 1.0 }\n";
  std::vector<std::string> Scripts;
  for (const char *Camera : Cameras)
    Scripts.push_back(std::string(Camera) + ExportCameraBody());
  const std::vector<::testing::AssertionResult> Results = AgreeWithPovRay(Scripts, Options);
  for (std::size_t i = 0; i < Results.size(); ++i) {
    SCOPED_TRACE(Cameras[i]);
    EXPECT_TRUE(Results[i]);
  }
}

// The shape of a camera's view is kept as precisely as the script gives it: the ratio of right
// to up, and without look_at the lean of direction off the axis and of up towards right. Each
// camera looks from the origin at a white box whose edge passes a pixel's centre between the
// script's ray through it and the ray of the view rounded to single precision (4/3, 3.3 and 1/3
// are not exact in 32 bits), so only an export that keeps the view's digits shows that pixel as
// the original does. The boxes are centred on the line of sight, so that the export writes their
// edges as given.
TEST(Render, CameraShapesKeepTheScriptsPrecision) {
  if (!PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  // At 64 by 48 pixels, column c's centre is (c + 0.5) / 64 - 0.5 right of the middle and row
  // r's 0.5 - (r + 0.5) / 48 above it, in lengths of right and up.
  const struct {
    const char *Shape;
    const char *Camera;
    const char *Box;
  } Cases[] = {
      // Row 15's ray meets the box's front at y = 15 * 1.5 * 8.5 / 48 = 3.984375.
      {"ratio of right to up", "camera { location 0 look_at z right 4*x up 3*y angle 90 }\n",
       "box { <-100, -3.9843749, 15>, <100, 3.9843749, 16>"},
      // Row 4's ray starts at y = 10 / 3 * 19.5 / 48 = 1.3541666...; up is 11 / 3.3.
      {"ratio of an orthographic view",
       "camera { orthographic location 0 look_at z right 11*x up y*10/3 }\n",
       "box { <-100, -1.3541667, 10>, <100, 1.3541667, 11>"},
      // Column 11's ray meets the box's front at x = 19 * (1/3 - 20.5/64) = 0.2473958...
      {"direction leaning right", "camera { location 0 direction <1/3, 0, 1> right x up y }\n",
       "box { <-0.2473959, -100, 19>, <0.2473959, 100, 20>"},
      // Row 39's at y = 10 * (1/3 - 15.5/48) = 0.1041666...
      {"direction leaning up", "camera { location 0 direction <0, 1/3, 1> right x up y }\n",
       "box { <-100, -0.1041667, 10>, <100, 0.1041667, 11>"},
      // Column 25 of row 8 at x = 10 * (-6.5/64 + 15.5/48/3) = 0.0607638...
      {"up leaning towards right", "camera { location 0 right x up <1/3, 1, 0> }\n",
       "box { <-0.0607639, -100, 10>, <0.0607639, 100, 11>"},
  };
  POptions Options;
  Options.Before = "#version 3.6;\nglobal_settings { assumed_gamma 1.0 }\n";
  Options.ChannelTolerance = 0;
  Options.DifferingShare = 0.0;
  std::vector<std::string> Scripts;
  for (const auto &Case : Cases)
    Scripts.push_back(std::string(Case.Camera) + Case.Box +
                      " pigment { rgb 1 } finish { ambient 1 diffuse 0 } }\n");
  const std::vector<::testing::AssertionResult> Results = AgreeWithPovRay(Scripts, Options);
  for (std::size_t i = 0; i < Results.size(); ++i) {
    SCOPED_TRACE(Cases[i].Shape);
    EXPECT_TRUE(Results[i]) << Scripts[i];
  }
}

// The usual camera of scenes built with z up: up along the default direction, which a look_at
// turns. up, direction and right then turn neither way, and povray mirrors the picture.
TEST(Render, CamerasOfZUpScenesAgreeWithPovRay) {
  if (!PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  const std::string Scene = "light_source { <10, -10, 10> rgb 1 }\n"
                            "plane { z, 0 pigment { checker rgb 1 rgb 0.2 } }\n"
                            "sphere { <0, 0, 1>, 1 pigment { rgb <1, 0, 0> } }\n"
                            "box { <1, 1, 0>, <2, 2, 2> pigment { rgb <0, 0, 1> } }\n";
  const std::vector<std::string> Scripts = {
      "camera { location <5, -6, 3> sky <0, 0, 1> up <0, 0, 1> right <-4/3, 0, 0> "
      "look_at <0, 0, 0.5> angle 40 }\n" +
          Scene,
      "camera { location <5, -6, 3> sky z up z right x*4/3 look_at <0, 0, 0.5> }\n" + Scene,
      "camera { location <5, -6, 3> sky z look_at <0, 0, 0.5> angle 40 }\n" + Scene,
  };
  POptions Options;
  Options.Before = "#version 3.6;\nglobal_settings { assumed_gamma 1.0 }\n";
  ExpectAgreeWithPovRay(Scripts, Options);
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
  const std::vector<::testing::AssertionResult> Results = PicturesAgree(std::vector<PComparison>{
      {With(""),
       With("method 3 intervals 1 samples 10, 10 aa_level 3 aa_threshold 0.1 confidence 0.9 "
            "variance 1/128 ratio 0.9"),
       Options, ""},
      {"global_settings { max_trace_level 6 }\n"
       "sphere { <0, 0.5, 0>, 2 pigment { bozo frequency 2 color_map { [0 rgb "
       "<1, 0, 0>] [1 rgb <0, 0, 1>] } scale 0.4 } }\n",
       "global_settings { noise_generator 2 }\n"
       "sphere { <0, 0.5, 0>, 2 pigment { bozo frequency 2 color_map { [0 rgb "
       "<1, 0, 0>] [1 rgb <0, 0, 1>] } scale 0.4 } }\n",
       Options, ""}});
  EXPECT_TRUE(Results[0]) << "media";
  EXPECT_TRUE(Results[1]) << "noise generator";
}

// The version a script ends under decides the gamma povray assumes when the script names none:
// 1 from 3.7 on, none before or without any #version. The export names that version (3.6 for
// one before 3.7 or none) and the gamma.
TEST(Render, TheScriptsVersionDecidesTheAssumedGamma) {
  if (!PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  const std::string Shapes =
      "sphere { <-1.5, 0.5, 0>, 1.4 pigment { rgb <0.5, 0.25, 0.1> } }\n"
      "box { <0.5, -1, -1>, <3, 2, 1> pigment { rgb 0.3 } finish { ambient 0.4 } }\n";
  const std::vector<std::string> Scripts = {
      "#version 3.7;\n" + Shapes,
      "#version 3.7;\nglobal_settings { max_trace_level 6 }\n" + Shapes,
      "#version 3.6;\n" + Shapes + "#version 3.7;\n",
      "#version 3.7;\n" + Shapes + "#version 3.6;\n",
      "#version 3.7;\nglobal_settings { assumed_gamma 1.6 }\n" + Shapes,
      // No #version: an older scene. Restoring the version an include file saved, as the
      // renderer's include files do, sets it: to the renderer's own, 3.7.
      Shapes,
      "#declare Saved = version;\n#version 3.5;\n#version Saved;\n" + Shapes,
  };
  POptions Options;
  Options.Before = "camera { location <0, 6, -12> look_at <0, 0, 0> angle 50 }\n"
                   "light_source { <-20, 30, -25> color rgb 1 }\n";
  ExpectAgreeWithPovRay(Scripts, Options);
}

// Every object takes the #default in force where it was made, also between two #defaults and
// inside light groups: texture, pigment and finish defaults each build on the one before.
TEST(Render, ObjectsKeepTheDefaultTheyWereMadeUnder) {
  if (!PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  const std::string Script =
      "sphere { <-3.5, 0.5, 0>, 0.8 }\n"
      "#default { texture { pigment { rgb <0.2, 0.4, 1> } finish { ambient 0.4 diffuse 0.6 } } }\n"
      "sphere { <-2, 0.5, 0>, 0.8 }\n"
      "light_group { light_source { <0, 20, -20> color rgb <1, 0.3, 0.3> } "
      "sphere { <-1, 0.5, -2>, 0.6 } global_lights on }\n"
      "#default { pigment { rgb <0.9, 0.8, 0.1> } }\n"
      "sphere { <0, 0.5, 1.5>, 0.8 }\n"
      "#default { finish { ambient 0.9 diffuse 0.1 } }\n"
      "box { <1, -0.3, -0.5>, <2, 0.7, 0.5> }\n"
      "light_group { light_source { <0, 20, -20> color rgb <0.3, 1, 0.3> } "
      "sphere { <1, 0.5, -2.5>, 0.5 } }\n"
      "#default { texture { pigment { rgb <0.3, 0.9, 0.4> } } }\n"
      "sphere { <3.5, 0.5, 0>, 0.8 }\n"
      "#default { finish { ambient 0.2 diffuse 0.8 } }\n";
  EXPECT_TRUE(AgreesWithPovRay(Script)) << Script;
}

// A texture, pigment, normal, finish or material declared between two #defaults takes what it
// leaves out from the default in force at its declaration, not from the later one.
TEST(Render, DeclaredItemsKeepTheDefaultTheyWereDeclaredUnder) {
  if (!PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  const char *const Cases[] = {
      // The case: the pigment left to the default.
      "#default { texture { pigment { rgb <1, 0, 0> } } }\n"
      "#declare T = texture { finish { phong 1 } }\n"
      "#default { texture { pigment { rgb <0, 0, 1> } } }\n"
      "sphere { <0, 0.5, 0>, 2.5 texture { T } }\n",
      // The normal and the finish left to the default, a later #default changing only them.
      "#default { texture { pigment { rgb 1 } normal { bumps 1 scale 0.2 } "
      "finish { ambient 0.6 diffuse 0.4 } } }\n"
      "#declare T = texture { pigment { rgb <0.3, 0.9, 0.4> } }\n"
      "#default { normal { dents 1 scale 0.5 } }\n"
      "#default { finish { ambient 0.1 diffuse 0.9 } }\n"
      "sphere { <-1.5, 0.5, 0>, 1.4 texture { T } }\n"
      "sphere { <1.5, 0.5, 0>, 1.4 }\n",
      // A texture declared before the script's first #default takes the one in force there.
      "#declare T = texture { finish { phong 1 } }\n"
      "#default { texture { pigment { rgb <0, 0, 1> } } }\n"
      "sphere { <-1.5, 0.5, 0>, 1.4 texture { T } }\n"
      "sphere { <1.5, 0.5, 0>, 1.4 }\n",
      // A declared texture used by another declared one and by an object's own statement.
      "#default { texture { pigment { rgb <1, 0, 0> } } }\n"
      "#declare T = texture { finish { phong 1 } }\n"
      "#default { texture { pigment { rgb <0, 0, 1> } } }\n"
      "#declare U = texture { T normal { bumps 0.5 scale 0.3 } }\n"
      "sphere { <-1.5, 0.5, 0>, 1.4 texture { U } }\n"
      "sphere { <1.5, 0.5, 0>, 1.4 texture { T finish { phong 0.2 } } }\n",
      // Declared pigments, normals and finishes start from the default in force.
      "#default { texture { pigment { rgb <1, 0, 0> } normal { bumps 1 scale 0.2 } "
      "finish { ambient 0.6 diffuse 0.4 } } }\n"
      "#declare P = pigment { scale 2 }\n"
      "#declare N = normal { scale 2 }\n"
      "#declare F = finish { phong 1 }\n"
      "#declare T = texture { pigment { rgb 1 } normal { N } }\n"
      "#default { texture { pigment { rgb <0, 0, 1> } normal { dents 1 scale 0.5 } "
      "finish { ambient 0.1 diffuse 0.9 } } }\n"
      "sphere { <-2, 0.5, 0>, 1 pigment { P } }\n"
      "sphere { <0, 0.5, 0>, 1 texture { T } }\n"
      "sphere { <2, 0.5, 0>, 1 finish { F } }\n",
      // Copies of a texture declared before the first #default, made after it, leave out what
      // the texture leaves out.
      "#declare T = texture { finish { phong 1 } }\n"
      "#default { texture { pigment { rgb <0, 0, 1> } normal { bumps 1 scale 0.2 } } }\n"
      "#declare U = texture { T finish { phong 0.5 } }\n"
      "sphere { <-1.5, 0.5, 0>, 1.4 texture { U } }\n"
      "sphere { <1.5, 0.5, 0>, 1.4 texture { T finish { phong 0.2 } } }\n",
      // A material declared before the first #default.
      "#declare M = material { texture { finish { phong 1 } } }\n"
      "#default { texture { pigment { rgb <0, 0, 1> } } }\n"
      "sphere { <-1.5, 0.5, 0>, 1.4 material { M } }\n"
      "sphere { <1.5, 0.5, 0>, 1.4 }\n",
      // A declared material's texture.
      "#default { texture { pigment { rgb <1, 0, 0> } } }\n"
      "#declare M = material { texture { finish { phong 1 } } }\n"
      "#default { texture { pigment { rgb <0, 0, 1> } } }\n"
      "sphere { <0, 0.5, 0>, 2.5 material { M } }\n",
  };
  // The scripts start from the renderer's own default, as the import does.
  POptions Options;
  Options.Before = CameraAndLightsBefore();
  for (const char *Script : Cases) {
    SCOPED_TRACE(Script);
    EXPECT_TRUE(AgreesWithPovRay(Script, Options));
  }
}

// An object's own texture, pigment, normal or finish statement takes what it leaves out from
// the default in force where it stands, not from a later #default; so do layers laid after a
// #default over a texture declared before it, which keeps what it was declared with.
TEST(Render, ObjectStatementsKeepTheDefaultTheyWereMadeUnder) {
  if (!PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  const char *const Cases[] = {
      // A finish statement under one default, its pigment left to it, and another default.
      "#default { texture { pigment { rgb <1, 0, 0> } } }\n"
      "sphere { <-1.5, 0.5, 0>, 1.4 finish { phong 1 } }\n"
      "#default { texture { pigment { rgb <0, 0, 1> } } }\n"
      "sphere { <1.5, 0.5, 0>, 1.4 }\n",
      // A normal statement before the first #default.
      "sphere { <-1.5, 0.5, 0>, 1.4 normal { bumps 1 scale 0.2 } }\n"
      "#default { texture { pigment { rgb <0, 0, 1> } } }\n"
      "sphere { <1.5, 0.5, 0>, 1.4 }\n",
      // A texture statement and a pigment statement before a default that adds a normal.
      "sphere { <-1.5, 0.5, 0>, 1.4 texture { pigment { rgb 1 } } }\n"
      "box { <0.5, -0.5, -1>, <2.5, 1.5, 1> pigment { rgb <0.3, 0.9, 0.4> } }\n"
      "#default { texture { normal { bumps 1 scale 0.2 } } }\n"
      "sphere { <1.5, 0.5, -2>, 0.6 }\n",
      // A declared object's finish, and a material's, each under a default a later one replaces.
      "#default { texture { pigment { rgb <1, 0, 0> } finish { ambient 0.4 } } }\n"
      "#declare O = sphere { <-1.5, 0.5, 0>, 1.4 finish { phong 1 } }\n"
      "sphere { <1.5, 0.5, 0>, 1.4 material { interior { ior 1.2 } } "
      "normal { bumps 1 scale 0.2 } }\n"
      "#default { texture { pigment { rgb <0, 0, 1> } finish { ambient 0.1 } } }\n"
      "object { O }\n",
      // Layers over a texture declared before the #default: it keeps no normal.
      "#declare T = texture { pigment { rgb <1, 0, 0> } }\n"
      "#default { texture { pigment { rgb 1 } normal { bumps 1 scale 0.2 } } }\n"
      "sphere { <-1.5, 0.5, 0>, 1.4 texture { T } texture { pigment { rgbt <0, 0, 1, 0.5> } } }\n"
      "sphere { <1.5, 0.5, 0>, 1.4 }\n",
      // An object's pigment statement under the second default, with a texture laid over it.
      "#declare T = texture { pigment { rgbt <0, 0, 1, 0.6> } }\n"
      "#default { texture { pigment { rgb 1 } normal { bumps 1 scale 0.2 } } }\n"
      "sphere { <-1.5, 0.5, 0>, 1.4 pigment { rgb <1, 0.5, 0> } texture { T } }\n"
      "#default { texture { pigment { rgb <0, 1, 0> } finish { phong 1 } } }\n"
      "sphere { <1.5, 0.5, 0>, 1.4 }\n",
      // A blob component's finish and a union's.
      "#default { texture { pigment { rgb <1, 0, 0> } } }\n"
      "blob { threshold 0.5 sphere { <-1, 0.5, 0>, 1.5, 1 finish { phong 1 } } "
      "sphere { <1, 0.5, 0>, 1.5, 1 } }\n"
      "union { sphere { <-1.5, 0.5, -2.5>, 0.8 } sphere { <1.5, 0.5, -2.5>, 0.8 } "
      "finish { phong 1 } }\n"
      "#default { texture { pigment { rgb <0, 0, 1> } } }\n",
      // A texture map and a material holding a texture declared before the #default.
      "#declare T = texture { pigment { rgb <1, 0, 0> } }\n"
      "#default { texture { pigment { rgb 1 } normal { bumps 1 scale 0.2 } } }\n"
      "sphere { <-1.5, 0.5, 0>, 1.4 texture { checker texture { T } "
      "texture { pigment { rgb <0, 1, 0> } } scale 0.8 } }\n"
      "sphere { <1.5, 0.5, 0>, 1.4 material { texture { T } interior { ior 1.3 } } }\n",
  };
  POptions Options;
  Options.Before = CameraAndLightsBefore();
  const std::vector<std::string> Scripts(std::begin(Cases), std::end(Cases));
  ExpectAgreeWithPovRay(Scripts, Options);
}

// A pigment or normal made under a default whose pigment or normal is moved, warped or
// turbulent starts from the default's, transformations included: the export applies them once.
TEST(Render, PatternsMadeUnderAMovedDefaultAreMovedOnce) {
  if (!PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  const char *const Cases[] = {
      // An object's normal and a declared one under a scaled default normal.
      "#default { texture { normal { dents 1 scale 0.1 } } }\n"
      "#declare N = normal { bumps 1 scale 2 }\n"
      "sphere { <-1.5, 0.5, 0>, 1.4 normal { bumps 1 scale 3 } }\n"
      "sphere { <1.5, 0.5, 0>, 1.4 texture { pigment { rgb 1 } normal { N } } }\n",
      // Pigments under a moved and rotated default pigment, one of another pattern, and an
      // object that takes the default's own.
      "#default { texture { pigment { checker rgb 1, rgb <0, 0, 1> scale 0.7 rotate y * 30 "
      "translate x * 0.2 } } }\n"
      "box { <-3, -0.5, -1>, <-1, 1.5, 1> pigment { gradient x color_map { [0 rgb <1, 0, 0>] "
      "[1 rgb 1] } scale 2 } }\n"
      "sphere { <0.5, 0.5, 0>, 1 texture { pigment { checker rgb 1, rgb 0 scale 2 } } }\n"
      "sphere { <2.8, 0.5, 0>, 0.8 }\n",
      // A warped default pigment.
      "#default { pigment { marble warp { turbulence 0.6 } warp { repeat x * 2 } "
      "color_map { [0 rgb <1, 1, 0>] [1 rgb <0, 0.3, 1>] } scale 0.8 } }\n"
      "sphere { <-1.5, 0.5, 0>, 1.4 pigment { marble scale 0.5 } }\n"
      "sphere { <1.5, 0.5, 0>, 1.4 }\n",
  };
  POptions Options;
  Options.Before = CameraAndLightsBefore();
  const std::vector<std::string> Scripts(std::begin(Cases), std::end(Cases));
  ExpectAgreeWithPovRay(Scripts, Options);
  // The export reads back in as it renders: the renderer's own pigment and normal it declares,
  // and the patterns that start from them.
  std::vector<std::string> Exports;
  for (const std::string &Script : Scripts)
    Exports.push_back(Imported(Script, Options).Exported);
  const std::vector<::testing::AssertionResult> Again = AgreeWithPovRay(Exports, Options);
  for (std::size_t i = 0; i < Exports.size(); ++i) {
    EXPECT_TRUE(Again[i]) << Exports[i];
  }
}

// Marble and wood set the triangle wave, and a pattern that takes the place of theirs in a pigment
// or normal statement keeps it; marble or wood read in place of a pattern with another wave sets
// it again.
TEST(Render, PatternsInPlaceOfMarbleOrWoodKeepTheTriangleWave) {
  if (!PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  const std::vector<std::string> Scripts = {
      // A default marble pigment, a gradient in its place, and a later default.
      "#default { pigment { marble color_map { [0 rgb <1, 0, 0>] [1 rgb <0, 0, 1>] } } }\n"
      "sphere { <0, 0.5, 0>, 2.5 pigment { gradient x scale 2 } }\n"
      "#default { pigment { rgb 1 } }\n",
      // A default wood pigment, onion in its place.
      "#default { pigment { wood color_map { [0 rgb <1, 0, 0>] [1 rgb <0, 0, 1>] } } }\n"
      "sphere { <0, 0.5, 0>, 2.5 pigment { onion scale 2 } }\n"
      "#default { pigment { rgb 1 } }\n",
      // A declared marble pigment used with another pattern.
      "#declare P = pigment { marble color_map { [0 rgb <1, 1, 0>] [1 rgb <0, 0.5, 1>] } }\n"
      "sphere { <0, 0.5, 0>, 2.5 pigment { P gradient y scale 1.5 } }\n",
      // A default marble normal, a gradient in its place.
      "#default { normal { marble 1 } }\n"
      "sphere { <0, 0.5, 0>, 2.5 pigment { rgb 1 } normal { gradient x 1 scale 2 } }\n"
      "#default { normal { bumps 0.1 } }\n",
      // Marble in place of a gradient with a sine wave.
      "#default { pigment { gradient x sine_wave color_map { [0 rgb <1, 0, 0>] [1 rgb <0, 0, 1>] } "
      "} }\n"
      "sphere { <0, 0.5, 0>, 2.5 pigment { marble scale 2 } }\n",
      // The spirals' triangle wave stays under a frequency, in a pigment and in a normal.
      "sphere { <0, 0.5, 0>, 2.5 pigment { spiral1 3 frequency 2 color_map { [0 rgb <1, 0, 0>] "
      "[1 rgb <0, 0, 1>] } } }\n",
      "sphere { <0, 0.5, 0>, 2.5 pigment { rgb 1 } normal { spiral2 3, 1 frequency 2 } }\n",
  };
  ExpectAgreeWithPovRay(Scripts);
}

// A pattern read in place of a checker, hexagon or brick takes their first two colours or pigments
// as its map's entries at 0 and 1; a checker read in place of another pattern starts afresh from
// its own colours.
TEST(Render, PatternsInPlaceOfAListPatternMapItsColours) {
  if (!PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  const std::vector<std::string> Scripts = {
      // A declared checker of two colours, a gradient in its place.
      "#declare P = pigment { checker rgb <1, 0.2, 0>, rgb <0, 0.3, 1> }\n"
      "sphere { <0, 0.5, 0>, 2.5 pigment { P gradient x scale 3 translate -1.5 * x } }\n",
      // A hexagon of three colours: its third lies beyond what a pattern reaches.
      "#declare P = pigment { hexagon rgb <1, 1, 0>, rgb <0, 0.5, 1>, rgb <1, 0, 0> }\n"
      "sphere { <0, 0.5, 0>, 2.5 pigment { P onion scale 2 } }\n",
      // A default brick of the renderer's own colours, wood in its place.
      "#default { pigment { brick } }\n"
      "sphere { <0, 0.5, 0>, 2.5 pigment { wood scale 0.5 } }\n"
      "#default { pigment { rgb 1 } }\n",
      // A checker of pigments, a gradient in its place: a pigment map.
      "#declare P = pigment { checker pigment { rgb <1, 0, 0> } pigment { gradient y } }\n"
      "sphere { <0, 0.5, 0>, 2.5 pigment { P gradient x scale 3 translate -1.5 * x } }\n",
      // A checker of one pigment: the second entry is the default pigment.
      "#default { pigment { rgb <0.2, 0.3, 1> } }\n"
      "#declare P = pigment { checker pigment { rgb <0, 1, 0.5> } }\n"
      "sphere { <0, 0.5, 0>, 2.5 pigment { P gradient x scale 3 translate -1.5 * x } }\n",
      // The average of a checker's pigments weighs them by their entries: the second alone.
      "#declare P = pigment { checker pigment { rgb <1, 0, 0> } pigment { rgb <0, 0, 1> } }\n"
      "sphere { <0, 0.5, 0>, 2.5 pigment { P average } }\n",
      // A map named after the pattern takes the colours' place.
      "#declare P = pigment { checker rgb <1, 0.2, 0>, rgb <0, 0.3, 1> }\n"
      "sphere { <0, 0.5, 0>, 2.5 pigment { P gradient x color_map { [0 rgb 1] [1 rgb 0.2] } "
      "scale 3 translate -1.5 * x } }\n",
      // A checker in place of a gradient's colour map: the checker's own blue and green.
      "#declare P = pigment { gradient x color_map { [0 rgb <1, 0, 0>] [1 rgb <1, 1, 0>] } }\n"
      "sphere { <0, 0.5, 0>, 2.5 pigment { P checker } }\n",
  };
  ExpectAgreeWithPovRay(Scripts);
}

// A checker, hexagon or brick of too few pigments takes the default pigment in force where it
// is read, also where it is used, written or turned into another pattern under a later #default;
// one of too few textures takes the default texture so.
TEST(Render, ListsOfTooFewPigmentsOrTexturesTakeTheDefaultWhereRead) {
  if (!PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  const std::string First = "#default { pigment { rgb <1, 0.2, 0> } }\n";
  const std::string Later = "#default { pigment { rgb <0, 0.8, 0.3> } }\n";
  const std::vector<std::string> Scripts = {
      First + "sphere { <0, 0.5, 0>, 2.5 pigment { checker pigment { rgb <0, 0, 1> } } }\n" +
          Later + "box { <-4, -2, 1>, <4, -1.5, 2> }\n",
      First + "#declare P = pigment { hexagon pigment { rgb <0, 0, 1> } scale 0.5 }\n" + Later +
          "sphere { <0, 0.5, 0>, 2.5 pigment { P } rotate 80 * x }\n",
      First + "#declare P = pigment { checker pigment { rgb <0, 0, 1> } }\n" + Later +
          "sphere { <0, 0.5, 0>, 2.5 pigment { P gradient x scale 3 translate -1.5 * x } }\n",
      // Textures alike: the default texture where the list is read.
      First +
          "sphere { <0, 0.5, 0>, 2.5 texture { checker texture { pigment { rgb <0, 0, 1> } "
          "} } }\n" +
          Later + "box { <-4, -2, 1>, <4, -1.5, 2> }\n",
      First + "#declare T = texture { hexagon texture { pigment { rgb <0, 0, 1> } } scale 0.5 }\n" +
          Later + "sphere { <0, 0.5, 0>, 2.5 texture { T } rotate 80 * x }\n",
  };
  ExpectAgreeWithPovRay(Scripts);
}

// A pigment, normal or finish statement on a reference to a declared textured object changes a
// copy of that object's texture (or its material's), in its top layer, where the object's
// transformations moved it.
TEST(Render, StatementsOnAReferenceGoOnFromTheReferencedTexture) {
  if (!PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  const std::vector<std::string> Scripts = {
      // A finish keeps the object's pigment.
      "#declare O = sphere { <0, 0.5, 0>, 2.5 texture { pigment { gradient x "
      "color_map { [0 rgb <1, 0, 0>] [1 rgb <0, 0, 1>] } scale 2 } } }\n"
      "object { O finish { ambient 0.6 } }\n",
      // A pigment keeps the object's normal and finish.
      "#declare O = sphere { <0, 0.5, 0>, 2.5 pigment { rgb 1 } normal { bumps 1 scale 0.3 } "
      "finish { ambient 0.5 } }\n"
      "object { O pigment { rgb <1, 0.5, 0> } }\n",
      // A pigment that goes on from the object's, which its transformations moved, and moves
      // with the reference's.
      "#declare O = sphere { 0, 1 pigment { gradient x color_map { [0 rgb <1, 1, 0>] "
      "[1 rgb <0, 0.5, 1>] } } scale 2.5 translate 0.5 * y }\n"
      "object { O translate 0.4 * x pigment { frequency 2 } rotate 10 * z }\n",
      // The top layer of a layered texture.
      "#declare O = sphere { <0, 0.5, 0>, 2.5 texture { pigment { rgb <0, 0.3, 1> } } "
      "texture { pigment { checker rgbt 1, rgb <1, 0.2, 0> scale 0.6 } } }\n"
      "object { O finish { ambient 0.7 diffuse 0.2 } }\n",
      // A material's texture, moved by the object; its interior stays.
      "#declare O = sphere { 0, 1 material { texture { pigment { gradient x color_map { "
      "[0 rgbf <1, 1, 0, 0.6>] [1 rgbf <0, 0.5, 1, 0.6>] } } } interior { ior 1.5 } } "
      "scale 2.5 translate 0.5 * y }\n"
      "object { O finish { ambient 0.6 } rotate 10 * z }\n",
      // A material moved by its own transformation, then changed by a pigment.
      "#declare O = sphere { <0, 0.5, 0>, 2.5 material { texture { pigment { rgb 1 } "
      "normal { bumps 1 scale 0.3 } finish { ambient 0.5 } } scale 2 } }\n"
      "object { O pigment { rgb <1, 0.5, 0> } }\n",
  };
  // The import reads no #default before the script: the finish a statement writes in full starts
  // from povray's own.
  POptions Options;
  Options.Before = CameraAndLightsBefore();
  ExpectAgreeWithPovRay(Scripts, Options);
}

// The scene a script is read into or merged with: a default texture, then an object under it.
const char *const SceneUnderADefault =
    "#default { texture { pigment { rgb <0.2, 0.4, 1> } finish { ambient 0.5 diffuse 0.4 } } }\n"
    "sphere { <-3, 0.5, 0>, 0.9 }\n";
// The script read in or merged: an object before its first #default, a finish default and a
// pigment default, each followed by an object.
const char *const ScriptWithDefaults = "sphere { <-1, 0.5, 0>, 0.9 }\n"
                                       "#default { finish { phong 0.9 } }\n"
                                       "sphere { <1, 0.5, 0>, 0.9 }\n"
                                       "#default { pigment { rgb <1, 0.3, 0.2> } }\n"
                                       "sphere { <3, 0.5, 0>, 0.9 }\n";

// One parser over the two scripts above, as files "/render/scene.pov" and "/render/script.pov",
// keeping its last error.
struct PTwoScripts {
  PTwoScripts() {
    Support::RegisterKernelFactories();
    Parser.OnError = [this](int Line, const char *Message, const char *) {
      Error = std::to_string(Line) + ": " + Message;
    };
    Editor.Set("/render/scene.pov", SceneUnderADefault);
    Editor.Set("/render/script.pov", ScriptWithDefaults);
  }
  static std::unique_ptr<PScene> NewScene() {
    return std::unique_ptr<PScene>(PFactories::Factories().SceneFactory()->Create());
  }

  TRVLImporterOptions Options;
  PPovParser Parser{&Options};
  std::string Error;
  FakeEditorFiles Editor;
};

// A script read into a scene that has a default comes after what the scene writes: its
// #default { finish } and #default { pigment } change the scene's default, and the objects it
// makes before its first #default take the scene's. The scene here is another script's import.
TEST(Render, AScriptReadIntoASceneStartsFromItsDefault) {
  if (!PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  PTwoScripts Import;
  std::unique_ptr<PScene> Scene = PTwoScripts::NewScene();
  Import.Parser.Parse(Scene.get(), "/render/scene.pov", &Import.Editor);
  ASSERT_EQ(Import.Error, "");
  Import.Parser.Parse(Scene.get(), "/render/script.pov", &Import.Editor);
  ASSERT_EQ(Import.Error, "");
  const std::string Both = std::string(SceneUnderADefault) + ScriptWithDefaults;
  EXPECT_TRUE(PicturesAgree(Both, ExportedScript(*Scene))) << Both;
}

// Merges ScriptText with the import of SceneText as the merge command does: the script is built
// into a scene of its own from the current scene's default, and its models and opticals then
// join the current scene without the script's default texture. Before takes the current
// scene's export from before the merge; the result is the export after it.
std::string MergedExport(const std::string &SceneText, const std::string &ScriptText,
                         std::string &Before) {
  PTwoScripts Import;
  Import.Editor.Set("/render/scene.pov", SceneText);
  Import.Editor.Set("/render/script.pov", ScriptText);
  std::unique_ptr<PScene> Current = PTwoScripts::NewScene();
  std::unique_ptr<PScene> Imported = PTwoScripts::NewScene();
  Import.Parser.Parse(Current.get(), "/render/scene.pov", &Import.Editor);
  EXPECT_EQ(Import.Error, "");
  Before = ExportedScript(*Current);
  Import.Parser.StartingDefaultTexture = Current->DefaultTexture();
  Import.Parser.Parse(Imported.get(), "/render/script.pov", &Import.Editor);
  EXPECT_EQ(Import.Error, "");
  PPovParser::KeepDefaultsOfMergedModels(*Imported, Current->DefaultTexture() != nullptr);

  // The imported scene's default stays behind; models, then opticals, leave it and join the
  // current scene.
  Imported->SetDefaultTexture(nullptr);
  std::vector<PModel *> Models;
  while (Imported->ChildCount() > 0) {
    PModel *Model = Imported->Children(0);
    Model->Interface().SetScene(nullptr);
    Model->Interface().DetachFromParent();
    Models.push_back(Model);
  }
  std::vector<POpticalAttribute *> Opticals;
  while (Imported->Attributes.Count() > 0) {
    POpticalAttribute *Optical = Imported->Attributes[0];
    Optical->Interface().DetachFromParent();
    Opticals.push_back(Optical);
  }
  for (PModel *Model : Models) {
    Model->SetName(Current->IdentifiersList().MakeUniqueValidIdentifier(Model->Name(), true));
    Model->Interface().SetScene(Current.get());
    Current->AddChild(Model);
  }
  PAttributesCollection &Into = Current->Attributes;
  for (POpticalAttribute *Optical : Opticals) {
    POptical *Collection = &Into.Materials;
    if (dynamic_cast<PTexture *>(Optical) != nullptr)
      Collection = &Into.Textures;
    else if (dynamic_cast<PPigment *>(Optical) != nullptr)
      Collection = &Into.Pigments;
    else if (dynamic_cast<PNormal *>(Optical) != nullptr)
      Collection = &Into.Normals;
    else if (dynamic_cast<PFinish *>(Optical) != nullptr)
      Collection = &Into.Finishes;
    POptical::PInterface &Parent = Collection->Interface();
    const InsertResult R = Optical->Interface().CanInsertTo(Parent.ChildCount(), Parent);
    EXPECT_EQ(R.Result, irOk) << Optical->Name();
    Optical->Interface().InsertTo(R.Index, Parent);
  }
  return ExportedScript(*Current);
}

// A merged script renders as the current scene's script followed by the merged one.
TEST(Render, AMergedScriptStartsFromTheCurrentDefault) {
  if (!PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  std::string Before;
  const std::string Merged = MergedExport(SceneUnderADefault, ScriptWithDefaults, Before);
  const std::string Both = Before + ScriptWithDefaults;
  EXPECT_TRUE(PicturesAgree(Both, Merged)) << Both;
}

// What the objects of a merged script make after its last #default keeps that default, which
// the merge leaves behind, whether the current scene has a default of its own or not.
TEST(Render, AMergedScriptsObjectsKeepItsLastDefault) {
  if (!PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  const std::string Script =
      "#default { texture { pigment { gradient y color_map { [0 rgb <1, 1, 0>] [1 rgb <1, 0, 0>] "
      "} scale 3 } } }\n"
      "sphere { <0, 0.5, 0>, 1.4 normal { bumps 1 scale 0.3 } }\n"
      "#declare T = texture { finish { phong 1 } }\n"
      "sphere { <2.5, 0.5, 0>, 1 texture { T } }\n";
  const char *const Scenes[] = {
      "#default { texture { pigment { checker rgb 1, rgb <0, 0, 1> scale 0.7 rotate y * 30 } } }\n"
      "sphere { <-3, 0.5, 0>, 0.9 }\n",
      "sphere { <-3, 0.5, 0>, 0.9 }\n"};
  // The scripts start from the renderer's own default, as the import does.
  POptions Options;
  Options.Before = "#version 3.6;\n"
                   "global_settings { assumed_gamma 1.0 }\n"
                   "camera { location <0, 6, -12> look_at <0, 0, 0> angle 50 }\n"
                   "light_source { <-20, 30, -25> color rgb 1 }\n";
  std::vector<PComparison> Comparisons;
  for (const char *Scene : Scenes) {
    std::string Before;
    const std::string Merged = MergedExport(Scene, Script, Before);
    Comparisons.push_back({Before + Script, Merged, Options, ""});
  }
  const std::vector<::testing::AssertionResult> Results = PicturesAgree(Comparisons);
  for (std::size_t i = 0; i < Results.size(); ++i) {
    EXPECT_TRUE(Results[i]) << Scenes[i];
  }
}

// Two pictures of one colour agree whatever the scenes held: the comparison refuses them unless the
// test says it means one colour.
TEST(Render, PicturesOfOneColourAreRefused) {
  if (!PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  // The refused comparisons leave their pictures for inspection: here in a folder of the test's.
  const std::filesystem::path Folder =
      std::filesystem::temp_directory_path() / ("tavrel_one_colour_" + std::to_string(::getpid()));
  std::filesystem::create_directories(Folder);
  const char *OldTemp = std::getenv("TMPDIR");
  const std::string KeptTemp = OldTemp != nullptr ? OldTemp : "";
  ::setenv("TMPDIR", Folder.c_str(), 1);
  const std::string Sky = "background { rgb <0.2, 0.4, 0.6> }\n";
  POptions Uniform;
  Uniform.ExpectUniform = true;
  const std::vector<::testing::AssertionResult> Results = PicturesAgree(std::vector<PComparison>{
      // Behind the camera: both all black, though one ball is red and the other has no pigment.
      {"sphere { <0, 0, -20>, 1 }\n", "sphere { <0, 0, -20>, 1 pigment { rgb <1, 0, 0> } }\n",
       POptions(), ""},
      // A background alone: one colour, not black.
      {Sky, Sky, POptions(), ""},
      {Sky, Sky, Uniform, ""},
      {Sky + "sphere { 0, 2 }\n", Sky + "sphere { 0, 2 }\n", Uniform, ""}});
  EXPECT_FALSE(Results[0]) << "all black";
  EXPECT_FALSE(Results[1]) << "a background alone";
  EXPECT_TRUE(Results[2]) << "a background alone, meant";
  EXPECT_FALSE(Results[3]) << "a ball where one colour was meant";
  if (OldTemp != nullptr)
    ::setenv("TMPDIR", KeptTemp.c_str(), 1);
  else
    ::unsetenv("TMPDIR");
  std::filesystem::remove_all(Folder);
}

// A PNG file without gamma information (no gAMA, sRGB or iCCP chunk) of a few mid shades, which
// povray 3.7 decodes by the gamma of version 3.7's rules alone; written once per test run.
std::string GammaFreePngFile() {
  auto Word = [](std::string &Out, std::uint32_t Value) {
    for (int Shift = 24; Shift >= 0; Shift -= 8)
      Out += static_cast<char>((Value >> Shift) & 0xFF);
  };
  auto Crc = [](const std::string &Bytes) {
    std::uint32_t C = 0xFFFFFFFFu;
    for (const char Byte : Bytes) {
      C ^= static_cast<unsigned char>(Byte);
      for (int k = 0; k < 8; ++k)
        C = (C & 1u) != 0 ? 0xEDB88320u ^ (C >> 1) : C >> 1;
    }
    return C ^ 0xFFFFFFFFu;
  };
  std::string Png = "\x89PNG\r\n\x1a\n";
  auto Chunk = [&](const std::string &Type, const std::string &Data) {
    Word(Png, static_cast<std::uint32_t>(Data.size()));
    Png += Type + Data;
    Word(Png, Crc(Type + Data));
  };
  constexpr int Side = 4;
  std::string Header;
  Word(Header, Side);
  Word(Header, Side);
  Header += std::string("\x08\x02\x00\x00\x00", 5); // 8 bits of RGB, no interlace
  std::string Rows;
  for (int y = 0; y < Side; ++y) {
    Rows += '\0'; // no filter
    for (int x = 0; x < Side; ++x) {
      Rows += static_cast<char>(40 + 50 * x);
      Rows += static_cast<char>(200 - 40 * y);
      Rows += static_cast<char>(((x + y) & 1) != 0 ? 90 : 160);
    }
  }
  // One stored deflate block in a zlib stream.
  std::string Stream = "\x78\x01\x01";
  const auto Length = static_cast<std::uint16_t>(Rows.size());
  Stream += static_cast<char>(Length & 0xFF);
  Stream += static_cast<char>(Length >> 8);
  Stream += static_cast<char>(~Length & 0xFF);
  Stream += static_cast<char>((~Length >> 8) & 0xFF);
  Stream += Rows;
  std::uint32_t A = 1, B = 0;
  for (const char Byte : Rows) {
    A = (A + static_cast<unsigned char>(Byte)) % 65521u;
    B = (B + A) % 65521u;
  }
  Word(Stream, (B << 16) | A);
  Chunk("IHDR", Header);
  Chunk("IDAT", Stream);
  Chunk("IEND", "");
  const std::filesystem::path File =
      std::filesystem::temp_directory_path() /
      ("tavrel_export_render_" + std::to_string(::getpid()) + ".png");
  std::ofstream(File, std::ios::binary) << Png;
  return File.string();
}

// What povray renders by rules of its own survives the export to the pixel: the rules of the
// version the script was made under, its defaults where the script names nothing, the view of a
// camera whose sky lies along its line of sight, the direction of a light farther than the
// kernel places one, and a spotlight's angles given negative.
TEST(Render, ExportsKeepThePovRayRulesTheScriptRendersBy) {
  if (!PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  const std::string Png = GammaFreePngFile();
  const std::string View = "camera { location <0, 3, -8> look_at <0, 0.5, 0> angle 50 }\n"
                           "light_source { <-20, 30, -25> color rgb 1 }\n";
  const std::string Floor = "plane { y, -1 pigment { checker rgb 1 rgb <0.2, 0.3, 0.8> } }\n";
  const std::string Shapes =
      Floor + "sphere { <-1.5, 0.5, 0>, 1 pigment { rgb <1, 0.4, 0.2> } finish { phong 0.6 } }\n"
              "box { <0.5, -1, -0.5>, <2.5, 1, 1.5> pigment { rgb <0.3, 0.9, 0.4> } }\n"
              "cone { <0, -1, 3>, 1, <0, 2, 3>, 0 pigment { rgb <0.9, 0.8, 0.1> } }\n";
  const std::string Spot = "plane { y, 0 pigment { rgb 1 } }\n"
                           "camera { location <0, 6, -12> look_at 0 angle 50 }\n";
  struct PRuleCase {
    const char *Fault;
    std::string Script;
  };
  std::vector<PRuleCase> Cases = {
      // The version the script was made under: povray decodes a PNG without gamma information,
      // and blends colours with filter, by version 3.7's rules only under that version.
      {"image map under version 3.7",
       "#version 3.7;\n" + View + "plane { z, 1 pigment { image_map { png \"" + Png +
           "\" } translate -0.5 scale 6 } finish { ambient 1 diffuse 0 } }\n"},
      {"colour map with filter under version 3.7",
       "#version 3.7;\n" + View + Floor +
           "box { <-3, -1, -0.5>, <3, 2, 0.5> pigment { gradient x color_map { "
           "[0 rgbf <0, 1, 0, 0.1>] [1 rgbf <0, 0, 1, 0.9>] } scale 6 translate -3*x } }\n"},
      // povray's own irid wavelengths where the script names none, under either version.
      {"irid without irid_wavelength under version 3.7",
       "#version 3.7;\n" + View + Floor +
           "sphere { <0, 0.5, 0>, 2 pigment { rgb 0.6 } finish { irid { 0.5 thickness 0.5 } } }\n"},
      {"irid under global settings without irid_wavelength",
       "#version 3.6;\nglobal_settings { max_trace_level 6 }\n" + View + Floor +
           "sphere { <0, 0.5, 0>, 2 pigment { rgb 0.6 } finish { irid { 0.5 thickness 0.5 } } }\n"},
      // A sky along the line of sight: povray keeps the right given and turns up square to it.
      {"camera looking straight down",
       "#version 3.7;\ncamera { location <0, 10, 0> look_at 0 angle 60 }\n"
       "light_source { <-20, 30, -25> color rgb 1 }\n" +
           Shapes},
      {"camera looking along its sky",
       "#version 3.7;\ncamera { location <0, 2, -10> look_at <0, 2, 0> sky z angle 60 }\n"
       "light_source { <-20, 30, -25> color rgb 1 }\n" +
           Shapes},
      // A light farther than the kernel's limit keeps its direction.
      {"far light", "#version 3.7;\ncamera { location <0, 3, -8> look_at <0, 0.5, 0> angle 50 }\n"
                    "light_source { <0, 2e8, -1e9> rgb 1 }\n" +
                        Shapes},
      {"far light off every axis",
       "#version 3.7;\ncamera { location <0, 3, -8> look_at <0, 0.5, 0> angle 50 }\n"
       "light_source { <-3e8, 2e8, -1e9> rgb 1 }\n" +
           Shapes},
      // A spotlight's negative angles, radius -90 fading by the cosine alone.
      {"spotlight radius -90",
       "#version 3.7;\n" + Spot +
           "light_source { <0, 5, 0> rgb 1 spotlight point_at <0, 0, 2> radius -90 }\n"},
      {"spotlight radius -90 falloff 90 tightness 2",
       "#version 3.7;\n" + Spot +
           "light_source { <0, 5, 0> rgb 1 spotlight point_at <0, 0, 2> radius -90 falloff 90 "
           "tightness 2 }\n"},
      {"spotlight negative radius and falloff",
       "#version 3.7;\n" + Spot +
           "light_source { <0, 5, 0> rgb 1 spotlight point_at <0, 0, 2> radius -20 falloff -35 "
           "tightness 5 }\n"},
  };
  // A sun placed by the renderer's own macro, a billion units away.
  const std::string Includes = "/usr/share/povray-3.7/include";
  const bool WithSun = std::ifstream(Includes + "/sunpos.inc").good();
  if (WithSun)
    Cases.push_back({"sun from sunpos.inc",
                     "#version 3.7;\n#include \"sunpos.inc\"\n"
                     "camera { location <0, 3, -8> look_at <0, 0.5, 0> angle 50 }\n"
                     "light_source { SunPos(2000, 6, 21, 9, 30, 0, 51.4667, 0) rgb 1 }\n" +
                         Shapes});
  POptions Options;
  Options.Before = "";
  Options.ChannelTolerance = 0;
  Options.DifferingShare = 0.0;
  if (WithSun)
    Options.SearchPaths = {Includes};
  std::vector<PComparison> Comparisons;
  for (const PRuleCase &Case : Cases)
    Comparisons.push_back(Imported(Case.Script, Options));
  const std::vector<::testing::AssertionResult> Results = PicturesAgree(Comparisons);
  for (std::size_t i = 0; i < Results.size(); ++i) {
    SCOPED_TRACE(Cases[i].Fault);
    EXPECT_TRUE(Results[i]) << Cases[i].Script;
  }
  std::filesystem::remove(Png);
}

} // namespace
} // namespace RenderComparison
} // namespace ParserTest
} // namespace RVL
