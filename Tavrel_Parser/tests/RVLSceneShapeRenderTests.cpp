// Shapes as real scenes write them render after import and export as povray renders the
// original: one case for each way the import or the export used to lose a shape.
#include "Tavrel_Parser/tests/RVLRenderComparison.h"

#include <string>
#include <vector>

namespace RVL {
namespace ParserTest {
namespace RenderComparison {
namespace {

TEST(Render, SceneShapesAgreeWithPovRay) {
  if (!PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  ExpectAgreeWithPovRay({
      // An open prism: seen from above, its inside shows through the missing caps.
      "prism { 0, 1, 10, <-1,-1>, <1,-1>, <1,1>, <-1,1>, <-1,-1>, <-0.5,-0.5>, <0.5,-0.5>, "
      "<0.5,0.5>, <-0.5,0.5>, <-0.5,-0.5> open rotate y*20 translate <-1.5,-1,0> }\n",
      // A mesh with an inside vector is a solid that a difference cuts away.
      "difference {\n"
      "  box { <-1,-1,-1>, <1,1,1> }\n"
      "  mesh {\n"
      "    triangle { <0,-2,0>, <2,0.5,-2>, <-2,0.5,-2> }\n"
      "    triangle { <0,-2,0>, <-2,0.5,-2>, <0,0.5,2> }\n"
      "    inside_vector y\n"
      "    triangle { <0,-2,0>, <0,0.5,2>, <2,0.5,-2> }\n"
      "    triangle { <2,0.5,-2>, <0,0.5,2>, <-2,0.5,-2> }\n"
      "    translate y*0.9\n"
      "  }\n"
      "  rotate y*30\n"
      "}\n",
      // A surface of revolution's end points set its slopes wherever they lie, and its inner
      // points may rise by less than a thousandth.
      "sor { 6, <0,0.8>, <1,0>, <0.8,0.5>, <0.6,1>, <0.5,1.5>, <2,0.2> scale 1.5 "
      "translate <-1.5,-1,0> }\n"
      "sor { 6, <0,0>, <1,0.0001>, <0.8,0.5>, <0.9,0.5005>, <0.6,1>, <0.3,1.3> scale 1.5 "
      "translate <1.5,-1,0> }\n",
      // Each inverse turns the object inside out once more.
      "#declare Hole = sphere { 0, 1.2 inverse }\n"
      "intersection { box { -1, 1 } object { Hole inverse inverse } translate -1.5*x }\n"
      "intersection { box { -1, 1 } sphere { 0, 1.2 inverse inverse } translate 1.5*x }\n",
      // A texture statement layers over the texture the object shows where it stands: the
      // transformations before it move only the layers under it.
      "sphere { 0, 1 texture { pigment { rgb <1,0,0> } } translate <-1.5,0.3,0> "
      "texture { pigment { checker rgbt <0,0,1,0> rgbt 1 scale 0.5 } } }\n"
      "box { -0.8, 0.8 material { texture { pigment { rgb <1,1,0> } } } rotate y*45 "
      "scale <1,1.5,1> texture { pigment { gradient x color_map { [0.5 rgbt <0,0,1,0>] "
      "[0.5 rgbt 1] } scale 0.6 } } translate <1.5,0,0> }\n"
      "blob { threshold 0.5 sphere { 0, 1, 1 texture { pigment { rgb <1,0,0> } } translate y*0.3 "
      "texture { pigment { checker rgbt <0,1,0,0> rgbt 1 scale 0.3 } } } translate <0,1.6,0> }\n",
      // A material's texture likewise; the material statement's own transformations move what
      // the object held too, a declared material's moved only what it holds.
      "#declare M = material { texture { pigment { checker rgbt <0,0,1,0> rgbt 1 scale 0.4 } } "
      "scale 1.5 }\n"
      "sphere { 0, 1 texture { pigment { gradient y color_map { [0 rgb <1,0,0>][1 rgb <1,1,0>] } "
      "} } rotate z*30 translate 0.2*x material { M } translate -1.5*x }\n"
      "sphere { 0, 1 material { texture { pigment { gradient x color_map { [0 rgb <1,0,0>] "
      "[1 rgb <1,1,0>] } } } scale 0.5 } rotate y*40 material { texture { pigment { checker "
      "rgbt <0,0,1,0> rgbt 1 scale 0.4 } } scale 1.5 } translate 1.5*x }\n",
      // on an object statement, over the declared object's texture.
      "#declare M = material { texture { pigment { checker rgbt <0,0,1,0> rgbt 1 scale 0.4 } } "
      "scale 1.5 }\n"
      "#declare E = box { -0.7, 0.7 texture { pigment { rgb <1,0,0> } } }\n"
      "object { E rotate y*30 texture { pigment { checker rgbt <0,0,1,0> rgbt 1 scale 0.35 } } "
      "translate -1.5*x }\n"
      "#declare U = union { sphere { 0, 0.8 }\n"
      "  sphere { y, 0.5 texture { pigment { rgb <0,1,0> } } }\n"
      "  texture { pigment { rgb <1,1,0> } } }\n"
      "object { U texture { pigment { checker rgbt <0,0,1,0> rgbt 1 scale 0.35 } } "
      "translate 1.5*x }\n"
      "object { E rotate y*30 translate 0.3*y material { M } translate <0,1.6,-1> }\n",
      // and over the texture of the declared object's material.
      "#declare F = sphere { 0, 0.8 material { texture { pigment { rgb <1,1,0> } } "
      "interior { ior 1.2 } } }\n"
      "object { F rotate y*20 texture { pigment { checker rgbt <0,0,1,0> rgbt 1 scale 0.3 } } "
      "translate 1.5*x }\n"
      "object { F scale 1.3 material { texture { pigment { checker rgbt <1,0,0,0> rgbt 1 "
      "scale 0.3 } } } translate -1.5*x }\n",
      // Flags switched off by their value.
      "sphere { <-1.5, 0.5, 0>, 1 no_image off }\n"
      "box { <0.5, -0.5, -0.5>, <2.5, 1.5, 0.5> no_image 1 no_image 0 double_illuminate off "
      "no_reflection false }\n",
  });
}

} // namespace
} // namespace RenderComparison
} // namespace ParserTest
} // namespace RVL
