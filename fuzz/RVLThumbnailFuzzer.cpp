// Arbitrary bytes as a stored thumbnail: the compressor must answer false for anything it did not
// write itself, never read or write outside the buffers, and draw a good one into its bitmap.
#include "Tavrel3D_Compression/RVLThumbnailCompressor.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLBitmapConverter.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLThumbnail.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size) {
  using namespace RVL;
  int Width = 0, Height = 0;
  // Pictures larger than a preview cost the fuzzer time without reaching new checks.
  if (PThumbnailCompressor::PictureSize(Data, Size, Width, Height) && Width * Height > 512 * 512)
    return 0;
  if (Size == 0)
    return 0;
  PThumbnail Thumbnail;
  Thumbnail.SetBuffer(reinterpret_cast<const tagRGBTRIPLE *>(Data),
                      static_cast<std::uint32_t>(Size));
  PBitmap Bitmap(Width > 0 ? Width : 1, Height > 0 ? Height : 1, 24);
  const bool Drawn =
      PThumbnailCompressor::ThumbnailCompressor().CopyThumbnailBufferToBitmap(&Thumbnail, &Bitmap);
  if (Drawn) {
    // What decodes must encode again and decode to the same pixels.
    PThumbnail Again;
    PBitmap Copy(Width, Height, 24);
    if (!PThumbnailCompressor::ThumbnailCompressor().CopyBitmapToThumbnailBuffer(&Bitmap, &Again) ||
        !PThumbnailCompressor::ThumbnailCompressor().CopyThumbnailBufferToBitmap(&Again, &Copy))
      std::abort();
    for (int Row = 0; Row < Height; ++Row)
      for (int i = 0; i < Bitmap.BytesPerRow(); ++i)
        if (Bitmap.ScanLine(Row)[i] != Copy.ScanLine(Row)[i])
          std::abort();
  }
  return 0;
}
