/*
 * Steers a density body into a target by double dispatch: both insertion methods hand the body on,
 * typed as PDensityBody, and the target's interface decides.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLDensityBody.h"

namespace RVL {

PDensityBody::PInterface::PInterface(const POpticalInterfaceInfo &AInfo)
    : POpticalAttributeModifier::PInterface(AInfo) {}

PDensityBody::PInterface::PInterface(const PInterface &rhs)
    : POpticalAttributeModifier::PInterface(rhs) {}

PDensityBody::PInterface::~PInterface() {}

void PDensityBody::PInterface::InsertTo(int Index, POptical::PInterface &Target) {
  Target.InsertDensityBody(Index, OwnerBody());
}

InsertResult PDensityBody::PInterface::CanInsertTo(int Index, POptical::PInterface &Target) {
  return Target.CanInsertDensityBody(Index, OwnerBody());
}

// The cast is unchecked, so an interface derived from this one must have a PDensityBody as its
// owner.
PDensityBody &PDensityBody::PInterface::OwnerBody() const {
  return static_cast<PDensityBody &>(OwnerAttribute());
}

PDensityBody::PDensityBody() {}

PDensityBody::PDensityBody(const PDensityBody &rhs) : POpticalAttributeModifier(rhs) {}

PDensityBody::~PDensityBody() noexcept(false) {}

} // namespace RVL
