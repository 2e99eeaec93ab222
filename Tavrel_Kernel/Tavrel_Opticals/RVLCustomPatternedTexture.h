#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLTexture.h"

namespace RVL {

// The common base of the patterned texture and of the material-map texture, so that a parent
// takes either kind through one insertion pair. It adds nothing to the texture.
class TAVREL3D_KERNEL_API PCustomPatternedTexture : public PTexture {
public:
  PCustomPatternedTexture();
  PCustomPatternedTexture(const PCustomPatternedTexture &rhs);
  ~PCustomPatternedTexture() noexcept(false) override;
};

} // namespace RVL
