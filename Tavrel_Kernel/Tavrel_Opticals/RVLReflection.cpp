/*
 * Keeps the settings of a reflection and writes them as one block with the two colours first and
 * the four settings after them. A finish takes it in through InsertTo, which hands the call to the
 * parent's own reflection methods. The setters store what they are given, without a range check,
 * and the colours are public, so values reach the file and the script as they were set.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLReflection.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"

namespace RVL {

PReflection::PInterface::PInterface(PReflection &AOwner, const POpticalInterfaceInfo &AInfo)
    : POpticalAttributeModifier::PInterface(AInfo), FOwner(AOwner) {}

PReflection::PInterface::PInterface(PReflection &AOwner, const PInterface &rhs)
    : POpticalAttributeModifier::PInterface(rhs), FOwner(AOwner) {}

PReflection::PInterface::~PInterface() {}

PItem *PReflection::PInterface::Owner() const { return &FOwner; }

void PReflection::PInterface::InsertTo(int Index, POptical::PInterface &Parent) {
  Parent.InsertReflection(Index, FOwner);
}

InsertResult PReflection::PInterface::CanInsertTo(int Index, POptical::PInterface &Parent) {
  return Parent.CanInsertReflection(Index, FOwner);
}

// Both colours start at zero, so a new reflection reflects nothing until a colour is set.
PReflection::PReflection(const POpticalInterfaceInfo &AInfo)
    : FFresnelFlag(false), FMetallic(0.0f), FFallOff(0.0f), FExponent(1.0f),
      FInterface(*this, AInfo), MinColor(0.0f), MaxColor(0.0f) {}

PReflection::PReflection(const PReflection &rhs)
    : POpticalAttributeModifier(rhs), FFresnelFlag(rhs.FFresnelFlag), FMetallic(rhs.FMetallic),
      FFallOff(rhs.FFallOff), FExponent(rhs.FExponent), FInterface(*this, rhs.FInterface),
      MinColor(rhs.MinColor), MaxColor(rhs.MaxColor) {}

PReflection::~PReflection() noexcept(false) {}

std::uint32_t PReflection::Identifier() const { return idReflection; }

// The values carry no names here, so Load must read them in exactly this order: the flag,
// metallic, fall-off, exponent, then the minimum and maximum colours.
void PReflection::Save(PFiler &filer) const {
  POpticalAttributeModifier::Save(filer);
  filer << FFresnelFlag << FMetallic << FFallOff << FExponent;
  filer << MinColor << MaxColor;
}

void PReflection::Load(PFiler &filer) {
  POpticalAttributeModifier::Load(filer);
  filer >> FFresnelFlag >> FMetallic >> FFallOff >> FExponent;
  filer >> MinColor >> MaxColor;
}

PReflection::PInterface &PReflection::Interface() { return FInterface; }

void PReflection::ExportPov(PPovStream &S) const {
  S.Indent().FieldWidth(11) << kwReflection << "{\n";
  ++S.IndentLevel;
  S.Indent();
  // POV-Ray tells the two colours apart by place alone: the minimum stands before the comma and
  // the maximum after it.
  MinColor.ExportPov(S, true);
  S << ", ";
  MaxColor.ExportPov(S, true);
  S << "\n";
  // The settings are written even at their starting values, so a new reflection still gives a
  // falloff of 0 and an exponent of 1.
  S.Indent().FieldWidth(10) << kwFresnel << FFresnelFlag << "\n";
  S.Indent().FieldWidth(10) << kwFalloff << FFallOff << "\n";
  S.Indent().FieldWidth(10) << kwExponent << FExponent << "\n";
  S.Indent().FieldWidth(10) << kwMetallic << FMetallic << "\n";
  --S.IndentLevel;
  S.Indent() << "}\n";
}

PReflection *PReflection::Clone() const { return new PReflection(*this); }

} // namespace RVL
