#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace RVL {

// A picture in memory as the kernel reads it: rows from top to bottom, each row BytesPerRow()
// bytes. With 24 bits per pixel a pixel is three bytes, blue, green, red; with 8 bits it is an
// index into the palette (entries 0x00RRGGBB).
class TAVREL3D_KERNEL_API PBitmap {
public:
  // A black bitmap; BitsPerPixel must be 8 or 24 and the sizes not negative.
  PBitmap(int Width, int Height, int BitsPerPixel);

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  int BitsPerPixel() const { return FBitsPerPixel; }
  int BytesPerRow() const { return FWidth * (FBitsPerPixel / 8); }
  // The bytes of row Row (0 .. Height() - 1).
  std::uint8_t *ScanLine(int Row);
  const std::uint8_t *ScanLine(int Row) const;

  // The colours of an 8-bit bitmap's indexes; empty for 24 bits.
  std::vector<std::uint32_t> Palette;

private:
  int FWidth;
  int FHeight;
  int FBitsPerPixel;
  std::vector<std::uint8_t> FPixels;
};

// The outcome of PBitmapConverter::GetBitmap.
enum Bitmap_Result : std::uint8_t {
  brOk = 0,           // the bitmap was made
  brFileNotFound = 1, // no file of that name exists
  brLoadFailed = 2,   // the loader made no bitmap (unknown or damaged image)
  brNoLoader = 3      // no loader is installed
};

// The kernel's access to an image loader that only the program has (the kernel reads no image
// formats itself); the program installs the loader once at start-up. One instance per process.
class TAVREL3D_KERNEL_API PBitmapConverter {
public:
  // Loads the file FileName into a new bitmap that the caller owns, leaving Bitmap null on any
  // failure. A loader must deliver 24 bits per pixel for pictures of 15, 16, 24 or 32 bits and
  // 8 bits otherwise. For a grayscale picture it sets BitsPerSample to the picture's bits per
  // sample (otherwise it leaves it) and Gray to whether the picture became a 24-bit bitmap.
  using Loader = std::function<void(PBitmap *&Bitmap, const std::string &FileName,
                                    int &BitsPerSample, bool &Gray)>;

  // The process-wide converter, made with no loader on the first call.
  static PBitmapConverter &BitmapConverter();

  PBitmapConverter();
  // A converter is never copied: the copy fails the check "false".
  PBitmapConverter(const PBitmapConverter &rhs);
  PBitmapConverter &operator=(const PBitmapConverter &) = delete;
  ~PBitmapConverter();

  // Asks the loader for a bitmap of FileName; Bitmap must be null on entry (check
  // "Bitmap == NULL"). A missing file is reported before the loader is looked at. The loader's
  // gray answer goes to a flag of this call that starts as Gray and is not handed back.
  Bitmap_Result GetBitmap(PBitmap *&Bitmap, const std::string &FileName, int &BitsPerSample,
                          bool Gray);

  // The image loader; empty until the program installs one.
  Loader OnGetBitmap;

  // Tells why the loader could not read FileName, in a user's words ("it is 30000 x 30000
  // pixels, more than the 256 MB a picture may take"), or nothing when it can; it looks at the
  // file's header only. The program installs it beside the loader, so that an import can warn of
  // a picture before the loader fails on it. May be unset.
  using Checker = std::function<std::string(const std::string &FileName)>;
  Checker OnCheckBitmap;

  // Why FileName cannot be loaded as a picture, through the checker; empty when it can, when the
  // file does not exist (which its readers report themselves) and when no checker is installed.
  std::string WhyNotLoadable(const std::string &FileName) const;
};

// The image type keyword that names what FileName holds, for an image stored with the system's
// own type ("sys"), which the renderer on this platform does not define. The file's first bytes
// decide (BMP, PNG, GIF, JPEG, TIFF, IFF, PPM/PGM, Radiance HDR, OpenEXR); a file that cannot
// be read is known by its extension; any other is taken for the system's format, BMP here.
TAVREL3D_KERNEL_API const char *SystemImageTypeKeyword(const std::string &FileName);

} // namespace RVL
