/*
 * Gives the bodies of patterned textures a common base that adds no data: construction and copying
 * pass straight to the base classes, and concrete bodies supply the interface, parser call and
 * colour.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPatternedTextureBody.h"

namespace RVL {

PPatternedTextureBody::PInterface::PInterface(const POpticalInterfaceInfo &AInfo)
    : POpticalAttributeModifier::PInterface(AInfo) {}

PPatternedTextureBody::PInterface::PInterface(const PInterface &rhs)
    : POpticalAttributeModifier::PInterface(rhs) {}

PPatternedTextureBody::PInterface::~PInterface() {}

PPatternedTextureBody::PPatternedTextureBody() {}

PPatternedTextureBody::PPatternedTextureBody(const PPatternedTextureBody &rhs)
    : PTextureBody(rhs) {}

PPatternedTextureBody::~PPatternedTextureBody() noexcept(false) {}

} // namespace RVL
