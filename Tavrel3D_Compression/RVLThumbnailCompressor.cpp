/*
 * Packs 24-bit pictures into a ten-byte header plus one zlib stream, and unpacks them again. The
 * bitmap functions check the bitmap and hand its rows to the pixel functions, which go through
 * Compress or Decompress and move the bytes to or from the thumbnail. Compress deflates two forms
 * of the rows and keeps the shorter; Decompress reads the header through PictureSize, inflates,
 * then undoes the form that byte 5 names. Failure travels back as an empty vector or false, and
 * the caller's pixels are written only after the whole buffer has decoded.
 */
#include "Tavrel3D_Compression/RVLThumbnailCompressor.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLBitmapConverter.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLThumbnail.h"

#include <libdeflate.h>
#include <zlib.h>

#include <cstring>
#include <limits>
#include <memory>

namespace RVL {

namespace {

constexpr std::uint8_t ThumbnailMagic[4] = {'T', '3', 'T', 'H'};
constexpr std::uint8_t ThumbnailVersion = 1;
// 4 magic bytes + version + filter + 2 for the width + 2 for the height = 10. The offsets in
// DeflateThumbnailRows and PictureSize have to change together with it.
constexpr std::size_t ThumbnailHeaderSize = 10;
// The stream is written by libdeflate's near-optimal parser and read by zlib's inflate: rendered
// previews come out 5 to 10 percent smaller than at zlib's best level, in a few hundredths of a
// second. Higher levels gain about one percent more for twice the time.
constexpr int ThumbnailDeflateLevel = 10;

// These values are stored in byte 5, so renumbering them would make existing buffers decode
// wrongly.
enum ThumbnailFilter : std::uint8_t { tfNone = 0, tfUp = 1 };

// The limit also bounds the arithmetic: the largest picture takes 4096 * 4096 * 3 = 50331648
// bytes, which fits a 32-bit count.
bool ThumbnailSideValid(int Side) { return Side >= 1 && Side <= PThumbnailCompressor::MaxSide; }

struct ThumbnailDeflaterFree {
  void operator()(libdeflate_compressor *Compressor) const {
    libdeflate_free_compressor(Compressor);
  }
};
using ThumbnailDeflater = std::unique_ptr<libdeflate_compressor, ThumbnailDeflaterFree>;

// One zlib stream of Raw behind the header; empty if the deflater fails.
std::vector<std::uint8_t> DeflateThumbnailRows(libdeflate_compressor &Deflater,
                                               const std::vector<std::uint8_t> &Raw,
                                               ThumbnailFilter Filter, int Width, int Height) {
  const std::size_t Bound = libdeflate_zlib_compress_bound(&Deflater, Raw.size());
  std::vector<std::uint8_t> Out(ThumbnailHeaderSize + Bound);
  std::memcpy(Out.data(), ThumbnailMagic, 4);
  Out[4] = ThumbnailVersion;
  Out[5] = Filter;
  // Low byte first: a width of 300 becomes 0x2c, 0x01.
  Out[6] = static_cast<std::uint8_t>(Width & 0xff);
  Out[7] = static_cast<std::uint8_t>(Width >> 8);
  Out[8] = static_cast<std::uint8_t>(Height & 0xff);
  Out[9] = static_cast<std::uint8_t>(Height >> 8);
  const std::size_t Written = libdeflate_zlib_compress(&Deflater, Raw.data(), Raw.size(),
                                                       Out.data() + ThumbnailHeaderSize, Bound);
  // libdeflate answers 0 when the stream does not fit the room it was given.
  if (Written == 0)
    return {};
  // Drops the unused rest of the bound; Decompress refuses a buffer with bytes behind its stream.
  Out.resize(ThumbnailHeaderSize + Written);
  return Out;
}

} // namespace

PThumbnailCompressor &PThumbnailCompressor::ThumbnailCompressor() {
  static PThumbnailCompressor Compressor;
  return Compressor;
}

std::vector<std::uint8_t> PThumbnailCompressor::Compress(const std::uint8_t *Pixels, int Width,
                                                         int Height, std::ptrdiff_t Stride) {
  if (Pixels == nullptr || !ThumbnailSideValid(Width) || !ThumbnailSideValid(Height))
    return {};
  const std::size_t RowBytes = static_cast<std::size_t>(Width) * 3;
  std::vector<std::uint8_t> Plain(RowBytes * static_cast<std::size_t>(Height));
  std::vector<std::uint8_t> Up(Plain.size());
  for (int Row = 0; Row < Height; ++Row) {
    // Stride may exceed RowBytes; the padding between rows never reaches the stream.
    const std::uint8_t *Source = Pixels + Row * Stride;
    std::uint8_t *PlainRow = Plain.data() + Row * RowBytes;
    std::memcpy(PlainRow, Source, RowBytes);
    std::uint8_t *UpRow = Up.data() + Row * RowBytes;
    // The top row has nothing above it and stays plain, which gives Decompress its starting point.
    if (Row == 0) {
      std::memcpy(UpRow, Source, RowBytes);
    } else {
      // The row above is taken from the source, not from Up. The difference wraps modulo 256: 5
      // below 250 gives 11, and 250 + 11 wraps back to 5.
      const std::uint8_t *Above = Pixels + (Row - 1) * Stride;
      for (std::size_t i = 0; i < RowBytes; ++i)
        UpRow[i] = static_cast<std::uint8_t>(Source[i] - Above[i]);
    }
  }
  // One deflater per call: it holds its match finder's tables, and callers may compress on
  // several threads at once.
  const ThumbnailDeflater Deflater(libdeflate_alloc_compressor(ThumbnailDeflateLevel));
  if (!Deflater)
    return {};
  std::vector<std::uint8_t> Unfiltered =
      DeflateThumbnailRows(*Deflater, Plain, tfNone, Width, Height);
  std::vector<std::uint8_t> Filtered = DeflateThumbnailRows(*Deflater, Up, tfUp, Width, Height);
  // One failed form is no failure of the call: the other is returned, and the result is empty only
  // if both failed.
  if (Unfiltered.empty())
    return Filtered;
  // On equal sizes the plain rows win, so decoding has no filter to undo.
  if (Filtered.empty() || Unfiltered.size() <= Filtered.size())
    return Unfiltered;
  return Filtered;
}

bool PThumbnailCompressor::PictureSize(const std::uint8_t *Data, std::size_t Size, int &Width,
                                       int &Height) {
  // The size test comes before the reads, which reach up to byte 9.
  if (Data == nullptr || Size < ThumbnailHeaderSize || std::memcmp(Data, ThumbnailMagic, 4) != 0 ||
      Data[4] != ThumbnailVersion || (Data[5] != tfNone && Data[5] != tfUp))
    return false;
  const int W = Data[6] | (Data[7] << 8);
  const int H = Data[8] | (Data[9] << 8);
  // Two bytes can name a side of up to 65535, so the limit is checked again here; it also caps
  // what Decompress allocates for a damaged header.
  if (!ThumbnailSideValid(W) || !ThumbnailSideValid(H))
    return false;
  Width = W;
  Height = H;
  return true;
}

bool PThumbnailCompressor::Decompress(const std::uint8_t *Data, std::size_t Size, int &Width,
                                      int &Height, std::vector<std::uint8_t> &Pixels) {
  Pixels.clear();
  int W = 0, H = 0;
  if (!PictureSize(Data, Size, W, H))
    return false;
  const std::size_t RowBytes = static_cast<std::size_t>(W) * 3;
  const std::size_t Expected = RowBytes * static_cast<std::size_t>(H);
  const std::size_t StreamSize = Size - ThumbnailHeaderSize;
  // avail_in is a uInt, and the cast below would cut a longer size short.
  if (StreamSize > std::numeric_limits<uInt>::max())
    return false;

  std::vector<std::uint8_t> Out(Expected);
  // Zeroed members make zlib use its own allocator.
  z_stream Stream{};
  if (inflateInit(&Stream) != Z_OK)
    return false;
  Stream.next_in = const_cast<Bytef *>(Data + ThumbnailHeaderSize);
  Stream.avail_in = static_cast<uInt>(StreamSize);
  Stream.next_out = Out.data();
  Stream.avail_out = static_cast<uInt>(Expected);
  // One call inflates the whole stream into the exact room: a stream that ends early, runs longer,
  // fails its checksum or leaves bytes behind is refused.
  const int Result = inflate(&Stream, Z_FINISH);
  const bool Whole = Result == Z_STREAM_END && Stream.avail_out == 0 && Stream.avail_in == 0;
  // Runs before the result is judged, so that a refused stream also gives back zlib's memory.
  inflateEnd(&Stream);
  if (!Whole)
    return false;

  // Goes forward from the second row, because the byte above must already be restored when it is
  // added. At width 2 a row is 6 bytes: byte 12 needs the finished byte 6.
  if (Data[5] == tfUp)
    for (std::size_t i = RowBytes; i < Expected; ++i)
      Out[i] = static_cast<std::uint8_t>(Out[i] + Out[i - RowBytes]);
  Width = W;
  Height = H;
  Pixels.swap(Out);
  return true;
}

bool PThumbnailCompressor::CopyPixelsToThumbnailBuffer(const std::uint8_t *Pixels, int Width,
                                                       int Height, std::ptrdiff_t Stride,
                                                       PThumbnail *Thumbnail) const {
  if (Thumbnail == nullptr)
    return false;
  // Compressing into a local buffer first keeps the thumbnail's old contents if it fails.
  const std::vector<std::uint8_t> Buffer = Compress(Pixels, Width, Height, Stride);
  if (Buffer.empty())
    return false;
  // The pointer type is only what SetBuffer takes: the bytes are header and stream, and the size
  // counts bytes.
  Thumbnail->SetBuffer(reinterpret_cast<const tagRGBTRIPLE *>(Buffer.data()),
                       static_cast<std::uint32_t>(Buffer.size()));
  return true;
}

bool PThumbnailCompressor::CopyThumbnailBufferToPixels(const PThumbnail *Thumbnail,
                                                       std::uint8_t *Pixels, int Width, int Height,
                                                       std::ptrdiff_t Stride) const {
  if (Thumbnail == nullptr || Pixels == nullptr || Thumbnail->Buffer() == nullptr)
    return false;
  int W = 0, H = 0;
  std::vector<std::uint8_t> Decoded;
  // Pixels has room for Width by Height only, so a picture of another size must not be copied.
  if (!Decompress(reinterpret_cast<const std::uint8_t *>(Thumbnail->Buffer()),
                  Thumbnail->BufferSize(), W, H, Decoded) ||
      W != Width || H != Height)
    return false;
  const std::size_t RowBytes = static_cast<std::size_t>(W) * 3;
  for (int Row = 0; Row < H; ++Row)
    std::memcpy(Pixels + Row * Stride, Decoded.data() + Row * RowBytes, RowBytes);
  return true;
}

bool PThumbnailCompressor::CopyBitmapToThumbnailBuffer(const PBitmap *Bitmap,
                                                       PThumbnail *Thumbnail) const {
  // At least one row must exist before ScanLine(0) is asked for.
  if (Bitmap == nullptr || Bitmap->BitsPerPixel() != 24 || Bitmap->Height() < 1 ||
      Bitmap->Width() < 1)
    return false;
  return CopyPixelsToThumbnailBuffer(Bitmap->ScanLine(0), Bitmap->Width(), Bitmap->Height(),
                                     Bitmap->BytesPerRow(), Thumbnail);
}

bool PThumbnailCompressor::CopyThumbnailBufferToBitmap(const PThumbnail *Thumbnail,
                                                       PBitmap *Bitmap) const {
  if (Bitmap == nullptr || Bitmap->BitsPerPixel() != 24 || Bitmap->Height() < 1 ||
      Bitmap->Width() < 1)
    return false;
  return CopyThumbnailBufferToPixels(Thumbnail, Bitmap->ScanLine(0), Bitmap->Width(),
                                     Bitmap->Height(), Bitmap->BytesPerRow());
}

} // namespace RVL
