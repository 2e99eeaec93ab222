/*
 * Stores one preview colour and writes it as a single quick_color line. Insertion is passed to the
 * target's own quick-colour methods, so the target decides whether and where it fits. Save and
 * Load both handle the base data before the colour and must stay in step.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLQuickColor.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"

namespace RVL {

PQuickColor::PInterface::PInterface(PQuickColor &AOwner, const POpticalInterfaceInfo &AInfo)
    : POpticalAttributeModifier::PInterface(AInfo), FOwner(AOwner) {}

PQuickColor::PInterface::PInterface(PQuickColor &AOwner, const PInterface &rhs)
    : POpticalAttributeModifier::PInterface(rhs), FOwner(AOwner) {}

PQuickColor::PInterface::~PInterface() {}

PQuickColor *PQuickColor::PInterface::Owner() const { return &FOwner; }

void PQuickColor::PInterface::InsertTo(int Index, POptical::PInterface &Target) {
  Target.InsertQuickColor(Index, FOwner);
}

InsertResult PQuickColor::PInterface::CanInsertTo(int Index, POptical::PInterface &Target) {
  return Target.CanInsertQuickColor(Index, FOwner);
}

// FInterface is declared before Color, so it receives this object while the colour is not yet
// built. That works because the interface constructor merely stores the reference.
PQuickColor::PQuickColor(const POpticalInterfaceInfo &AInfo)
    : FInterface(*this, AInfo), Color(0.0f, 0.0f, 0.0f, 0.0f, 0.0f) {}

// The colour is copied by value, and the interface is tied to the new object and not to rhs.
PQuickColor::PQuickColor(const PQuickColor &rhs)
    : POpticalAttributeModifier(rhs), FInterface(*this, rhs.FInterface), Color(rhs.Color) {}

PQuickColor::~PQuickColor() noexcept(false) {}

std::uint32_t PQuickColor::Identifier() const { return idQuickColor; }

void PQuickColor::Save(PFiler &filer) const {
  POpticalAttributeModifier::Save(filer);
  filer << Color;
}

void PQuickColor::Load(PFiler &filer) {
  POpticalAttributeModifier::Load(filer);
  filer >> Color;
}

void PQuickColor::ExportPov(PPovStream &S) const {
  S.Indent() << kwQuickColor << " ";
  Color.ExportPov(S, false);
  S << "\n";
}

PQuickColor *PQuickColor::Clone() const { return new PQuickColor(*this); }

} // namespace RVL
