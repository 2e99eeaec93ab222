// The reader of the renderer's pictures, on PPM files written here: the render tests trust its
// header words and pixel order.

#include "Tavrel_Kernel/testsupport/RVLPovRayRender.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace RVL {
namespace {

TEST(PovRayPicture, ReadsHeaderCommentsAndPixelsRowByRow) {
  const std::filesystem::path Folder = Testing::FreshRenderFolder("tavrel_ppm_reader");
  // Two by two pixels; the first byte is a newline, which a reader that skipped all white space
  // after the maximum would lose.
  std::ofstream(Folder / "comment.ppm", std::ios::binary) << std::string(
      "P6\n# made by a test\n2 2\n255\n\x0A\x20\x30\x40\x50\x60\x70\x80\x90\x20\xFF\x0A", 40);
  Testing::PPovRayPicture Picture;
  Testing::ReadPpm(Folder / "comment.ppm", Picture);
  EXPECT_EQ(Picture.Magic, "P6");
  EXPECT_EQ(Picture.Width, 2);
  EXPECT_EQ(Picture.Height, 2);
  EXPECT_EQ(Picture.Maximum, 255);
  ASSERT_EQ(Picture.Pixels.size(), 12u);
  EXPECT_EQ(Picture.At(0, 0).R, 0x0A);
  EXPECT_EQ(Picture.At(1, 0).R, 0x40);
  EXPECT_EQ(Picture.At(0, 1).B, 0x90);
  EXPECT_EQ(Picture.At(1, 1).G, 0xFF);
  EXPECT_EQ(Picture.Count([](const Testing::PPixel &P) { return P.R >= 0x40; }), 2);

  // A missing file leaves an empty picture that no size check passes.
  Testing::PPovRayPicture Missing;
  Testing::ReadPpm(Folder / "missing.ppm", Missing);
  EXPECT_EQ(Missing.Magic, "");
  EXPECT_EQ(Missing.Width * Missing.Height, 0);
  EXPECT_TRUE(Missing.Pixels.empty());
  if (!HasFailure())
    std::filesystem::remove_all(Folder);
}

} // namespace
} // namespace RVL
