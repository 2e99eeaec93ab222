/*
 * Describes how pattern space is wrapped onto a shape, stores that choice through a filer and
 * exports it as one warp block. The mapping kind decides which of the other fields reach the scene
 * text, while Save and Load carry all of them whatever the kind. Switching the kind back and forth
 * therefore loses no setting.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLWarpMapping.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

PWarpMapping::PInterface::PInterface(PWarpMapping &AOwner, const POpticalInterfaceInfo &AInfo)
    : PWarp::PInterface(AInfo), FOwner(AOwner) {}

PWarpMapping::PInterface::PInterface(PWarpMapping &AOwner, const PInterface &rhs)
    : PWarp::PInterface(rhs), FOwner(AOwner) {}

PWarpMapping::PInterface::~PInterface() {}

PWarpMapping *PWarpMapping::PInterface::Owner() const { return &FOwner; }

// Selects the mapping-warp call of the target, so code that holds a base interface need not know
// the concrete type.
void PWarpMapping::PInterface::InsertTo(int Index, POptical::PInterface &Target) {
  Target.InsertWarpMapping(Index, FOwner);
}

InsertResult PWarpMapping::PInterface::CanInsertTo(int Index, POptical::PInterface &Target) {
  return Target.CanInsertWarpMapping(Index, FOwner);
}

PWarpMapping::PWarpMapping(const POpticalInterfaceInfo &AInfo)
    : FMapping(wmCylindrical), FDistExp(0.0f), FMajorRadius(1.0f), FInterface(*this, AInfo),
      Orientation(0, 0, 1) {}

PWarpMapping::PWarpMapping(const PWarpMapping &rhs)
    : PWarp(rhs), FMapping(rhs.FMapping), FDistExp(rhs.FDistExp), FMajorRadius(rhs.FMajorRadius),
      FInterface(*this, rhs.FInterface), Orientation(rhs.Orientation) {}

PWarpMapping::~PWarpMapping() noexcept(false) {}

std::uint32_t PWarpMapping::Identifier() const { return idWarpMapping; }

void PWarpMapping::Save(PFiler &filer) const {
  PWarp::Save(filer);
  // The kind is one byte in memory but is written as an int, so Load has to read an int as well.
  filer << static_cast<int>(FMapping) << FDistExp << FMajorRadius << Orientation;
}

void PWarpMapping::Load(PFiler &filer) {
  PWarp::Load(filer);
  int StoredMapping = 0;
  filer >> StoredMapping >> FDistExp >> FMajorRadius >> Orientation;
  // The kind is assigned after the whole read, and just the low byte is kept: 2 gives wmSpherical,
  // 7 stays 7 and matches no case in ExportPov.
  FMapping = static_cast<Warp_Mapping>(static_cast<std::uint8_t>(StoredMapping));
}

void PWarpMapping::ExportPov(PPovStream &S) const {
  S.Indent() << kwWarp << " {\n";
  ++S.IndentLevel;
  switch (FMapping) {
  case wmCylindrical:
    S.Indent() << kwCylindrical << "\n";
    break;
  case wmPlanar:
    S.Indent() << kwPlanar << "\n";
    break;
  case wmSpherical:
    S.Indent() << kwSpherical << "\n";
    break;
  case wmToroidal:
    S.Indent() << kwToroidal << "\n";
    break;
  default:
    RVL_UNREACHABLE();
  }
  // A planar mapping takes its vector and number without keywords, on one line: the default
  // orientation with FDistExp 2 gives the vector, a comma and 2. The other kinds name each value.
  if (FMapping == wmPlanar) {
    S.Indent() << Orientation << "," << FDistExp << "\n";
  } else {
    S.Indent() << kwOrientation << " " << Orientation << "\n";
    S.Indent() << kwDistExp << " " << FDistExp << "\n";
    // The major radius has a meaning for the torus alone, so the other kinds leave it out.
    if (FMapping == wmToroidal)
      S.Indent() << kwMajorRadius << " " << FMajorRadius << "\n";
  }
  --S.IndentLevel;
  S.Indent() << "}\n";
}

PWarpMapping *PWarpMapping::Clone() const { return new PWarpMapping(*this); }

} // namespace RVL
