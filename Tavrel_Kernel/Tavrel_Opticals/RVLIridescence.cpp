/*
 * Carries the three numbers of an irid block between memory, the file format and POV-Ray script.
 * Insertion is a double dispatch: the interface passes its owner to the matching iridescence call
 * of the parent, so the parent decides where it may go.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLIridescence.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"

namespace RVL {

PIridescence::PInterface::PInterface(PIridescence &AOwner, const POpticalInterfaceInfo &AInfo)
    : POpticalAttributeModifier::PInterface(AInfo), FOwner(AOwner) {}

PIridescence::PInterface::PInterface(PIridescence &AOwner, const PInterface &rhs)
    : POpticalAttributeModifier::PInterface(rhs), FOwner(AOwner) {}

PIridescence::PInterface::~PInterface() {}

PItem *PIridescence::PInterface::Owner() const { return &FOwner; }

void PIridescence::PInterface::InsertTo(int Index, POptical::PInterface &Parent) {
  Parent.InsertIridescence(Index, FOwner);
}

InsertResult PIridescence::PInterface::CanInsertTo(int Index, POptical::PInterface &Parent) {
  return Parent.CanInsertIridescence(Index, FOwner);
}

// FInterface is given *this while the object is still being built; it just binds the reference
// here.
PIridescence::PIridescence(const POpticalInterfaceInfo &AInfo)
    : FAmount(0.25f), FTurbulence(0.0f), FThickness(0.0f), FInterface(*this, AInfo) {}

// The interface is rebuilt around *this, since its owner reference would otherwise lead back to
// rhs.
PIridescence::PIridescence(const PIridescence &rhs)
    : POpticalAttributeModifier(rhs), FAmount(rhs.FAmount), FTurbulence(rhs.FTurbulence),
      FThickness(rhs.FThickness), FInterface(*this, rhs.FInterface) {}

PIridescence::~PIridescence() noexcept(false) {}

std::uint32_t PIridescence::Identifier() const { return idIridescence; }

void PIridescence::Save(PFiler &filer) const {
  POpticalAttributeModifier::Save(filer);
  // Load reads in this same order; the values carry no tags here, so swapping two would mix them
  // up silently.
  filer << FAmount << FTurbulence << FThickness;
}

void PIridescence::Load(PFiler &filer) {
  POpticalAttributeModifier::Load(filer);
  filer >> FAmount >> FTurbulence >> FThickness;
}

PIridescence::PInterface &PIridescence::Interface() { return FInterface; }

void PIridescence::ExportPov(PPovStream &S) const {
  S.Indent() << kwIrid << " {\n";
  ++S.IndentLevel;
  // The amount comes first and without a keyword, as irid expects.
  S.Indent() << FAmount << "\n";
  S.Indent() << kwThickness << " " << FThickness << "\n";
  S.Indent() << kwTurbulence << " " << FTurbulence << "\n";
  --S.IndentLevel;
  S.Indent() << "}\n";
}

PIridescence *PIridescence::Clone() const { return new PIridescence(*this); }

} // namespace RVL
