#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalAttributeModifier.h"

namespace RVL {

// What a texture is made of; every texture kind holds at most one body of its own kind.
class TAVREL3D_KERNEL_API PTextureBody : public POpticalAttributeModifier {
public:
  PTextureBody();
  PTextureBody(const PTextureBody &rhs);
  ~PTextureBody() noexcept(false) override;

  // Whether the body lays whole textures over each other; the default texture of a scene may not
  // hold such a body.
  virtual bool IsLayered() const;
};

} // namespace RVL
