#pragma once

// The blend-map bodies that own the typed patterns come with a later part of the kernel, which
// only refers to them so far; until then the tests give the patterns these empty stand-ins as
// owners. This header goes when the bodies land.

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/tests/RVLTestFactories.h"

#include <cstdint>
#include <memory>

namespace RVL {

class PBlendMapPigmentBody {};
class PBlendMapNormalBody {};

// The density and texture bodies exist: a test keeps a real one, made by its factory, as the
// owner that it hands to a pattern.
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
