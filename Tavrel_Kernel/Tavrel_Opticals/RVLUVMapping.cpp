/*
 * Represents a setting that has no data: an object that exists exports one keyword line. Its
 * interface passes the owner to the UV-mapping calls of a target, and a clone gets an interface
 * bound to itself.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLUVMapping.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"

namespace RVL {

PUVMapping::PInterface::PInterface(PUVMapping &AOwner, const POpticalPropertyInterfaceInfo &AInfo)
    : POpticalProperty::PInterface(AInfo), FOwner(AOwner) {}

PUVMapping::PInterface::PInterface(PUVMapping &AOwner, const PInterface &rhs)
    : POpticalProperty::PInterface(rhs), FOwner(AOwner) {}

PUVMapping::PInterface::~PInterface() {}

PUVMapping *PUVMapping::PInterface::Owner() const { return &FOwner; }

void PUVMapping::PInterface::InsertTo(POptical::PInterface &Target) {
  Target.InsertUVMapping(FOwner);
}

Insert_Result PUVMapping::PInterface::CanInsertTo(POptical::PInterface &Target) {
  return Target.CanInsertUVMapping(FOwner);
}

// The interface just stores the reference to *this here, so the unfinished owner is not used yet.
PUVMapping::PUVMapping(const POpticalPropertyInterfaceInfo &AInfo) : FInterface(*this, AInfo) {}

PUVMapping::PUVMapping(const PUVMapping &rhs)
    : POpticalProperty(rhs), FInterface(*this, rhs.FInterface) {}

PUVMapping::~PUVMapping() noexcept(false) {}

std::uint32_t PUVMapping::Identifier() const { return idUVMapping; }

// The base class is not called either, so a field added later needs matching code in both Save and
// Load.
void PUVMapping::Save(PFiler &) const {}

void PUVMapping::Load(PFiler &) {}

void PUVMapping::ExportPov(PPovStream &S) const { S.Indent() << kwUvMapping << "\n"; }

PUVMapping *PUVMapping::Clone() const { return new PUVMapping(*this); }

} // namespace RVL
