// The primitive shapes, their placements and the transformations that follow them, rendered
// from the script and from the kernel's export of the import: the pictures must agree.
#include "Tavrel_Parser/tests/RVLRenderComparison.h"

namespace RVL {
namespace ParserTest {
namespace {

using RenderComparison::AgreesWithPovRay;

TEST(Render, PrimitivesAgreeWithPovRay) {
  if (!RenderComparison::PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  const char *Scenes[] = {
      // Boxes: corners in either order, single floats, flat.
      "box { <-4, 0, -1>, <-2, 2, 1> }\n"
      "box { <2, 1.5, 1>, <0.5, -0.5, -0.5> rotate 20*y }\n"
      "box { 0, 1 scale <1, 0.5, 2> translate <2.5, -1, -2> }\n"
      "box { <-1, -2, -1>, <1, -2, 1> }\n",
      // Spheres, and a negative radius.
      "sphere { <-3, 1, 0>, 1.5 }\n"
      "sphere { 0, 1 scale <2, 0.5, 1> rotate <0, 30, 45> translate <2, 1, 1> }\n"
      "sphere { <0, -2, -2> 0.75 }\n",
      // Cones: cap above, cap below, lying, slanted, open, pointed.
      "cone { <-4, -1, 0>, 1, <-4, 2, 0>, 0.25 }\n"
      "cone { <-1.5, 2, 0>, 1, <-1.5, -1, 0>, 0.2 }\n"
      "cone { <0.5, 0, -1>, 0.8, <3.5, 0.5, -1>, 0.3 open }\n"
      "cone { <2, -2, 2>, 0, <4, 1, 3>, 1 }\n"
      "cone { <-2, -2, -3>, 0.7, <0, -3, -1>, 0.1 }\n",
      // Cylinders: upward, downward, lying along x and z, slanted, open.
      "cylinder { <-4, -1, 0>, <-4, 2, 0>, 0.6 }\n"
      "cylinder { <-2, 2, 0>, <-2, -1, 0>, 0.4 open }\n"
      "cylinder { <0, 0, -2>, <3, 0, -2>, 0.5 }\n"
      "cylinder { <3, -1, -1>, <3, -1, 3>, 0.5 }\n"
      "cylinder { <0, -2, 0>, <1.5, 2, 2>, 0.3 }\n",
      // Discs facing up, down, sideways and slanted, with and without holes.
      "disc { <-3, 0, 0>, y, 1.5, 0.5 }\n"
      "disc { <0, 2, 0>, -y, 1 }\n"
      "disc { <3, 0, 0>, <0, 0, -1>, 1.2 }\n"
      "disc { <0, -1.5, -2>, <1, 1, -1>, 1, 0.3 }\n",
      // Planes: a floor, a normal longer than one, a slanted wall.
      "plane { <0, 2, 0>, -1 }\n"
      "plane { <-1, 0, 1>, -6 }\n"
      "sphere { <0, 0, 0>, 1 }\n",
      "plane { y, 0.5 rotate <10, 0, 20> }\n"
      "plane { <0, 0, -3>, -8 }\n",
      // Tori, superellipsoids, triangles and smooth triangles.
      "torus { 1.5, 0.4 translate <-3, 1, 0> }\n"
      "torus { 1, 0.3 rotate 90*x translate <1, 1, -1> }\n"
      "superellipsoid { <0.3, 0.6> scale 1.2 translate <3, -1, 0> }\n"
      "superellipsoid { 0.5 translate <-1, -2, -2> }\n",
      "triangle { <-4, -2, 0>, <-1, 3, 1>, <0, -1, -1> }\n"
      "smooth_triangle { <0, -2, 0>, <0, 0, -1>, <4, -1, 1>, <1, 1, -1>, <2, 3, 0>, <-1, 1, "
      "-1> }\n",
      // Transformation runs: matrices, nested blocks, inverse, accumulation around flags.
      "box { -1, 1 matrix <1, 0.5, 0, 0, 1, 0, 0.3, 0, 1, -2, 0, 0> }\n"
      "cylinder { 0, y, 0.5 transform { rotate 30*z transform { scale <1, 2, 1> inverse } "
      "translate <2, 0, 0> } }\n"
      "cone { 0, 1, y, 0 translate x no_shadow rotate 45*z hollow scale 1.5 translate <0, -2, "
      "-2> }\n"
      "object { sphere { 0, 1 } scale <0.5, 1, 0.5> translate <-3, 2, 0> }\n"
      "object { object { torus { 1, 0.25 } rotate 90*z } translate <3, 2, 0> }\n",
  };
  const std::vector<::testing::AssertionResult> Results = RenderComparison::AgreeWithPovRay(
      std::vector<std::string>(std::begin(Scenes), std::end(Scenes)));
  for (std::size_t i = 0; i < Results.size(); ++i) {
    SCOPED_TRACE(Scenes[i]);
    EXPECT_TRUE(Results[i]);
  }
}

// Object statements around a declared object: references with their own transformations, one
// of them read through an inner statement. The declaration is made as the declarations make it.
TEST(Render, ReferencesAgreeWithPovRay) {
  if (!RenderComparison::PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  const std::string Declared = "cone { <0, -1, 0>, 1, <0, 1, 0>, 0.2 scale <1, 1.5, 1> }";
  const std::string Statements = "object { S translate <-3, 0, 0> }\n"
                                 "object { S rotate 90*z translate <3, 1, 0> }\n"
                                 "object { object { S scale 0.5 } translate <0, -2, -2> }\n";
  Support::RegisterKernelFactories();
  std::unique_ptr<PScene> Scene(PFactories::Factories().SceneFactory()->Create());
  TRVLImporterOptions Options;
  PPovParser Parser(&Options);
  FakeEditorFiles Editor;
  Editor.Set("/render/scene.pov", Declared + "\n" + Statements);
  Parser.Reset();
  Parser.FEditorFiles = &Editor;
  Parser.IncludeFile("/render/scene.pov");
  Parser.Scene = Scene.get();
  {
    std::unique_ptr<PObjectWrap> Wrap(Parser.ParseObject(true));
    auto *Holder = new PPovSymbolDataHolder(Wrap->MakeSymbolData());
    Holder->Data->SetName("S");
    Holder->Data->SetVisibleInEditor(false);
    Holder->Data->SetVisibleInRender(false);
    Holder->Data->InsertToScene(Parser);
    Parser.AddGlobalSymbol("S");
    Parser.BindSymbolData(Holder, "S");
  }
  Parser.ParseScene();
  Parser.Reset();
  ASSERT_EQ(Scene->ChildCount(), 4);
  EXPECT_TRUE(RenderComparison::PicturesAgree("#declare S = " + Declared + "\n" + Statements,
                                              RenderComparison::ExportedScript(*Scene)));
}

// Declared objects and transforms through the declarations: references, copies, a reference to
// a declared reference, array elements and macro arguments.
TEST(Render, DeclaredObjectsAgreeWithPovRay) {
  if (!RenderComparison::PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  EXPECT_TRUE(AgreesWithPovRay("#declare S = cylinder { <0, -1, 0>, <0, 1, 0.5>, 0.5 }\n"
                               "#declare T = transform { rotate <0, 0, 40> translate <-3, 1, 0> }\n"
                               "#declare Back = transform { T inverse }\n"
                               "object { S transform T }\n"
                               "object { S transform { Back } translate <5, 0, 0> }\n"
                               "#declare Copy = S;\n"
                               "object { Copy scale 0.5 translate <0, -2, -2> }\n"
                               "#declare R = object { S rotate 90*x }\n"
                               "object { R translate <0, 2, 2> }\n"
                               "#declare A = array[2] { box { -0.5, 0.5 }, torus { 0.8, 0.2 } }\n"
                               "object { A[1] rotate 90*x translate <-3, -2, 0> }\n"
                               "#macro Lifted(O) object { O translate <3, -2, 0> } #end\n"
                               "Lifted(A[0])\n"));
}

} // namespace
} // namespace ParserTest
} // namespace RVL
