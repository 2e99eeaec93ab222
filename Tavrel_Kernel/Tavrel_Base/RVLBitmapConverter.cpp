/*
 * Holds pictures in memory, hands image loading to callbacks that the program installs, and works
 * out the type keyword of an image file. GetBitmap and WhyNotLoadable call their callback only for
 * an existing regular file. The callbacks are plain members read without a lock, so they have to
 * be in place before several threads use the converter. SystemImageTypeKeyword needs no callback:
 * it compares the file's first bytes with known signatures and turns to the extension when no byte
 * could be read.
 */
#include "Tavrel_Kernel/Tavrel_Base/RVLBitmapConverter.h"

#include "Tavrel_Kernel/Tavrel_Utils/RVLUserFile.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

namespace RVL {

PBitmap::PBitmap(int Width, int Height, int BitsPerPixel)
    : FWidth(Width), FHeight(Height), FBitsPerPixel(BitsPerPixel) {
  RVL_CHECK(Width >= 0 && Height >= 0);
  RVL_CHECK(BitsPerPixel == 8 || BitsPerPixel == 24);
  // Rows are addressed with int byte counts.
  RVL_CHECK(Width <= std::numeric_limits<int>::max() / 3);
  // The factors are widened before they are multiplied: 30000 x 30000 pixels at 3 bytes make
  // 2,700,000,000, more than an int holds. The resize fills the new bytes with zero, which makes a
  // 24-bit picture black.
  FPixels.resize(static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height) *
                 static_cast<std::size_t>(BitsPerPixel / 8));
}

std::uint8_t *PBitmap::ScanLine(int Row) {
  RVL_CHECK(Row >= 0 && Row < FHeight);
  return FPixels.data() + static_cast<std::size_t>(Row) * static_cast<std::size_t>(BytesPerRow());
}

const std::uint8_t *PBitmap::ScanLine(int Row) const {
  RVL_CHECK(Row >= 0 && Row < FHeight);
  return FPixels.data() + static_cast<std::size_t>(Row) * static_cast<std::size_t>(BytesPerRow());
}

PBitmapConverter &PBitmapConverter::BitmapConverter() {
  // Made on first use and never destroyed, so that the program and the plug-ins share it until
  // the library is unloaded.
  static PBitmapConverter *Converter = new PBitmapConverter;
  return *Converter;
}

PBitmapConverter::PBitmapConverter() {}

PBitmapConverter::PBitmapConverter(const PBitmapConverter &) { RVL_UNREACHABLE(); }

PBitmapConverter::~PBitmapConverter() {
  OnGetBitmap = nullptr;
  OnCheckBitmap = nullptr;
}

Bitmap_Result PBitmapConverter::GetBitmap(PBitmap *&Bitmap, const std::string &FileName,
                                          int &BitsPerSample, bool Gray) {
  RVL_CHECK_TEXT(Bitmap == nullptr, "Bitmap == NULL");
  // With an error code the test returns false instead of throwing when the path cannot be
  // examined; such a path, like a directory, ends as brFileNotFound.
  std::error_code Error;
  if (!std::filesystem::is_regular_file(FileName, Error))
    return brFileNotFound;
  if (!OnGetBitmap)
    return brNoLoader;
  bool LoaderGray = Gray;
  OnGetBitmap(Bitmap, FileName, BitsPerSample, LoaderGray);
  // The pointer alone decides the result, so a loader reports failure by leaving Bitmap null.
  return Bitmap == nullptr ? brLoadFailed : brOk;
}

std::string PBitmapConverter::WhyNotLoadable(const std::string &FileName) const {
  std::error_code Error;
  if (!OnCheckBitmap || !std::filesystem::is_regular_file(FileName, Error))
    return std::string();
  return OnCheckBitmap(FileName);
}

const char *SystemImageTypeKeyword(const std::string &FileName) {
  unsigned char Head[12] = {};
  // A named pipe or a device under the name is never waited on.
  PUserFileStream In(FileName);
  if (In)
    In.read(reinterpret_cast<char *>(Head), sizeof Head);
  // A file shorter than 12 bytes puts the stream in a failed state although its bytes did arrive;
  // gcount() then tells how many of them count.
  const std::size_t Read = In ? sizeof Head : static_cast<std::size_t>(In.gcount());
  // The length is passed along because the TIFF signatures contain a zero byte, and it is checked
  // against Read so that the zero filling of Head never counts as file content.
  auto Starts = [&](const char *Magic, std::size_t Length) {
    return Read >= Length && std::memcmp(Head, Magic, Length) == 0;
  };
  if (Starts("\x89PNG", 4))
    return "png";
  if (Starts("GIF8", 4))
    return "gif";
  if (Starts("\xFF\xD8\xFF", 3))
    return "jpeg";
  if (Starts("II*\0", 4) || Starts("MM\0*", 4))
    return "tiff";
  if (Starts("FORM", 4))
    return "iff";
  if (Starts("P6", 2) || Starts("P3", 2))
    return "ppm";
  if (Starts("P5", 2) || Starts("P2", 2))
    return "pgm";
  if (Starts("#?", 2))
    return "hdr";
  if (Starts("\x76\x2F\x31\x01", 4))
    return "exr";
  if (Read == 0) {
    // Not found here (a name the renderer resolves through its library path): the extension.
    const std::size_t Dot = FileName.rfind('.');
    const std::size_t Slash = FileName.find_last_of("/\\");
    // The dot must come after the last separator: "maps.v2/wood" has its dot in the directory
    // name, so it has no extension and ends as "bmp".
    if (Dot != std::string::npos && (Slash == std::string::npos || Dot > Slash)) {
      std::string Extension = FileName.substr(Dot + 1);
      // "JPG" becomes "jpg" and is found in the table as "jpeg"; the unsigned cast keeps tolower
      // defined for bytes above 127.
      for (char &C : Extension)
        C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
      static const char *const Known[][2] = {{"gif", "gif"},   {"tga", "tga"},   {"iff", "iff"},
                                             {"ppm", "ppm"},   {"pgm", "pgm"},   {"png", "png"},
                                             {"jpg", "jpeg"},  {"jpeg", "jpeg"}, {"tif", "tiff"},
                                             {"tiff", "tiff"}, {"hdr", "hdr"},   {"exr", "exr"}};
      for (const auto &Entry : Known)
        if (Extension == Entry[0])
          return Entry[1];
    }
  }
  return "bmp";
}

} // namespace RVL
