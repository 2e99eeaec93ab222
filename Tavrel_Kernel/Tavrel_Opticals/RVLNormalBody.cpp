/*
 * Sends the insertion of a normal body to the target's own normal-body pair, so the target decides
 * by its own type what happens. The rest only passes construction and copying to the base.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNormalBody.h"

namespace RVL {

PNormalBody::PInterface::PInterface(const POpticalInterfaceInfo &AInfo)
    : POpticalAttributeModifier::PInterface(AInfo) {}

PNormalBody::PInterface::PInterface(const PInterface &rhs)
    : POpticalAttributeModifier::PInterface(rhs) {}

PNormalBody::PInterface::~PInterface() {}

void PNormalBody::PInterface::InsertTo(int Index, POptical::PInterface &Target) {
  Target.InsertNormalBody(Index, OwnerBody());
}

InsertResult PNormalBody::PInterface::CanInsertTo(int Index, POptical::PInterface &Target) {
  return Target.CanInsertNormalBody(Index, OwnerBody());
}

// static_cast checks nothing at run time, so this interface must belong to a PNormalBody.
PNormalBody &PNormalBody::PInterface::OwnerBody() const {
  return static_cast<PNormalBody &>(OwnerAttribute());
}

PNormalBody::PNormalBody() {}

PNormalBody::PNormalBody(const PNormalBody &rhs) : POpticalAttributeModifier(rhs) {}

PNormalBody::~PNormalBody() noexcept(false) {}

} // namespace RVL
