/*
 * Routes the insertion of a texture body to the target's non-patterned texture body pair, so that
 * the target decides whether and where it fits. The question and the insertion hand over the same
 * body, taken from the interface's own attribute.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNonPatternedTextureBody.h"

namespace RVL {

PNonPatternedTextureBody::PInterface::PInterface(const POpticalInterfaceInfo &AInfo)
    : POpticalAttributeModifier::PInterface(AInfo) {}

PNonPatternedTextureBody::PInterface::PInterface(const PInterface &rhs)
    : POpticalAttributeModifier::PInterface(rhs) {}

PNonPatternedTextureBody::PInterface::~PInterface() {}

void PNonPatternedTextureBody::PInterface::InsertTo(int Index, POptical::PInterface &Target) {
  Target.InsertNonPatternedTextureBody(Index, OwnerBody());
}

InsertResult PNonPatternedTextureBody::PInterface::CanInsertTo(int Index,
                                                               POptical::PInterface &Target) {
  return Target.CanInsertNonPatternedTextureBody(Index, OwnerBody());
}

// The cast is unchecked, so the attribute behind this interface must be a
// PNonPatternedTextureBody.
PNonPatternedTextureBody &PNonPatternedTextureBody::PInterface::OwnerBody() const {
  return static_cast<PNonPatternedTextureBody &>(OwnerAttribute());
}

PNonPatternedTextureBody::PNonPatternedTextureBody() {}

PNonPatternedTextureBody::PNonPatternedTextureBody(const PNonPatternedTextureBody &rhs)
    : PTextureBody(rhs) {}

PNonPatternedTextureBody::~PNonPatternedTextureBody() noexcept(false) {}

} // namespace RVL
