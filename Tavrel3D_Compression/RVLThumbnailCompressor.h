#pragma once

#include "Tavrel3D_Compression/RVLCompressionExport.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace RVL {

class PBitmap;
class PThumbnail;

// Turns the rendered preview of a texture or a material into the bytes its thumbnail keeps, and
// back. A buffer is "T3TH", a version byte (1), a filter byte (0: the rows as they are; 1: each
// byte less the byte above it, whichever compresses smaller), the width and the height as
// little-endian 16-bit numbers, then one zlib stream of the B, G, R rows from the top. Pictures
// are kept exactly. Decoding checks the whole buffer before it writes a pixel and answers false
// for anything it did not write itself; it never throws on stored data.
class TAVREL3D_COMPRESSION_API PThumbnailCompressor {
public:
  // The one compressor of the process.
  static PThumbnailCompressor &ThumbnailCompressor();

  PThumbnailCompressor(const PThumbnailCompressor &) = delete;
  PThumbnailCompressor &operator=(const PThumbnailCompressor &) = delete;

  // Replaces Thumbnail's buffer with the compressed picture of Bitmap (24 bits per pixel, 1 to
  // 4096 pixels each way). False, leaving the thumbnail as it was, for a missing thumbnail or a
  // bitmap of another kind or size.
  bool CopyBitmapToThumbnailBuffer(const PBitmap *Bitmap, PThumbnail *Thumbnail) const;
  // Fills Bitmap (24 bits, of the stored picture's size) with the thumbnail's picture. False,
  // leaving the bitmap untouched, when the thumbnail holds no buffer, the buffer is damaged or
  // the sizes differ: callers then draw their not-rendered picture.
  bool CopyThumbnailBufferToBitmap(const PThumbnail *Thumbnail, PBitmap *Bitmap) const;

  // The same over rows of B, G, R pixels that lie Stride bytes apart (a QImage in BGR888).
  bool CopyPixelsToThumbnailBuffer(const std::uint8_t *Pixels, int Width, int Height,
                                   std::ptrdiff_t Stride, PThumbnail *Thumbnail) const;
  bool CopyThumbnailBufferToPixels(const PThumbnail *Thumbnail, std::uint8_t *Pixels, int Width,
                                   int Height, std::ptrdiff_t Stride) const;

  // The compressed form of Width x Height pixels; empty when the sizes are out of range.
  static std::vector<std::uint8_t> Compress(const std::uint8_t *Pixels, int Width, int Height,
                                            std::ptrdiff_t Stride);
  // Reads the picture's size from a buffer's header; false when the header is not one.
  static bool PictureSize(const std::uint8_t *Data, std::size_t Size, int &Width, int &Height);
  // Decodes a whole buffer into tightly packed rows (Width * 3 bytes each); false, with Pixels
  // left empty, unless every check passes.
  static bool Decompress(const std::uint8_t *Data, std::size_t Size, int &Width, int &Height,
                         std::vector<std::uint8_t> &Pixels);

  // The largest side of a picture a thumbnail holds.
  static constexpr int MaxSide = 4096;

private:
  PThumbnailCompressor() = default;
};

} // namespace RVL
