/*
 * Tests the thumbnail compressor with pictures described by small per-byte functions. MakeBitmap
 * turns such a function into a bitmap, which goes through the compressor; the tests then compare
 * the decoded pixels, the header bytes or the rows that zlib alone reads. Two literal buffers pin
 * down the stored format, and a list of edits to a good buffer covers the refusals, which must
 * leave the target as it was. The round-trip test can also save its buffers to a folder named by
 * an environment variable.
 */
#include "Tavrel3D_Compression/RVLThumbnailCompressor.h"
#include "Tavrel3D_Compression/RVLThumbnailQImage.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLBitmapConverter.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLThumbnail.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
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
  // Without the variable nothing is written, so an ordinary run leaves no files behind.
  const char *Folder = std::getenv("TAVREL_THUMBNAIL_SEED_DIR");
  if (Folder == nullptr || Thumbnail.Buffer() == nullptr)
    return;
  // The folder has to exist beforehand: ofstream creates files but no directories.
  std::ofstream Out(std::string(Folder) + "/" + Name + ".t3th", std::ios::binary);
  Out.write(reinterpret_cast<const char *>(Thumbnail.Buffer()), Thumbnail.BufferSize());
}

std::vector<std::uint8_t> ThumbnailBytes(const PThumbnail &Thumbnail) {
  // BufferSize counts bytes, so the end is computed from a byte pointer.
  const auto *Data = reinterpret_cast<const std::uint8_t *>(Thumbnail.Buffer());
  return std::vector<std::uint8_t>(Data, Data + Thumbnail.BufferSize());
}

// Goes around the compressor, which lets literal and damaged buffers reach the decoder.
void SetThumbnailBytes(PThumbnail &Thumbnail, const std::vector<std::uint8_t> &Bytes) {
  Thumbnail.SetBuffer(reinterpret_cast<const tagRGBTRIPLE *>(Bytes.data()),
                      static_cast<std::uint32_t>(Bytes.size()));
}

struct TPictureCase {
  const char *Name;
  int Width;
  int Height;
  // Channel 0, 1, 2 is B, G, R, the order of the bytes in a row. Values are cut to 8 bits, so a
  // gradient wraps after 255.
  std::function<std::uint8_t(int X, int Y, int Channel)> Byte;
};

// Other tests pick entries by position, [1] for the 240 by 180 gradient and [3] for the single
// pixel, so new cases belong at the end.
std::vector<TPictureCase> PictureCases() {
  // Static because the noise function still uses it after this function has returned. It runs on
  // from call to call, so building the noise case twice gives two different pictures; a test has
  // to compare with the bitmap it built.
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
  // The order of row, column and channel decides which random number lands in which byte.
  for (int Y = 0; Y < Case.Height; ++Y)
    for (int X = 0; X < Case.Width; ++X)
      for (int C = 0; C < 3; ++C)
        Bitmap.ScanLine(Y)[X * 3 + C] = Case.Byte(X, Y, C);
  return Bitmap;
}

// The sizes are compared first because the loop reads both bitmaps over the rows of A.
bool SamePixels(const PBitmap &A, const PBitmap &B) {
  if (A.Width() != B.Width() || A.Height() != B.Height())
    return false;
  for (int Y = 0; Y < A.Height(); ++Y)
    if (std::memcmp(A.ScanLine(Y), B.ScanLine(Y), A.BytesPerRow()) != 0)
      return false;
  return true;
}

// A lit sphere on black, shaded smoothly as povray renders the material previews.
TPictureCase ShadedSphere() {
  return {"shaded sphere", 240, 180, [](int X, int Y, int C) {
            // The sphere is centred at (120, 90) with a radius of 80 pixels, so Nx and Ny run from
            // -1 to 1 across it.
            const double Nx = (X - 120) / 80.0;
            const double Ny = (Y - 90) / 80.0;
            // The square of the normal's third component: 1 at the centre, 0 at X = 200 on the
            // middle row, and negative outside, where the picture stays black.
            const double Rest = 1.0 - Nx * Nx - Ny * Ny;
            if (Rest <= 0.0)
              return std::uint8_t(0);
            // The light comes from the upper left and front. Its direction has a length just under
            // 1 (0.25 + 0.36 + 0.3844 = 0.9944 squared), so Light stays below 1 and the largest
            // value below 255 * 0.9 = 229.5, within a byte.
            const double Light = std::max(0.0, -0.5 * Nx - 0.6 * Ny + 0.62 * std::sqrt(Rest));
            const double Tint[3] = {0.1, 0.2, 0.9};
            // The 0.08 keeps the side away from the light visible: its red is 255 * 0.08 * 0.9,
            // rounded to 18.
            return std::uint8_t(std::lround(255.0 * (0.08 + 0.92 * Light) * Tint[C]));
          }};
}

// The buffer's rows as the stored format defines them, read with zlib alone: the zlib stream
// behind the 10-byte header, then the filter named in byte 5 undone.
bool ReadWithZlib(const std::vector<std::uint8_t> &Bytes, int Width, int Height,
                  std::vector<std::uint8_t> &Rows) {
  const std::size_t RowBytes = static_cast<std::size_t>(Width) * 3;
  Rows.assign(RowBytes * static_cast<std::size_t>(Height), 0);
  // Goes in as the room in Rows and comes back as the number of bytes written, so a stream that is
  // too short shows up in the comparison below.
  uLongf Length = static_cast<uLongf>(Rows.size());
  // The size test comes first, as Bytes.size() - 10 would wrap for a shorter buffer.
  if (Bytes.size() < 10 ||
      uncompress(Rows.data(), &Length, Bytes.data() + 10, static_cast<uLong>(Bytes.size() - 10)) !=
          Z_OK ||
      Length != Rows.size())
    return false;
  // The filter is undone here without calling Decompress, so that matching mistakes in the
  // compressor's two directions cannot cancel out.
  if (Bytes[5] == 1)
    for (std::size_t I = RowBytes; I < Rows.size(); ++I)
      Rows[I] = static_cast<std::uint8_t>(Rows[I] + Rows[I - RowBytes]);
  return Bytes[5] <= 1;
}

// Leaves out any padding behind a row's Width * 3 bytes, which gives the same layout that Compress
// deflates.
std::vector<std::uint8_t> PackedRows(const PBitmap &Bitmap) {
  std::vector<std::uint8_t> Rows;
  for (int Y = 0; Y < Bitmap.Height(); ++Y)
    Rows.insert(Rows.end(), Bitmap.ScanLine(Y), Bitmap.ScanLine(Y) + Bitmap.Width() * 3);
  return Rows;
}

} // namespace

TEST(ThumbnailCompressor, ReadsBuffersThatEarlierVersionsStored) {
  // An 8 by 6 picture as the compressor stored it before, once with the rows as they are (a
  // stored zlib block) and once with each byte less the byte above it.
  const TPictureCase Case{"stored before", 8, 6, [](int X, int Y, int C) {
                            // The literal buffers below hold this very picture, so the formula
                            // must not change. Sums wrap at 256: X = 7, Y = 5, C = 2 gives 259 +
                            // 55 + 160 + 175 = 649, stored as 137.
                            return std::uint8_t(X * 37 + Y * 11 + C * 80 + X * Y * 5);
                          }};
  // The literals stand for buffers already stored. If this test fails after a change to the
  // decoder, such buffers can no longer be read.
  const std::vector<std::uint8_t> Plain = {
      0x54, 0x33, 0x54, 0x48, 0x01, 0x00, 0x08, 0x00, 0x06, 0x00, 0x78, 0x9c, 0x01, 0x90, 0x00,
      0x6f, 0xff, 0x00, 0x50, 0xa0, 0x25, 0x75, 0xc5, 0x4a, 0x9a, 0xea, 0x6f, 0xbf, 0x0f, 0x94,
      0xe4, 0x34, 0xb9, 0x09, 0x59, 0xde, 0x2e, 0x7e, 0x03, 0x53, 0xa3, 0x0b, 0x5b, 0xab, 0x35,
      0x85, 0xd5, 0x5f, 0xaf, 0xff, 0x89, 0xd9, 0x29, 0xb3, 0x03, 0x53, 0xdd, 0x2d, 0x7d, 0x07,
      0x57, 0xa7, 0x31, 0x81, 0xd1, 0x16, 0x66, 0xb6, 0x45, 0x95, 0xe5, 0x74, 0xc4, 0x14, 0xa3,
      0xf3, 0x43, 0xd2, 0x22, 0x72, 0x01, 0x51, 0xa1, 0x30, 0x80, 0xd0, 0x5f, 0xaf, 0xff, 0x21,
      0x71, 0xc1, 0x55, 0xa5, 0xf5, 0x89, 0xd9, 0x29, 0xbd, 0x0d, 0x5d, 0xf1, 0x41, 0x91, 0x25,
      0x75, 0xc5, 0x59, 0xa9, 0xf9, 0x8d, 0xdd, 0x2d, 0x2c, 0x7c, 0xcc, 0x65, 0xb5, 0x05, 0x9e,
      0xee, 0x3e, 0xd7, 0x27, 0x77, 0x10, 0x60, 0xb0, 0x49, 0x99, 0xe9, 0x82, 0xd2, 0x22, 0xbb,
      0x0b, 0x5b, 0x37, 0x87, 0xd7, 0x75, 0xc5, 0x15, 0xb3, 0x03, 0x53, 0xf1, 0x41, 0x91, 0x2f,
      0x7f, 0xcf, 0x6d, 0xbd, 0x0d, 0xab, 0xfb, 0x4b, 0xe9, 0x39, 0x89, 0x66, 0x49, 0x45, 0xed};
  const std::vector<std::uint8_t> Up = {
      0x54, 0x33, 0x54, 0x48, 0x01, 0x01, 0x08, 0x00, 0x06, 0x00, 0x78, 0x9c, 0x63, 0x08,
      0x58, 0xa0, 0x5a, 0x7a, 0xd4, 0x6b, 0xd6, 0xab, 0xfc, 0xfd, 0xfc, 0x53, 0x9e, 0x98,
      0xec, 0xe4, 0x8c, 0xbc, 0xa7, 0x57, 0xc7, 0x1c, 0xbc, 0x98, 0x9b, 0x9b, 0x5b, 0x40,
      0x40, 0x40, 0x54, 0x54, 0x54, 0x4a, 0x4a, 0x4a, 0x5e, 0x5e, 0x5e, 0x45, 0x45, 0x45,
      0x53, 0x53, 0x53, 0x4f, 0x4f, 0x8f, 0xd6, 0xe2, 0x00, 0x86, 0x1c, 0x18, 0x01};
  const PBitmap Expected = MakeBitmap(Case);
  for (const auto *Stored : {&Plain, &Up}) {
    SCOPED_TRACE(Stored == &Plain ? "plain rows" : "rows less the row above");
    PThumbnail Thumbnail;
    SetThumbnailBytes(Thumbnail, *Stored);
    PBitmap Decoded(8, 6, 24);
    ASSERT_TRUE(Compressor().CopyThumbnailBufferToBitmap(&Thumbnail, &Decoded));
    EXPECT_TRUE(SamePixels(Expected, Decoded));
  }
}

// A round trip alone would also pass if both directions changed together; reading with zlib ties
// the writer to the stored format.
TEST(ThumbnailCompressor, WritesTheStoredFormatThatZlibAloneReads) {
  std::vector<TPictureCase> Cases = PictureCases();
  Cases.push_back(ShadedSphere());
  for (const TPictureCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const PBitmap Source = MakeBitmap(Case);
    PThumbnail Thumbnail;
    ASSERT_TRUE(Compressor().CopyBitmapToThumbnailBuffer(&Source, &Thumbnail));
    std::vector<std::uint8_t> Rows;
    ASSERT_TRUE(ReadWithZlib(ThumbnailBytes(Thumbnail), Case.Width, Case.Height, Rows));
    EXPECT_EQ(Rows, PackedRows(Source));
  }
}

TEST(ThumbnailCompressor, StoresShadedPreviewsSmallerThanZlibsBestLevel) {
  // The same rows in the same stored format, written by zlib at its highest level with either
  // filter: the compressor's buffer must come out clearly smaller than the smaller of the two.
  const PBitmap Source = MakeBitmap(ShadedSphere());
  const std::vector<std::uint8_t> Plain = PackedRows(Source);
  std::vector<std::uint8_t> Up = Plain;
  // Runs from the last byte back to the second row, so the byte subtracted is still the original
  // one. Going forward, byte 1440 would be reduced by the difference already written at byte 720.
  for (std::size_t I = Up.size() - 1; I >= 240 * 3; --I)
    Up[I] = static_cast<std::uint8_t>(Up[I] - Up[I - 240 * 3]);
  // Starts at the raw size, 240 * 180 * 3 = 129600 bytes, and each form can only lower it.
  std::size_t ZlibBest = Plain.size();
  const std::vector<std::uint8_t> *Forms[] = {&Plain, &Up};
  for (const std::vector<std::uint8_t> *Rows : Forms) {
    std::vector<std::uint8_t> Stream(compressBound(static_cast<uLong>(Rows->size())));
    uLongf Length = static_cast<uLongf>(Stream.size());
    ASSERT_EQ(compress2(Stream.data(), &Length, Rows->data(), static_cast<uLong>(Rows->size()), 9),
              Z_OK);
    // The 10 header bytes are added because BufferSize includes them too.
    ZlibBest = std::min(ZlibBest, static_cast<std::size_t>(Length) + 10);
  }
  PThumbnail Thumbnail;
  ASSERT_TRUE(Compressor().CopyBitmapToThumbnailBuffer(&Source, &Thumbnail));
  // At least 5 percent smaller, with the limit rounded down: 2001 bytes would allow 1900.
  EXPECT_LE(Thumbnail.BufferSize(), ZlibBest * 95 / 100) << "zlib's best: " << ZlibBest;
}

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
    // The shift binds tighter than the bitwise or, so this is the low byte plus 256 times the high
    // byte; the widest case, 4096, is stored as 0x00, 0x10.
    EXPECT_EQ(Bytes[6] | Bytes[7] << 8, Case.Width);
    EXPECT_EQ(Bytes[8] | Bytes[9] << 8, Case.Height);

    // The target has to have the stored size, because decoding never resizes a bitmap.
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
  // The limit is 129600 / 50 = 2592 bytes. Below the first row the filtered form is nothing but
  // ones.
  EXPECT_LT(Thumbnail.BufferSize(), 240u * 180 * 3 / 50);

  // Noise gains nothing from the filter; the plain rows compress at least as small.
  std::mt19937 Random(3);
  const TPictureCase Noise{"noise", 32, 32, [&](int, int, int) { return std::uint8_t(Random()); }};
  Source = MakeBitmap(Noise);
  ASSERT_TRUE(Compressor().CopyBitmapToThumbnailBuffer(&Source, &Thumbnail));
  // A tie counts as plain too, since Compress prefers the unfiltered rows on equal sizes.
  EXPECT_EQ(ThumbnailBytes(Thumbnail)[5], 0);
}

TEST(ThumbnailCompressor, RefusesWhatItCannotStoreAndLeavesTheThumbnail) {
  const PBitmap Good = MakeBitmap(PictureCases()[3]);
  PThumbnail Thumbnail;
  ASSERT_TRUE(Compressor().CopyBitmapToThumbnailBuffer(&Good, &Thumbnail));
  const std::vector<std::uint8_t> Kept = ThumbnailBytes(Thumbnail);

  const PBitmap Paletted(4, 4, 8);
  const PBitmap Empty(0, 5, 24);
  // One pixel over MaxSide. The bitmap checks let it through, and the refusal comes from Compress
  // as an empty buffer.
  const PBitmap TooWide(4097, 1, 24);
  // The cast gives the list one element type; from a bare nullptr and addresses it could not be
  // deduced.
  for (const PBitmap *Bitmap :
       {static_cast<const PBitmap *>(nullptr), &Paletted, &Empty, &TooWide}) {
    EXPECT_FALSE(Compressor().CopyBitmapToThumbnailBuffer(Bitmap, &Thumbnail));
    EXPECT_EQ(ThumbnailBytes(Thumbnail), Kept);
  }
  EXPECT_FALSE(Compressor().CopyBitmapToThumbnailBuffer(&Good, nullptr));
}

TEST(ThumbnailCompressor, AnswersFalseForDamagedBuffersAndNeverWrites) {
  // The gradient is 240 by 180, which the edits and target sizes below rely on.
  const PBitmap Source = MakeBitmap(PictureCases()[1]);
  PThumbnail Thumbnail;
  ASSERT_TRUE(Compressor().CopyBitmapToThumbnailBuffer(&Source, &Thumbnail));
  const std::vector<std::uint8_t> Good = ThumbnailBytes(Thumbnail);

  struct TDamage {
    const char *Name;
    std::function<void(std::vector<std::uint8_t> &)> Apply;
  };
  // The edits fail at different stages. Magic, version, filter, zero width, height and short
  // header stop in PictureSize. Width 239 passes it but leaves room for 239 * 3 * 180 = 129060
  // bytes, while the stream holds 129600. The others reach inflate with a stream that is missing,
  // cut, followed by a stray byte or altered.
  const std::vector<TDamage> Damages = {
      {"magic", [](auto &B) { B[0] = 'X'; }},
      {"version", [](auto &B) { B[4] = 2; }},
      {"filter", [](auto &B) { B[5] = 2; }},
      {"zero width", [](auto &B) { B[6] = B[7] = 0; }},
      {"height over 4096",
       [](auto &B) {
         // 0x1001 is 4097, one over the limit.
         B[8] = 0x01;
         B[9] = 0x10;
       }},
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
    // A fresh copy for each case, so that one defect is tested at a time.
    std::vector<std::uint8_t> Bytes = Good;
    Damage.Apply(Bytes);
    SetThumbnailBytes(Thumbnail, Bytes);
    PBitmap Target(240, 180, 24);
    // A marker: the good picture starts with byte 0, so a decoder that wrote pixels before
    // finishing its checks would overwrite the 77.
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
  // Has never been given a buffer, as for a material without a rendered preview.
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
  ASSERT_TRUE(
      CopyImageToThumbnailBuffer(Preview.convertToFormat(QImage::Format_RGB32), &FromRgb32));
  // RGB32 keeps all eight bits of each channel, so converting back yields the same pixels and
  // therefore the same buffer.
  EXPECT_EQ(ThumbnailBytes(FromRgb32), ThumbnailBytes(Thumbnail));

  QImage Target(240, 180, QImage::Format_BGR888);
  Target.fill(Qt::black);
  // constBits gives the address without detaching the image; bits could itself move a shared
  // picture to new memory.
  const uchar *Memory = Target.constBits();
  ASSERT_TRUE(CopyThumbnailBufferToImage(&Thumbnail, Target));
  // Decoding must fill the memory the image already had, because a renderer may still point at it.
  EXPECT_EQ(Target.constBits(), Memory);
  EXPECT_EQ(Target, Preview);

  QImage WrongFormat(240, 180, QImage::Format_RGB32);
  EXPECT_FALSE(CopyThumbnailBufferToImage(&Thumbnail, WrongFormat));
  EXPECT_FALSE(CopyImageToThumbnailBuffer(QImage(), &Thumbnail));
}
