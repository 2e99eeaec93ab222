/*
 * Carries the three bump settings of a normal body through copying, saving, loading and script
 * output. Its interface inserts the modifier by calling the target's normal-modifier pair, so the
 * target decides whether there is room.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNormalModifier.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"

namespace RVL {

PNormalModifier::PInterface::PInterface(PNormalModifier &AOwner, const POpticalInterfaceInfo &AInfo)
    : POpticalAttributeModifier::PInterface(AInfo), FOwner(AOwner) {}

PNormalModifier::PInterface::PInterface(PNormalModifier &AOwner, const PInterface &rhs)
    : POpticalAttributeModifier::PInterface(rhs), FOwner(AOwner) {}

PNormalModifier::PInterface::~PInterface() {}

PNormalModifier *PNormalModifier::PInterface::Owner() const { return &FOwner; }

void PNormalModifier::PInterface::InsertTo(int Index, POptical::PInterface &Target) {
  Target.InsertNormalModifier(Index, FOwner);
}

InsertResult PNormalModifier::PInterface::CanInsertTo(int Index, POptical::PInterface &Target) {
  return Target.CanInsertNormalModifier(Index, FOwner);
}

PNormalModifier::PNormalModifier(const POpticalInterfaceInfo &AInfo)
    : FNoBumpScale(false), FAccuracy(0.02f), FBumpSize(0.5f), FInterface(*this, AInfo) {}

// The settings are copied, but the new interface gets this object as its owner; otherwise it would
// insert rhs instead of the copy.
PNormalModifier::PNormalModifier(const PNormalModifier &rhs)
    : POpticalAttributeModifier(rhs), FNoBumpScale(rhs.FNoBumpScale), FAccuracy(rhs.FAccuracy),
      FBumpSize(rhs.FBumpSize), FInterface(*this, rhs.FInterface) {}

PNormalModifier::~PNormalModifier() noexcept(false) {}

std::uint32_t PNormalModifier::Identifier() const { return idNormalModifier; }

// Load reads the same three values in this order, after the base data; a change here must be made
// there too.
void PNormalModifier::Save(PFiler &filer) const {
  POpticalAttributeModifier::Save(filer);
  filer << FNoBumpScale << FAccuracy << FBumpSize;
}

void PNormalModifier::Load(PFiler &filer) {
  POpticalAttributeModifier::Load(filer);
  filer >> FNoBumpScale >> FAccuracy >> FBumpSize;
}

// Bump size and accuracy are written even at their defaults: a new modifier gives 0.5 and 0.02 and
// no third line, because the switch appears only when it is on.
void PNormalModifier::ExportPov(PPovStream &S) const {
  S.Indent() << kwBumpSize << " " << FBumpSize << "\n";
  S.Indent() << kwAccuracy << " " << FAccuracy << "\n";
  if (FNoBumpScale)
    S.Indent() << kwNoBumpScale << "\n";
}

PNormalModifier *PNormalModifier::Clone() const { return new PNormalModifier(*this); }

} // namespace RVL
