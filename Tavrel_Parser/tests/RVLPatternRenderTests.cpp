// Patterns as scenes write them by hand, leaving to the renderer what they do not name: the
// renders of the script and of the kernel's export agree.
#include "Tavrel_Parser/tests/RVLRenderComparison.h"

#include <string>
#include <vector>

namespace RVL {
namespace ParserTest {
namespace {

TEST(Render, PatternsLeftToTheRenderersDefaultsAgreeWithPovRay) {
  if (!RenderComparison::PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  const std::string Ball = "sphere { <0, 0.5, 0>, 2.5 ";
  const std::string Map = "color_map { [0 rgb <1, 0, 0>] [0.5 rgb <1, 1, 0>] [1 rgb <0, 0, 1>] }";
  const std::vector<std::string> Scripts = {
      // A normal without a depth, and a pattern read in place of a deeper one.
      Ball + "pigment { rgb <0.8, 0.8, 0.9> } normal { ripples scale 0.5 } }",
      "#declare N = normal { bumps 2 scale 0.5 }\n" + Ball +
          "pigment { rgb <0.8, 0.8, 0.9> } normal { N gradient x scale 0.5 } }",
      // The depth stays the normal's one amount: an accuracy keeps it, a later depth replaces
      // a bump_size before it; facets read again are of their default size.
      Ball + "pigment { rgb <0.8, 0.8, 0.9> } normal { granite 0.8 accuracy 0.05 scale 2 } }",
      "#declare N = normal { bumps 0.3 bump_size 1.5 scale 0.4 }\n" + Ball +
          "pigment { rgb <0.8, 0.8, 0.9> } normal { N bumps 0.7 } }",
      "#declare N = normal { facets coords 0.3 }\n" + Ball +
          "pigment { rgb <0.8, 0.8, 0.9> } normal { N facets } }",
      // The agate's turbulence, and a keyword that sets its pattern's parameters again.
      Ball + "pigment { agate " + Map + " } }",
      "#declare P = pigment { crackle metric 1 offset 0.5 solid form <1, 0, 0> " + Map +
          " scale 0.7 }\n" + Ball + "pigment { P crackle } }",
      "#declare P = pigment { mandel 20 exponent 3 exterior 2, 0.5 interior 1, 0.3 " + Map +
          " scale 0.7 }\n" + Ball + "pigment { P mandel 20 } }",
      // The spirals' triangle wave, kept by a pattern read in their place.
      "#declare P = pigment { spiral2 4 " + Map + " }\n" + Ball +
          "pigment { P gradient x scale 0.7 } }",
      "#declare P = pigment { spiral1 3 ramp_wave " + Map + " }\n" + Ball +
          "pigment { P spiral1 3 } }",
      // An average's weights.
      Ball + "pigment { average pigment_map { [1 gradient x " + Map + "] [2 rgb <0, 0, 1>] "
             "[0.5 rgb <0, 1, 0>] } } }",
      Ball + "pigment { rgb 0.8 } normal { average normal_map { [1 bumps 1 scale 0.3] "
             "[3 gradient x 2] } } }",
      // An average's weight left out is 1.
      Ball + "texture { average texture_map { [pigment { rgb <1, 0, 0> } normal { bumps 1 "
             "scale 0.2 }] [3 pigment { gradient y " + Map + " }] } } }",
      // A black hole's falloff.
      Ball + "pigment { checker rgb 1 rgb <0, 0, 1> scale 0.4 warp { black_hole <0, 0.5, -2>, "
             "2 } } }",
      // The slope's older form: its direction without braces.
      Ball + "pigment { rgb 1 } normal { slope <0.3, 1, 0> 1 slope_map { [0 <0, 1>] "
             "[1 <1, 0>] } } }",
      // A reflection's falloff.
      "plane { z, 5 pigment { gradient x " + Map + " } }\n" + Ball +
          "pigment { rgb <0.8, 0.6, 0.2> } finish { reflection { 0.2, 0.8 metallic 0.8 } } }",
  };
  // The import reads no #default before the script.
  RenderComparison::POptions Options;
  Options.Before = RenderComparison::CameraAndLightsBefore();
  RenderComparison::ExpectAgreeWithPovRay(Scripts, Options);
}

} // namespace
} // namespace ParserTest
} // namespace RVL
