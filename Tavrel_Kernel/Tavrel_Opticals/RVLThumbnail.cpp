/*
 * Holds an optional block of preview bytes and moves it between memory and a filer. The pointer
 * and the byte count change together, so a null buffer goes with size 0. Save leads with a flag
 * that Load reads first, so an absent preview takes up just that flag.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLThumbnail.h"

#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <cstring>
#include <utility>

namespace RVL {

PThumbnail::PThumbnail() : FBufferSize(0) {}

PThumbnail::PThumbnail(const PThumbnail &rhs) : PPersistent(rhs), FBufferSize(0) {
  if (rhs.FBuffer == nullptr)
    return;
  RVL_CHECK_TEXT(rhs.FBufferSize > 0, "rhs.FBufferSize > 0");
  FBuffer.reset(new char[rhs.FBufferSize]);
  std::memcpy(FBuffer.get(), rhs.FBuffer.get(), rhs.FBufferSize);
  FBufferSize = rhs.FBufferSize;
}

PThumbnail::~PThumbnail() noexcept(false) {}

std::uint32_t PThumbnail::Identifier() const { return idThumbnail; }

const tagRGBTRIPLE *PThumbnail::Buffer() const {
  return reinterpret_cast<const tagRGBTRIPLE *>(FBuffer.get());
}

void PThumbnail::SetBuffer(const tagRGBTRIPLE *Buffer, std::uint32_t Size) {
  if (Buffer == nullptr || Size == 0) {
    FBuffer.reset();
    FBufferSize = 0;
    return;
  }
  // A block of equal size is reused. Otherwise the new block is allocated before FBufferSize
  // changes, so a failed allocation leaves the old pair intact.
  if (Size != FBufferSize) {
    FBuffer.reset(new char[Size]);
    FBufferSize = Size;
  }
  std::memcpy(FBuffer.get(), Buffer, Size);
}

void PThumbnail::Save(PFiler &filer) const {
  // With saving switched off, the file reads back like one from an empty thumbnail.
  const bool Present = FBuffer != nullptr && filer.Options().SaveThumbnails();
  filer << Present;
  if (!Present)
    return;
  RVL_CHECK_TEXT(FBufferSize > 0, "FBufferSize > 0");
  filer << FBufferSize;
  filer.Write(FBuffer.get(), FBufferSize);
}

void PThumbnail::Load(PFiler &filer) {
  bool Present = false;
  filer >> Present;
  if (!Present) {
    SetBuffer(nullptr, 0);
    return;
  }
  std::uint32_t Size = 0;
  filer >> Size;
  RVL_CHECK_TEXT(Size > 0, "Size > 0");
  // The size comes from the file: never allocate or skip more than the chunk holds.
  if (Size > filer.BytesLeftInChunk())
    RVL_THROW_FILER("thumbnail larger than its chunk", idThumbnail, idThumbnail, idThumbnail);
  if (!filer.Options().LoadThumbnails()) {
    // The bytes must still be passed over, or the next read would start inside them.
    filer.SkipBytes(Size);
    SetBuffer(nullptr, 0);
    return;
  }
  // A failed read leaves the thumbnail empty, never half-filled.
  std::unique_ptr<char[]> Data(Size == FBufferSize ? FBuffer.release() : new char[Size]);
  try {
    filer.Read(Data.get(), Size);
  } catch (...) {
    // If the sizes matched, Data took over the old block and FBuffer is already null while
    // FBufferSize still has the old count, so both are cleared.
    FBuffer.reset();
    FBufferSize = 0;
    throw;
  }
  FBuffer = std::move(Data);
  FBufferSize = Size;
}

} // namespace RVL
