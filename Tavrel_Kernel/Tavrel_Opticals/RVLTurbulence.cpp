/*
 * Keeps the turbulence settings of an optical, stores them through a filer and writes them as
 * scene text. The nested interface leads back to its owner and picks the turbulence-specific
 * insert calls of a target, so a caller needs just the base interface. Save and Load must keep the
 * same field order.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLTurbulence.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"

#include <algorithm>

namespace RVL {

PTurbulence::PInterface::PInterface(PTurbulence &AOwner, const POpticalInterfaceInfo &AInfo)
    : POpticalAttributeModifier::PInterface(AInfo), FOwner(AOwner) {}

// Takes the interface settings from rhs but binds to the new owner; a plain copy would still refer
// to the owner of rhs.
PTurbulence::PInterface::PInterface(PTurbulence &AOwner, const PInterface &rhs)
    : POpticalAttributeModifier::PInterface(rhs), FOwner(AOwner) {}

PTurbulence::PInterface::~PInterface() {}

PTurbulence *PTurbulence::PInterface::Owner() const { return &FOwner; }

// The target receives the whole turbulence, not this interface.
void PTurbulence::PInterface::InsertTo(int Index, POptical::PInterface &Target) {
  Target.InsertTurbulence(Index, FOwner);
}

InsertResult PTurbulence::PInterface::CanInsertTo(int Index, POptical::PInterface &Target) {
  return Target.CanInsertTurbulence(Index, FOwner);
}

PTurbulence::PTurbulence(const POpticalInterfaceInfo &AInfo)
    : FOctaves(6), FLambda(2.0f), FOmega(0.5f), FInterface(*this, AInfo) {}

PTurbulence::PTurbulence(const PTurbulence &rhs)
    : POpticalAttributeModifier(rhs), FOctaves(rhs.FOctaves), FLambda(rhs.FLambda),
      FOmega(rhs.FOmega), FInterface(*this, rhs.FInterface), Turbulence(rhs.Turbulence) {}

PTurbulence::~PTurbulence() noexcept(false) {}

std::uint32_t PTurbulence::Identifier() const { return idTurbulence; }

void PTurbulence::Save(PFiler &filer) const {
  POpticalAttributeModifier::Save(filer);
  filer << FOctaves << FLambda << FOmega << Turbulence;
}

void PTurbulence::Load(PFiler &filer) {
  POpticalAttributeModifier::Load(filer);
  filer >> FOctaves >> FLambda >> FOmega >> Turbulence;
}

// Writes all four lines even when the vector is zero, and opens no block, so the caller must
// already have one open.
void PTurbulence::ExportPov(PPovStream &S) const {
  S.Indent() << kwTurbulence << " " << Turbulence << "\n";
  S.Indent() << kwOctaves << " " << FOctaves << "\n";
  S.Indent() << kwLambda << " " << FLambda << "\n";
  S.Indent() << kwOmega << " " << FOmega << "\n";
}

PTurbulence *PTurbulence::Clone() const { return new PTurbulence(*this); }

// Requests of 0 and 25 become 1 and 10; 6 is kept.
void PTurbulence::SetOctaves(int rhs) { FOctaves = std::max(1, std::min(rhs, 10)); }

} // namespace RVL
