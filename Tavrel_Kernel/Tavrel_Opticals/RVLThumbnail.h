#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLItem.h"

#include <cstdint>
#include <memory>

namespace RVL {

// One pixel of a preview as the compressor lays it out.
struct TAVREL3D_KERNEL_API tagRGBTRIPLE {
  std::uint8_t rgbtBlue;
  std::uint8_t rgbtGreen;
  std::uint8_t rgbtRed;
};

// The rendered preview of a texture or a material, kept in the thumbnail compressor's form; the
// kernel never looks into the bytes. Empty means that the preview must be rendered again.
class TAVREL3D_KERNEL_API PThumbnail : public PPersistent {
public:
  PThumbnail();
  PThumbnail(const PThumbnail &rhs);
  PThumbnail &operator=(const PThumbnail &) = delete;
  ~PThumbnail() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // A flag, then (only when the filer saves thumbnails and there is data) the size and the data.
  void Save(PFiler &filer) const override;
  // Reads the data when the filer loads thumbnails, skips it otherwise. A size larger than what
  // is left of the chunk throws PFilerException before anything is allocated.
  void Load(PFiler &filer) override;

  const tagRGBTRIPLE *Buffer() const;
  std::uint32_t BufferSize() const { return FBufferSize; }
  // Copies Size bytes; a null Buffer or a zero Size empties the thumbnail.
  void SetBuffer(const tagRGBTRIPLE *Buffer, std::uint32_t Size);

private:
  // Size bytes; null exactly when FBufferSize is 0.
  std::unique_ptr<char[]> FBuffer;
  std::uint32_t FBufferSize;
};

} // namespace RVL
