/*
 * Keeps a shape's six photon settings and carries them between the object, a scene file and a
 * POV-Ray script. The interface object lives inside the settings and refers back to them, so a
 * copy builds its own. Inserting goes through that interface, which hands the settings to the
 * parent's interface to accept or refuse. Loading does not limit the multiplier, so the script
 * writer must cope with values outside the setter's range.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLShapePhotons.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLClampedSetting.h"

#include <cmath>

namespace RVL {

namespace {

// Whether the multiplier, in thousandths truncated toward zero, is exactly 1: POV-Ray's default,
// left out of the script. Computed in double so that a huge or NaN value read from a damaged file
// compares instead of overflowing an integer conversion.
bool IsUnitMultiplier(float Multiplier) {
  // Values from 1 up to but not including 1.001 count as 1: 1.0009 gives 1000.9, cut to 1000,
  // while 0.9999 is cut to 999 and so gets written.
  return std::trunc(static_cast<double>(Multiplier) * 1000.0) == 1000.0;
}

} // namespace

PShapePhotons::PInterface::PInterface(PShapePhotons &AOwner,
                                      const PObjectPropertyInterfaceInfo &AInfo)
    : PObjectProperty::PInterface(AInfo), FOwner(AOwner) {}

// The owner is passed in because rhs.FOwner is the source; taking it over would leave the copy's
// interface acting on the source.
PShapePhotons::PInterface::PInterface(PShapePhotons &AOwner, const PInterface &rhs)
    : PObjectProperty::PInterface(rhs), FOwner(AOwner) {}

PShapePhotons::PInterface::~PInterface() = default;

PShapePhotons *PShapePhotons::PInterface::Owner() const { return &FOwner; }

void PShapePhotons::PInterface::InsertTo(PObject::PInterface &Parent) {
  Parent.InsertShapePhotons(FOwner);
}

Insert_Result PShapePhotons::PInterface::CanInsertTo(PObject::PInterface &Parent) {
  return Parent.CanInsertShapePhotons(FOwner);
}

PShapePhotons::PShapePhotons(const PObjectPropertyInterfaceInfo &AInfo)
    : FRefraction(true), FReflection(true), FTarget(false), FCollect(true), FPassThrough(false),
      FSpacingMultiplier(1.0f), FInterface(*this, AInfo) {}

PShapePhotons::PShapePhotons(const PShapePhotons &rhs)
    : PObjectProperty(rhs), FRefraction(rhs.FRefraction), FReflection(rhs.FReflection),
      FTarget(rhs.FTarget), FCollect(rhs.FCollect), FPassThrough(rhs.FPassThrough),
      FSpacingMultiplier(rhs.FSpacingMultiplier), FInterface(*this, rhs.FInterface) {}

PShapePhotons::~PShapePhotons() noexcept(false) = default;

std::uint32_t PShapePhotons::Identifier() const { return idShapePhotons; }

void PShapePhotons::Save(PFiler &filer) const {
  filer << FRefraction << FReflection << FTarget << FCollect << FPassThrough << FSpacingMultiplier;
}

void PShapePhotons::Load(PFiler &filer) {
  // Same order as in Save: the values carry no names, so both must change together.
  filer >> FRefraction >> FReflection >> FTarget >> FCollect >> FPassThrough >> FSpacingMultiplier;
}

PShapePhotons::PInterface &PShapePhotons::Interface() { return FInterface; }

void PShapePhotons::ExportPov(PPovStream &S) const {
  S.Indent() << kwPhotons << ' ' << '{' << '\n';
  ++S.IndentLevel;
  // The multiplier reaches the script only for a target; otherwise it is left out here, though
  // Save still keeps it.
  if (FTarget) {
    S.Indent() << kwTarget;
    if (!IsUnitMultiplier(FSpacingMultiplier))
      S << ' ' << FSpacingMultiplier;
    S << '\n';
  }
  S.Indent() << kwReflection << ' ' << (FReflection ? kwOn : kwOff) << '\n';
  S.Indent() << kwRefraction << ' ' << (FRefraction ? kwOn : kwOff) << '\n';
  S.Indent() << kwCollect << ' ' << (FCollect ? kwOn : kwOff) << '\n';
  if (FPassThrough)
    S.Indent() << kwPassThrough << '\n';
  --S.IndentLevel;
  S.Indent() << '}' << '\n';
}

PObjectProperty *PShapePhotons::Clone() const { return new PShapePhotons(*this); }

void PShapePhotons::SetSpacingMultiplier(float rhs) {
  FSpacingMultiplier = ClampedSetting(rhs, 0.001f, 100.0f);
}

} // namespace RVL
