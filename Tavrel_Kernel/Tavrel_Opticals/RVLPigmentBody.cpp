/*
 * Implements insertion for pigment bodies by double dispatch: the body hands itself to the
 * target's pigment body pair, and the target decides whether and where it fits.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigmentBody.h"

namespace RVL {

PPigmentBody::PInterface::PInterface(const POpticalInterfaceInfo &AInfo)
    : POpticalAttributeModifier::PInterface(AInfo) {}

PPigmentBody::PInterface::PInterface(const PInterface &rhs)
    : POpticalAttributeModifier::PInterface(rhs) {}

PPigmentBody::PInterface::~PInterface() {}

void PPigmentBody::PInterface::InsertTo(int Index, POptical::PInterface &Target) {
  Target.InsertPigmentBody(Index, OwnerBody());
}

InsertResult PPigmentBody::PInterface::CanInsertTo(int Index, POptical::PInterface &Target) {
  return Target.CanInsertPigmentBody(Index, OwnerBody());
}

// The static cast is unchecked, so this interface must only ever belong to an attribute that is a
// PPigmentBody.
PPigmentBody &PPigmentBody::PInterface::OwnerBody() const {
  return static_cast<PPigmentBody &>(OwnerAttribute());
}

PPigmentBody::PPigmentBody() {}

PPigmentBody::PPigmentBody(const PPigmentBody &rhs) : POpticalAttributeModifier(rhs) {}

PPigmentBody::~PPigmentBody() noexcept(false) {}

} // namespace RVL
