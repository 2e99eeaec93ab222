#include "Tavrel3D_Compression/RVLThumbnailCompressor.h"
#include "Tavrel3D_Compression/RVLThumbnailQImage.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLBitmapConverter.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLThumbnail.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <string>

using namespace RVL;

namespace {

PThumbnailCompressor &Compressor() { return PThumbnailCompressor::ThumbnailCompressor(); }

// The thumbnail fuzzer starts from the buffers written here (test.sh names the folder).
void SaveThumbnailSeed(const PThumbnail &Thumbnail, const std::string &Name) {
  const char *Folder = std::getenv("TAVREL_THUMBNAIL_SEED_DIR");
  if (Folder == nullptr || Thumbnail.Buffer() == nullptr)
    return;
  std::ofstream Out(std::string(Folder) + "/" + Name + ".t3th", std::ios::binary);
  Out.write(reinterpret_cast<const char *>(Thumbnail.Buffer()), Thumbnail.BufferSize());
}

std::vector<std::uint8_t> ThumbnailBytes(const PThumbnail &Thumbnail) {
  const auto *Data = reinterpret_cast<const std::uint8_t *>(Thumbnail.Buffer());
  return std::vector<std::uint8_t>(Data, Data + Thumbnail.BufferSize());
}

void SetThumbnailBytes(PThumbnail &Thumbnail, const std::vector<std::uint8_t> &Bytes) {
  Thumbnail.SetBuffer(reinterpret_cast<const tagRGBTRIPLE *>(Bytes.data()),
                      static_cast<std::uint32_t>(Bytes.size()));
}

struct TPictureCase {
  const char *Name;
  int Width;
  int Height;
  std::function<std::uint8_t(int X, int Y, int Channel)> Byte;
};

std::vector<TPictureCase> PictureCases() {
  static std::mt19937 Random(7);
  return {
      {"solid", 240, 180, [](int, int, int C) { return std::uint8_t(C == 2 ? 200 : 30); }},
      {"gradient", 240, 180, [](int X, int Y, int C) { return std::uint8_t(X + Y * 3 + C * 50); }},
      {"noise", 64, 48, [](int, int, int) { return std::uint8_t(Random()); }},
      {"single", 1, 1, [](int, int, int C) { return std::uint8_t(10 + C); }},
      {"column", 1, 300, [](int, int Y, int C) { return std::uint8_t(Y * C); }},
      {"widest", 4096, 1, [](int X, int, int C) { return std::uint8_t(X ^ C); }},
  };
}

PBitmap MakeBitmap(const TPictureCase &Case) {
  PBitmap Bitmap(Case.Width, Case.Height, 24);
  for (int Y = 0; Y < Case.Height; ++Y)
    for (int X = 0; X < Case.Width; ++X)
      for (int C = 0; C < 3; ++C)
        Bitmap.ScanLine(Y)[X * 3 + C] = Case.Byte(X, Y, C);
  return Bitmap;
}

bool SamePixels(const PBitmap &A, const PBitmap &B) {
  if (A.Width() != B.Width() || A.Height() != B.Height())
    return false;
  for (int Y = 0; Y < A.Height(); ++Y)
    if (std::memcmp(A.ScanLine(Y), B.ScanLine(Y), A.BytesPerRow()) != 0)
      return false;
  return true;
}

} // namespace

TEST(ThumbnailCompressor, RoundTripsEveryPictureExactly) {
  for (const TPictureCase &Case : PictureCases()) {
    SCOPED_TRACE(Case.Name);
    const PBitmap Source = MakeBitmap(Case);
    PThumbnail Thumbnail;
    ASSERT_TRUE(Compressor().CopyBitmapToThumbnailBuffer(&Source, &Thumbnail));
    ASSERT_NE(Thumbnail.Buffer(), nullptr);
    SaveThumbnailSeed(Thumbnail, Case.Name);

    const std::vector<std::uint8_t> Bytes = ThumbnailBytes(Thumbnail);
    ASSERT_GE(Bytes.size(), 10u);
    EXPECT_EQ(std::string(Bytes.begin(), Bytes.begin() + 4), "T3TH");
    EXPECT_EQ(Bytes[4], 1);
    EXPECT_EQ(Bytes[6] | Bytes[7] << 8, Case.Width);
    EXPECT_EQ(Bytes[8] | Bytes[9] << 8, Case.Height);

    PBitmap Decoded(Case.Width, Case.Height, 24);
    ASSERT_TRUE(Compressor().CopyThumbnailBufferToBitmap(&Thumbnail, &Decoded));
    EXPECT_TRUE(SamePixels(Source, Decoded));
  }
}

TEST(ThumbnailCompressor, KeepsTheSmallerOfTheTwoRowForms) {
  // A vertical gradient repeats nothing along a row, but every row differs from the one above by
  // the same step: the filtered form is far smaller and must be the one kept.
  const TPictureCase Vertical{"vertical", 240, 180,
                              [](int X, int Y, int C) { return std::uint8_t(X * 7 + Y + C); }};
  PBitmap Source = MakeBitmap(Vertical);
  PThumbnail Thumbnail;
  ASSERT_TRUE(Compressor().CopyBitmapToThumbnailBuffer(&Source, &Thumbnail));
  EXPECT_EQ(ThumbnailBytes(Thumbnail)[5], 1);
  EXPECT_LT(Thumbnail.BufferSize(), 240u * 180 * 3 / 50);

  // Noise gains nothing from the filter; the plain rows compress at least as small.
  std::mt19937 Random(3);
  const TPictureCase Noise{"noise", 32, 32, [&](int, int, int) { return std::uint8_t(Random()); }};
  Source = MakeBitmap(Noise);
  ASSERT_TRUE(Compressor().CopyBitmapToThumbnailBuffer(&Source, &Thumbnail));
  EXPECT_EQ(ThumbnailBytes(Thumbnail)[5], 0);
}

TEST(ThumbnailCompressor, RefusesWhatItCannotStoreAndLeavesTheThumbnail) {
  const PBitmap Good = MakeBitmap(PictureCases()[3]);
  PThumbnail Thumbnail;
  ASSERT_TRUE(Compressor().CopyBitmapToThumbnailBuffer(&Good, &Thumbnail));
  const std::vector<std::uint8_t> Kept = ThumbnailBytes(Thumbnail);

  const PBitmap Paletted(4, 4, 8);
  const PBitmap Empty(0, 5, 24);
  const PBitmap TooWide(4097, 1, 24);
  for (const PBitmap *Bitmap : {static_cast<const PBitmap *>(nullptr), &Paletted, &Empty, &TooWide}) {
    EXPECT_FALSE(Compressor().CopyBitmapToThumbnailBuffer(Bitmap, &Thumbnail));
    EXPECT_EQ(ThumbnailBytes(Thumbnail), Kept);
  }
  EXPECT_FALSE(Compressor().CopyBitmapToThumbnailBuffer(&Good, nullptr));
}

TEST(ThumbnailCompressor, AnswersFalseForDamagedBuffersAndNeverWrites) {
  const PBitmap Source = MakeBitmap(PictureCases()[1]);
  PThumbnail Thumbnail;
  ASSERT_TRUE(Compressor().CopyBitmapToThumbnailBuffer(&Source, &Thumbnail));
  const std::vector<std::uint8_t> Good = ThumbnailBytes(Thumbnail);

  struct TDamage {
    const char *Name;
    std::function<void(std::vector<std::uint8_t> &)> Apply;
  };
  const std::vector<TDamage> Damages = {
      {"magic", [](auto &B) { B[0] = 'X'; }},
      {"version", [](auto &B) { B[4] = 2; }},
      {"filter", [](auto &B) { B[5] = 2; }},
      {"zero width", [](auto &B) { B[6] = B[7] = 0; }},
      {"height over 4096", [](auto &B) { B[8] = 0x01; B[9] = 0x10; }},
      {"other width", [](auto &B) { B[6] = 239; }},
      {"header only", [](auto &B) { B.resize(10); }},
      {"short header", [](auto &B) { B.resize(7); }},
      {"truncated stream", [](auto &B) { B.resize(B.size() - 5); }},
      {"trailing bytes", [](auto &B) { B.push_back(0); }},
      {"checksum", [](auto &B) { B.back() ^= 0x55; }},
      {"stream body", [](auto &B) { B[B.size() / 2] ^= 0xff; }},
  };
  for (const TDamage &Damage : Damages) {
    SCOPED_TRACE(Damage.Name);
    std::vector<std::uint8_t> Bytes = Good;
    Damage.Apply(Bytes);
    SetThumbnailBytes(Thumbnail, Bytes);
    PBitmap Target(240, 180, 24);
    Target.ScanLine(0)[0] = 77;
    EXPECT_FALSE(Compressor().CopyThumbnailBufferToBitmap(&Thumbnail, &Target));
    EXPECT_EQ(Target.ScanLine(0)[0], 77);
  }

  // A good buffer into a bitmap of another size or kind, or no buffer at all.
  SetThumbnailBytes(Thumbnail, Good);
  PBitmap Smaller(120, 90, 24);
  PBitmap Paletted(240, 180, 8);
  EXPECT_FALSE(Compressor().CopyThumbnailBufferToBitmap(&Thumbnail, &Smaller));
  EXPECT_FALSE(Compressor().CopyThumbnailBufferToBitmap(&Thumbnail, &Paletted));
  PThumbnail Unrendered;
  PBitmap Target(240, 180, 24);
  EXPECT_FALSE(Compressor().CopyThumbnailBufferToBitmap(&Unrendered, &Target));
  EXPECT_FALSE(Compressor().CopyThumbnailBufferToBitmap(nullptr, &Target));
}

TEST(ThumbnailCompressor, PassesQImagesInPlace) {
  QImage Preview(240, 180, QImage::Format_BGR888);
  for (int Y = 0; Y < 180; ++Y)
    for (int X = 0; X < 240; ++X)
      Preview.setPixelColor(X, Y, QColor(X, Y, (X * Y) & 0xff));
  PThumbnail Thumbnail;
  ASSERT_TRUE(CopyImageToThumbnailBuffer(Preview, &Thumbnail));

  // Another format is converted before it is stored.
  PThumbnail FromRgb32;
  ASSERT_TRUE(CopyImageToThumbnailBuffer(Preview.convertToFormat(QImage::Format_RGB32), &FromRgb32));
  EXPECT_EQ(ThumbnailBytes(FromRgb32), ThumbnailBytes(Thumbnail));

  QImage Target(240, 180, QImage::Format_BGR888);
  Target.fill(Qt::black);
  const uchar *Memory = Target.constBits();
  ASSERT_TRUE(CopyThumbnailBufferToImage(&Thumbnail, Target));
  EXPECT_EQ(Target.constBits(), Memory);
  EXPECT_EQ(Target, Preview);

  QImage WrongFormat(240, 180, QImage::Format_RGB32);
  EXPECT_FALSE(CopyThumbnailBufferToImage(&Thumbnail, WrongFormat));
  EXPECT_FALSE(CopyImageToThumbnailBuffer(QImage(), &Thumbnail));
}
