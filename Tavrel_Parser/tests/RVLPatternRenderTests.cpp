// Patterns as scenes write them by hand, leaving to the renderer what they do not name: the
// renders of the script and of the kernel's export agree.
#include "Tavrel_Parser/tests/RVLRenderComparison.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace RVL {
namespace ParserTest {
namespace {

// A small 24-bit BMP picture of colours and greys for the maps below, written once per run.
std::string BmpPictureFile() {
  const std::filesystem::path File =
      std::filesystem::temp_directory_path() /
      ("tavrel_pattern_render_" + std::to_string(::getpid()) + ".bmp");
  const int Side = 4;
  const int Size = 54 + Side * Side * 3;
  auto Le = [](std::ofstream &Out, unsigned Value, int Bytes) {
    for (int i = 0; i < Bytes; ++i)
      Out.put(static_cast<char>((Value >> (8 * i)) & 0xFF));
  };
  std::ofstream Out(File, std::ios::binary);
  Out << "BM";
  Le(Out, Size, 4);
  Le(Out, 0, 4);
  Le(Out, 54, 4);
  Le(Out, 40, 4);
  Le(Out, Side, 4);
  Le(Out, Side, 4);
  Le(Out, 1, 2);
  Le(Out, 24, 2);
  Le(Out, 0, 4);
  Le(Out, Side * Side * 3, 4);
  Le(Out, 2835, 4);
  Le(Out, 2835, 4);
  Le(Out, 0, 4);
  Le(Out, 0, 4);
  // Rows from the bottom, each pixel blue, green, red; a row of 12 bytes needs no padding.
  for (int y = 0; y < Side; ++y)
    for (int x = 0; x < Side; ++x) {
      const bool Odd = ((x + y) & 1) != 0;
      Out.put(static_cast<char>(Odd ? 0 : 255));
      Out.put(static_cast<char>(x * 60));
      Out.put(static_cast<char>(Odd ? 255 : 40));
    }
  return File.string();
}

// The transformations of a layered texture move its own layers, not a layer laid on it later.
TEST(Render, LayersLaidOnATransformedLayeredTextureAgreeWithPovRay) {
  if (!RenderComparison::PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  const std::string Layered =
      "#declare L = texture { pigment { checker rgb 1 rgb <1, 0, 0> scale 0.5 } } "
      "texture { pigment { gradient x color_map { [0 rgbt 1] [0.5 rgbt 1] [0.5 rgb <0, 0, 1>] "
      "[1 rgb <0, 0, 1>] } scale 0.7 } }\n";
  const std::string Top = "texture { pigment { gradient y color_map { [0 rgbt 1] [0.8 rgbt 1] "
                          "[1 rgbt <0, 1, 0, 0.3>] } scale 2 } }";
  const std::vector<std::string> Scripts = {
      // On an object, and in a declared texture.
      Layered + "sphere { <0, 0.5, 0>, 2.5 texture { L rotate 30 * z } " + Top + " }",
      Layered + "#declare L2 = texture { L rotate 30 * z scale 1.2 } " + Top +
          "\n"
          "sphere { <0, 0.5, 0>, 2.5 texture { L2 } }",
  };
  RenderComparison::POptions Options;
  Options.Before = RenderComparison::CameraAndLightsBefore();
  RenderComparison::ExpectAgreeWithPovRay(Scripts, Options);
}

// Our own exports name a BMP file's type "bmp", as povray 3.7 does: their import reads it.
TEST(Render, BmpFilesNamedByTheirTypeAgreeWithPovRay) {
  if (!RenderComparison::PovRayInstalled())
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  const std::string Picture = "\"" + BmpPictureFile() + "\"";
  const std::string Box = "box { <-2, -1.5, -0.5>, <2, 2.5, 0.5> ";
  const std::vector<std::string> Scripts = {
      Box + "pigment { image_map { bmp " + Picture + " } translate -0.5 scale 4 } }",
      Box + "texture { material_map { bmp " + Picture +
          " texture { pigment { rgb <1, 0, 0> } } "
          "texture { pigment { rgb <0, 1, 0> } } } translate -0.5 scale 4 } }",
      "sphere { <0, 0.5, 0>, 2.5 pigment { rgb 1 } normal { bump_map { bmp " + Picture +
          " interpolate 2 } 3 scale 3 } }",
      "sphere { <0, 0.5, 0>, 2.5 pigment { image_pattern { bmp " + Picture +
          " } color_map { "
          "[0 rgb <1, 0, 0>] [1 rgb <0, 0, 1>] } scale 3 } }",
  };
  RenderComparison::POptions Options;
  Options.Before = RenderComparison::CameraAndLightsBefore();
  RenderComparison::ExpectAgreeWithPovRay(Scripts, Options);
  std::filesystem::remove(Picture.substr(1, Picture.size() - 2));
}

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
      // Facets use their size also with coords.
      Ball + "pigment { rgb <0.8, 0.8, 0.9> } normal { facets coords 0.5 size 0.3 } }",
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
      Ball + "pigment { average pigment_map { [1 gradient x " + Map +
          "] [2 rgb <0, 0, 1>] "
          "[0.5 rgb <0, 1, 0>] } } }",
      Ball + "pigment { rgb 0.8 } normal { average normal_map { [1 bumps 1 scale 0.3] "
             "[3 gradient x 2] } } }",
      // A declared map's weights.
      "#declare NM = normal_map { [1 bumps 1 scale 0.3] [3 gradient x 2] }\n" + Ball +
          "pigment { rgb 0.8 } normal { average normal_map { NM } } }",
      // An average's weight left out is 1.
      Ball +
          "texture { average texture_map { [pigment { rgb <1, 0, 0> } normal { bumps 1 "
          "scale 0.2 }] [3 pigment { gradient y " +
          Map + " }] } } }",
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
