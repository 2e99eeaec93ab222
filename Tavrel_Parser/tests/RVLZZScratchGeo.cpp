// scratch, not committed
#include "Tavrel_Parser/tests/RVLObjectBuilderTestSupport.h"
#include "Tavrel_Parser/tests/RVLRenderComparison.h"
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace RVL {
namespace ParserTest {
namespace RenderComparison {
namespace {
// Imports each .pov file in the GEO_DIR folder, writes the exported script beside it and prints
// whether the pictures agree. A difference is only printed and does not fail the test; without
// GEO_DIR the test is skipped.
TEST(Render, ZZScratchGeo) {
  const char *Dir = std::getenv("GEO_DIR");
  if (!Dir)
    GTEST_SKIP();
  std::vector<std::filesystem::path> Files;
  for (auto &E : std::filesystem::directory_iterator(Dir))
    if (E.path().extension() == ".pov")
      Files.push_back(E.path());
  // A directory is listed in no fixed order; sorting keeps the printed list the same between runs.
  std::sort(Files.begin(), Files.end());
  // Answers every bitmap request with a new 8 by 8 picture, so scenes need no image files. The
  // converter is shared, so the handler is removed after the imports.
  PBitmapConverter::BitmapConverter().OnGetBitmap =
      [](PBitmap *&Bitmap, const std::string &, int &BitsPerSample, bool &) {
        Bitmap = new PBitmap(8, 8, 24);
        BitsPerSample = 8;
      };
  std::vector<PComparison> Comparisons;
  POptions Options;
  Options.SearchPaths = {"/usr/share/povray-3.7/include"};
  if (std::getenv("GEO_PLAIN"))
    Options.Before = CameraAndLightsBefore();
  for (auto &F : Files) {
    std::ifstream In(F);
    std::string Text((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    Comparisons.push_back(Imported(Text, Options));
    std::ofstream(F.string() + ".exported") << Comparisons.back().Exported;
  }
  PBitmapConverter::BitmapConverter().OnGetBitmap = nullptr;
  auto Results = PicturesAgree(Comparisons);
  // Results are matched to files by index, so Comparisons must hold one entry per file in the same
  // order.
  for (std::size_t i = 0; i < Files.size(); ++i) {
    std::cout << (Results[i] ? "AGREE " : "DIFFER ") << Files[i].filename().string() << "\n";
    if (!Results[i]) {
      std::string M = Results[i].message();
      std::cout << M.substr(0, 600) << "\n";
    }
  }
}
} // namespace
} // namespace RenderComparison
} // namespace ParserTest
} // namespace RVL
