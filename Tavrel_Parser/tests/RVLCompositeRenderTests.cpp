// CSG, blobs, spline shapes, prisms, polygons, meshes, a height field and text, rendered from
// the script and from the kernel's export of the import: the pictures must agree.
#include "Tavrel_Parser/tests/RVLRenderComparison.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace RVL {
namespace ParserTest {
namespace {

using RenderComparison::AgreesWithPovRay;

// The test's own reader of binary 8-bit PGM files, standing in for the program's image loader.
PBitmap *ReadRenderTestPgm(const std::string &FileName) {
  std::ifstream In(FileName, std::ios::binary);
  std::string Magic;
  int Width = 0, Height = 0, Max = 0;
  In >> Magic >> Width >> Height >> Max;
  // Formatted extraction stops right after the maximum value, so the one whitespace byte that ends
  // the header is still unread. Without this call it would become the first pixel and shift the
  // whole image by one.
  In.get();
  // A file that can't be opened leaves the magic empty, and a header with a comment line fails
  // extraction and leaves a zero, so both end here with null. The limit of 256 bounds the
  // allocation below.
  if (Magic != "P5" || Width <= 0 || Height <= 0 || Width > 256 || Height > 256 || Max != 255)
    return nullptr;
  auto *Bitmap = new PBitmap(Width, Height, 8);
  // The file holds rows of exactly Width bytes with nothing between them. Reading each row to its
  // own scan line keeps this independent of how the bitmap lays out its rows in memory.
  for (int y = 0; y < Height; ++y)
    In.read(reinterpret_cast<char *>(Bitmap->ScanLine(y)), Width);
  return Bitmap;
}

TEST(Render, CompositeShapesAgreeWithPovRay) {
  if (!RenderComparison::PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  // Each element is one whole scene: adjacent literals join, and only the comma after a literal
  // ends a scene. A dropped comma would silently merge two scenes into one.
  const char *Scenes[] = {
      // Every CSG operation.
      "union { sphere { <-4, 1, 0>, 1 } box { <-4.5, -1, -0.5>, <-3.5, 0, 0.5> } }\n"
      "merge { sphere { <-1.5, 1, 0>, 1 } cylinder { <-1.5, -1, 0>, <-1.5, 2.5, 0>, 0.4 } }\n"
      "difference { box { <0, -1, -1>, <2, 1, 1> } sphere { <1, 1, -1>, 1 } }\n"
      "intersection { sphere { <3.5, 0, 0>, 1.3 } box { <2.5, -1, -1>, <4.5, 0.5, 1> } "
      "rotate 10*y }\n",
      // A blob with every kind of component, a lathe and a surface of revolution.
      "blob { threshold 0.6 sphere { <-4, 0, 0>, 1.2, 1 } sphere { <-3, 1, 0>, 1 strength 1 } "
      "cylinder { <-4, -1, 0>, <-4, 2, 0>, 0.5, 2 } component 1, 1, <-3, -1, 0> }\n"
      "lathe { cubic_spline 6, <0, 0>, <1, 0>, <1.2, 1>, <0.6, 2>, <1, 3>, <0, 3.2> "
      "translate <0, -1.5, 0> }\n"
      "sor { 5, <0, 0>, <1, 0.1>, <0.5, 1>, <0.8, 2>, <0.2, 2.5> open translate <3.5, -1, 0> }\n",
      // Prisms of three spline kinds and both sweeps.
      "prism { linear_sweep linear_spline -1, 1, 5, <-5, -1>, <-3, -1>, <-3, 1>, <-5, 1>, "
      "<-5, -1> }\n"
      "prism { conic_sweep bezier_spline 0.5, 1, 8, <1, 0>, <1, 0.5>, <0.5, 1>, <0, 1>, <0, 1>, "
      "<-0.5, 1>, <-1, 0.5>, <1, 0> scale <1.5, 2, 1.5> translate <-0.5, -1, 0> }\n"
      "prism { quadratic_spline 0, 1, 6, <1, 2>, <0, -1>, <1, -1>, <1, 0>, <0, 0>, <0, -1> "
      "scale 1.5 translate <3, -1, 0> }\n",
      // Sphere sweeps, a bicubic patch and polygons.
      "sphere_sweep { linear_spline 3, <-5, -2, 0>, 0.3, <-4, 0, 0>, 0.5, <-3, -1, 0> 0.2 }\n"
      "sphere_sweep { b_spline 5, <-2, -2, 0>, 0.3, <-1, 0, 0>, 0.4, <0, -2, 0>, 0.3, "
      "<1, 0, 0>, 0.3, <2, -2, 0>, 0.3 tolerance 0.001 }\n"
      "bicubic_patch { type 1 u_steps 4 v_steps 4 flatness 0.01 "
      "<0, 0, 0>, <1, 0, 0>, <2, 0, 0>, <3, 0, 0>, <0, 1, 0>, <1, 1, 1>, <2, 1, 1>, <3, 1, 0>, "
      "<0, 2, 0>, <1, 2, 1>, <2, 2, 1>, <3, 2, 0>, <0, 3, 0>, <1, 3, 0>, <2, 3, 0>, <3, 3, 1> "
      "rotate -60*x translate <2, 0, -1> }\n"
      "polygon { 5, <0, 0, 0>, <1.5, 0, 0>, <1.5, 1.5, 0>, <0, 1.5, 0>, <0, 0, 0> "
      "translate <-1, 1, -2> }\n"
      "polygon { 4, <0, 0, 0>, <1, 0, 1>, <0, 1, 1>, <0, 0, 0> scale 2 translate <3, 1, -1> }\n",
      // A mesh with both triangle kinds and a mesh2 with per-vertex normals.
      "mesh { triangle { <-5, 0, 0>, <-3, 0, 0>, <-4, 2, 0> } "
      "smooth_triangle { <-3, 0, 0>, <0, 0, -1>, <-1, 0, 0>, <1, 0, -1>, <-2, 2, 0>, "
      "<0, 1, -1> } }\n"
      "mesh2 { vertex_vectors { 4, <0, 0, 0>, <2, 0, 0>, <2, 2, 0>, <0, 2, 0> } "
      "normal_vectors { 4, <-0.3, 0, -1>, <0.3, 0, -1>, <0.3, 0.3, -1>, <-0.3, 0.3, -1> } "
      "face_indices { 2, <0, 1, 2>, <0, 2, 3> } translate <1, -1, 0> }\n"
      "mesh2 { vertex_vectors { 3, <0, 0, 0>, <1, 0, 0>, <0, 1, 0> } "
      "face_indices { 1, <0, 1, 2> } scale 1.5 translate <3.5, 0, 0> }\n",
  };
  // All scenes go over in one call. The loop below pairs result i with scene i, so it relies on
  // the results coming back in the same order and being no more numerous than the scenes.
  const std::vector<::testing::AssertionResult> Results = RenderComparison::AgreeWithPovRay(
      std::vector<std::string>(std::begin(Scenes), std::end(Scenes)));
  for (std::size_t i = 0; i < Results.size(); ++i) {
    SCOPED_TRACE(Scenes[i]);
    // An expectation rather than an assertion, so one disagreeing scene doesn't hide the results
    // of those after it; the trace prints the script of the one that failed.
    EXPECT_TRUE(Results[i]);
  }
}

TEST(Render, ComponentOpticalsAndMeshTexturesAgreeWithPovRay) {
  if (!RenderComparison::PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  // In the mesh2, the numbers after a face index its texture_list, counted from 0. Face <0, 1, 2>
  // has the single index 1 and is Red all over; face <0, 2, 3> has 0, 1, 0, so its corners are
  // Blue, Red and Blue.
  const char *Text =
      // Pigments only: the comparison's #default finish is not part of the import.
      "#declare Red = texture { pigment { rgb <1, 0.2, 0.1> } }\n"
      "#declare Blue = texture { pigment { rgb <0.1, 0.3, 1> } }\n"
      "blob { threshold 0.5 sphere { <-4, 0, 0>, 1.5, 1 pigment { rgb <0, 1, 0> } } "
      "sphere { <-3, 1, 0>, 1.2, 1 texture { Blue } scale 1.1 } "
      "cylinder { <-4, -2, 0>, <-2, -2, 0>, 0.7, 1 pigment { rgb <1, 1, 0> } } }\n"
      "mesh { triangle { <-1, -1, 0>, <1, -1, 0>, <0, 1, 0> texture { Red } } "
      "triangle { <1, -1, 0>, <2, 1, 0>, <0, 1, 0> texture_list { Red Blue Red } } "
      "smooth_triangle { <-1, -1, 0>, <0, 0, -1>, <0, 1, 0>, <0, 0, -1>, <-2, 1, 0>, "
      "<0, 0, -1> texture { Blue } } }\n"
      "mesh2 { vertex_vectors { 4, <2.5, -1, 0>, <4.5, -1, 0>, <4.5, 1, 0>, <2.5, 1, 0> } "
      "texture_list { 2, texture { Blue }, texture { Red } } "
      "face_indices { 2, <0, 1, 2>, 1, <0, 2, 3>, 0, 1, 0 } }\n";
  EXPECT_TRUE(AgreesWithPovRay(Text));
}

TEST(Render, HeightFieldAndTextAgreeWithPovRay) {
  if (!RenderComparison::PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  namespace fs = std::filesystem;
  // The process id keeps test processes running at the same time out of each other's folder.
  const fs::path Folder =
      fs::temp_directory_path() / ("tavrel_hf_render_" + std::to_string(::getpid()));
  fs::create_directories(Folder);
  const fs::path Image = Folder / "hills.pgm";
  {
    // The enclosing block closes the stream, so the pixels are flushed to disk before either
    // renderer opens the file.
    std::ofstream Out(Image, std::ios::binary);
    Out << "P5\n16 16\n255\n";
    // The heights rise to the right and downwards and wrap past 255: at x = 15, row 8 gives 195 +
    // 56 = 251, but row 9 gives 258, stored as 2. The field therefore has a steep cliff as well as
    // slopes.
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        Out.put(static_cast<char>((x * 13 + y * 7) % 256));
  }
  // The converter is reached through a global accessor, so this handler outlives the test unless
  // it is reset below. It captures nothing and so holds no reference to the test's locals.
  PBitmapConverter::BitmapConverter().OnGetBitmap =
      [](PBitmap *&Bitmap, const std::string &FileName, int &BitsPerSample, bool &) {
        Bitmap = ReadRenderTestPgm(FileName);
        BitsPerSample = 8;
      };
  // The second names the file without its extension, which povray completes with the type's.
  const std::string Bare = (Folder / "hills").string();
  // The reader above opens a name exactly as given, so the second height field gets its image only
  // if the import has added the extension before it calls the handler.
  const std::string Text =
      "height_field { pgm \"" + Image.string() +
      "\" smooth water_level 0.1 scale <4, 1.5, 3> translate <0.5, -1.5, -1> }\n"
      "height_field { pgm \"" +
      Bare +
      "\" scale <3, 2, 2> translate <1, 1, 2> }\n"
      "text { ttf \"timrom\" \"Tav\" 0.3, 0 scale 1.5 translate <-4.5, -0.5, -1> }\n";
  // This must not become an assertion: a failing one would return at once and leave the handler
  // installed and the folder on disk.
  EXPECT_TRUE(AgreesWithPovRay(Text));
  PBitmapConverter::BitmapConverter().OnGetBitmap = nullptr;
  fs::remove_all(Folder);
}

} // namespace
} // namespace ParserTest
} // namespace RVL
