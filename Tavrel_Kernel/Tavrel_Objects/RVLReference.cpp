/*
 * Adds just a class id, a clone and an owner-typed interface to PCustomReference, from which
 * everything else a reference does is inherited.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLReference.h"

#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"

namespace RVL {

PReference::PInterface::PInterface(PReference &AOwner, const PObjectInterfaceInfo &AInfo)
    : PCustomReference::PInterface(AInfo), FOwner(AOwner) {}

PReference::PInterface::PInterface(PReference &AOwner, const PInterface &rhs)
    : PCustomReference::PInterface(rhs), FOwner(AOwner) {}

PReference::PInterface::~PInterface() = default;

PReference *PReference::PInterface::Owner() const { return &FOwner; }

PReference::PReference(const PObjectInterfaceInfo &Info) : FInterface(*this, Info) {}

// The interface is bound to *this rather than to rhs, so that the clone's interface returns the
// clone as its Owner.
PReference::PReference(const PReference &rhs)
    : PCustomReference(rhs), FInterface(*this, rhs.FInterface) {}

PReference::~PReference() noexcept(false) = default;

std::uint32_t PReference::Identifier() const { return idReference; }

PModel *PReference::Clone() const { return new PReference(*this); }

} // namespace RVL
