/*
 * Stores the settings of one scattering block, saves and reloads them, and writes them as POV-Ray
 * text. Edits and loaded numbers pass through the same clamping setters, so extinction stays in 0
 * .. 10000 and eccentricity in -10000 .. 10000. The nested interface holds a reference to its
 * scattering and turns a generic insert request into the scattering-specific call on the parent.
 * Save and Load must keep the same field order, because the values are read back purely by
 * position.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLScattering.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

namespace {

float ClampTo10000(float rhs) {
  // The negated test also catches not a number, which fails every comparison; rhs < 0.0f would let
  // it through. So -2 and NaN give 0, and 20000 gives 10000.
  if (!(rhs >= 0.0f))
    return 0.0f;
  return rhs > 10000.0f ? 10000.0f : rhs;
}

} // namespace

PScattering::PInterface::PInterface(PScattering &AOwner, const POpticalInterfaceInfo &AInfo)
    : POpticalAttributeModifier::PInterface(AInfo), FOwner(AOwner) {}

PScattering::PInterface::PInterface(PScattering &AOwner, const PInterface &rhs)
    : POpticalAttributeModifier::PInterface(rhs), FOwner(AOwner) {}

PScattering::PInterface::~PInterface() {}

PItem *PScattering::PInterface::Owner() const { return &FOwner; }

void PScattering::PInterface::InsertTo(int Index, POptical::PInterface &Parent) {
  Parent.InsertScattering(Index, FOwner);
}

InsertResult PScattering::PInterface::CanInsertTo(int Index, POptical::PInterface &Parent) {
  return Parent.CanInsertScattering(Index, FOwner);
}

PScattering::PScattering(const POpticalInterfaceInfo &AInfo)
    : FScatteringType(stIsotropic), FExtinction(1.0f), FEccentricity(0.0f),
      FInterface(*this, AInfo), Color(0.0f) {}

// FInterface is built with *this as owner. Taking over the reference held by rhs.FInterface would
// make the copy's interface act on the source object.
PScattering::PScattering(const PScattering &rhs)
    : POpticalAttributeModifier(rhs), FScatteringType(rhs.FScatteringType),
      FExtinction(rhs.FExtinction), FEccentricity(rhs.FEccentricity),
      FInterface(*this, rhs.FInterface), Color(rhs.Color) {}

PScattering::~PScattering() noexcept(false) {}

std::uint32_t PScattering::Identifier() const { return idScattering; }

void PScattering::Save(PFiler &filer) const {
  POpticalAttributeModifier::Save(filer);
  // The enum is one byte wide, so it is widened to int to match the int that Load reads.
  filer << static_cast<int>(FScatteringType) << FExtinction << FEccentricity;
  filer << Color;
}

void PScattering::Load(PFiler &filer) {
  POpticalAttributeModifier::Load(filer);
  int Type = 0;
  float Extinction = 0.0f;
  float Eccentricity = 0.0f;
  filer >> Type >> Extinction >> Eccentricity;
  filer >> Color;
  FScatteringType = static_cast<Scattering_Type>(static_cast<std::uint8_t>(Type));
  SetExtinction(Extinction);
  SetEccentricity(Eccentricity);
}

PScattering::PInterface &PScattering::Interface() { return FInterface; }

void PScattering::ExportPov(PPovStream &S) const {
  S.Indent().FieldWidth(11) << kwScattering << "{\n";
  ++S.IndentLevel;
  S.Indent() << static_cast<int>(FScatteringType) + 1 << ",";
  Color.ExportPov(S, true);
  S << "\n";
  S.Indent().FieldWidth(14) << kwExtinction << FExtinction << "\n";
  // Only the last type has an eccentricity line; for the others the stored value stays in the
  // object and is not exported.
  if (FScatteringType == stHenyeyGreenstein)
    S.Indent().FieldWidth(14) << kwEccentricity << FEccentricity << "\n";
  --S.IndentLevel;
  S.Indent() << "}\n";
}

PScattering *PScattering::Clone() const { return new PScattering(*this); }

void PScattering::SetScatteringType(Scattering_Type rhs) {
  RVL_CHECK_TEXT(rhs >= stIsotropic && rhs <= stHenyeyGreenstein,
                 "rhs >= stIsotropic && rhs <= stHenyeyGreenstein");
  FScatteringType = rhs;
}

void PScattering::SetExtinction(float rhs) { FExtinction = ClampTo10000(rhs); }

// The renderer scatters backwards for a negative eccentricity: the sign is kept.
void PScattering::SetEccentricity(float rhs) {
  // The magnitude is clamped and the sign put back: -0.5 stays -0.5 and -20000 becomes -10000. Not
  // a number fails the < test and ends as 0 in the second branch.
  FEccentricity = rhs < 0.0f ? -ClampTo10000(-rhs) : ClampTo10000(rhs);
}

} // namespace RVL
