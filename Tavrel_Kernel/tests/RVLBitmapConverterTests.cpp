/*
 * Tests how an image file becomes a PBitmap through a converter whose reading is left to a
 * replaceable OnGetBitmap callback, and how each failure is reported. GetBitmap first looks for
 * the file, then for a callback, and then judges the callback by whether it made a bitmap. The
 * fixture supplies a real file and a missing path in a temporary folder. The rest covers the
 * shared converter and the pixel formats a bitmap accepts.
 */
#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace RVL {
namespace {

namespace fs = std::filesystem;

// A folder of its own with one file in it, removed afterwards.
class PBitmapConverterTest : public ::testing::Test {
protected:
  // The test's name is part of the folder name, so two tests of this fixture do not remove each
  // other's files.
  void SetUp() override {
    Folder = fs::temp_directory_path() /
             ("RVLBitmapConverterTests-" +
              std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(Folder);
    Existing = (Folder / "heights.png").string();
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // test runs. Its content does not matter because the converter leaves decoding to the
    // callback.
    std::ofstream(Existing) << "not really an image";
    Missing = (Folder / "missing.png").string();
  }
  void TearDown() override { fs::remove_all(Folder); }

  fs::path Folder;
  std::string Existing;
  std::string Missing;
};

TEST_F(PBitmapConverterTest, MissingFileIsReportedBeforeTheLoaderIsLookedAt) {
  PBitmapConverter Converter;
  PBitmap *Bitmap = nullptr;
  int BitsPerSample = -1;
  EXPECT_EQ(Converter.GetBitmap(Bitmap, Missing, BitsPerSample, false), brFileNotFound);
  // A folder exists on disk but still counts as a missing file.
  EXPECT_EQ(Converter.GetBitmap(Bitmap, Folder.string(), BitsPerSample, false), brFileNotFound);
  EXPECT_EQ(Converter.GetBitmap(Bitmap, Existing, BitsPerSample, false), brNoLoader);
  bool Called = false;
  // With a callback in place, the missing file must still be noticed first, without the callback
  // being run.
  Converter.OnGetBitmap = [&](PBitmap *&, const std::string &, int &, bool &) { Called = true; };
  EXPECT_EQ(Converter.GetBitmap(Bitmap, Missing, BitsPerSample, false), brFileNotFound);
  EXPECT_FALSE(Called);
  EXPECT_EQ(Bitmap, nullptr);
}

TEST_F(PBitmapConverterTest, LoaderMakesTheBitmapOrFails) {
  PBitmapConverter Converter;
  bool GrayGiven = false;
  Converter.OnGetBitmap = [&](PBitmap *&Bitmap, const std::string &FileName, int &BitsPerSample,
                              bool &Gray) {
    GrayGiven = Gray;
    // Returning without touching Bitmap is how a callback reports failure. The converter turns
    // that into brLoadFailed.
    if (FileName != Existing)
      return;
    Bitmap = new PBitmap(2, 3, 24);
    // Three bytes per pixel and no padding give rows of 6 bytes, so index 5 in row 2 is the very
    // last byte of the bitmap. Bytes not written stay zero.
    Bitmap->ScanLine(2)[5] = 200;
    BitsPerSample = 16;
    Gray = true;
  };
  PBitmap *Bitmap = nullptr;
  int BitsPerSample = -1;
  ASSERT_EQ(Converter.GetBitmap(Bitmap, Existing, BitsPerSample, true), brOk);
  ASSERT_NE(Bitmap, nullptr);
  EXPECT_TRUE(GrayGiven);
  EXPECT_EQ(BitsPerSample, 16);
  EXPECT_EQ(Bitmap->Width(), 2);
  EXPECT_EQ(Bitmap->Height(), 3);
  EXPECT_EQ(Bitmap->BytesPerRow(), 6);
  EXPECT_EQ(Bitmap->ScanLine(2)[5], 200);
  EXPECT_EQ(Bitmap->ScanLine(0)[0], 0);

  // The output pointer must be null on entry, so a bitmap from an earlier call cannot be
  // overwritten and lost. If nothing is thrown, the lambda gives an empty text, which fails the
  // match.
  EXPECT_THAT(
      [&] {
        try {
          Converter.GetBitmap(Bitmap, Existing, BitsPerSample, false);
        } catch (const EAssertionFailed &e) {
          return std::string(e.what());
        }
        return std::string();
      }(),
      ::testing::StartsWith("Debug Assertion Failed: 'Bitmap == NULL'. File: "
                            "RVLBitmapConverter. Line: "));
  // The bitmap belongs to the caller once the converter has returned it.
  delete Bitmap;

  // A file the loader cannot read.
  const std::string Unreadable = (Folder / "damaged.png").string();
  std::ofstream(Unreadable) << "damaged";
  Bitmap = nullptr;
  BitsPerSample = -1;
  EXPECT_EQ(Converter.GetBitmap(Bitmap, Unreadable, BitsPerSample, false), brLoadFailed);
  EXPECT_EQ(Bitmap, nullptr);
  EXPECT_FALSE(GrayGiven);
  EXPECT_EQ(BitsPerSample, -1);
}

TEST(PBitmapConverter, OneConverterPerProcessThatIsNeverCopied) {
  EXPECT_EQ(&PBitmapConverter::BitmapConverter(), &PBitmapConverter::BitmapConverter());
  try {
    // The copy constructor can be called but fails its check at run time, so copying shows up as
    // an exception rather than a compile error.
    PBitmapConverter Copy(PBitmapConverter::BitmapConverter());
    ADD_FAILURE() << "copied";
  } catch (const EAssertionFailed &e) {
    EXPECT_THAT(e.what(), ::testing::StartsWith("Debug Assertion Failed: 'false'. File: "
                                                "RVLBitmapConverter. Line: "));
  }
}

// Rows are packed without padding: three 8-bit pixels take 3 bytes, and the next row starts right
// after them. Other depths, a negative width and a row equal to the height fail a check.
TEST(PBitmap, HoldsEightOrTwentyFourBitPixels) {
  const PBitmap Indexed(3, 2, 8);
  EXPECT_EQ(Indexed.BytesPerRow(), 3);
  EXPECT_EQ(Indexed.ScanLine(1) - Indexed.ScanLine(0), 3);
  EXPECT_THROW(PBitmap(1, 1, 16), EAssertionFailed);
  EXPECT_THROW(PBitmap(-1, 1, 8), EAssertionFailed);
  EXPECT_THROW(Indexed.ScanLine(2), EAssertionFailed);
}

} // namespace
} // namespace RVL
