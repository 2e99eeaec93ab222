#pragma once

// The typed patterns need a blend-map body as their owner. The density and texture bodies are
// made by their factories, so a test keeps one alive through this small holder.

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/testsupport/RVLTestFactories.h"

#include <cstdint>
#include <memory>

namespace RVL {

template <class Body, std::uint32_t Id> class OwningBody {
public:
  OwningBody() : FBody(TestSupport::CreateOptical<Body>(Id)) {}
  operator Body &() { return *FBody; }

private:
  std::unique_ptr<Body> FBody;
};
using DensityBodyOwner = OwningBody<PBlendMapDensityBody, idBlendMapDensityBody>;
using TextureBodyOwner = OwningBody<PBlendMapTextureBody, idBlendMapTextureBody>;

} // namespace RVL
