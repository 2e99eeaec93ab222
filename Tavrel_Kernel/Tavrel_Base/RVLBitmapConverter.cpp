#include "Tavrel_Kernel/Tavrel_Base/RVLBitmapConverter.h"

#include "Tavrel_Math/RVLAssertion.h"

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

PBitmapConverter::~PBitmapConverter() { OnGetBitmap = nullptr; }

Bitmap_Result PBitmapConverter::GetBitmap(PBitmap *&Bitmap, const std::string &FileName,
                                          int &BitsPerSample, bool Gray) {
  RVL_CHECK_TEXT(Bitmap == nullptr, "Bitmap == NULL");
  std::error_code Error;
  if (!std::filesystem::is_regular_file(FileName, Error))
    return brFileNotFound;
  if (!OnGetBitmap)
    return brNoLoader;
  bool LoaderGray = Gray;
  OnGetBitmap(Bitmap, FileName, BitsPerSample, LoaderGray);
  return Bitmap == nullptr ? brLoadFailed : brOk;
}

} // namespace RVL
