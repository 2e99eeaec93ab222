/*
 * Stores a repetition of the pattern along one axis and exports it as one warp block. The width
 * and axis are always exported, while the offset and flips appear just when they matter. SetWidth
 * keeps the width away from zero, but Load assigns the stored width directly and does not pass
 * through it.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLWarpRepeat.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <algorithm>

namespace RVL {

PWarpRepeat::PInterface::PInterface(PWarpRepeat &AOwner, const POpticalInterfaceInfo &AInfo)
    : PWarp::PInterface(AInfo), FOwner(AOwner) {}

PWarpRepeat::PInterface::PInterface(PWarpRepeat &AOwner, const PInterface &rhs)
    : PWarp::PInterface(rhs), FOwner(AOwner) {}

PWarpRepeat::PInterface::~PInterface() {}

PWarpRepeat *PWarpRepeat::PInterface::Owner() const { return &FOwner; }

void PWarpRepeat::PInterface::InsertTo(int Index, POptical::PInterface &Target) {
  Target.InsertWarpRepeat(Index, FOwner);
}

InsertResult PWarpRepeat::PInterface::CanInsertTo(int Index, POptical::PInterface &Target) {
  return Target.CanInsertWarpRepeat(Index, FOwner);
}

PWarpRepeat::PWarpRepeat(const POpticalInterfaceInfo &AInfo)
    : FAxis(caX), FFlipX(false), FFlipY(false), FFlipZ(false), FWidth(1.0f),
      FInterface(*this, AInfo) {}

// Copies the width as it stands, without the limits of SetWidth.
PWarpRepeat::PWarpRepeat(const PWarpRepeat &rhs)
    : PWarp(rhs), FAxis(rhs.FAxis), FFlipX(rhs.FFlipX), FFlipY(rhs.FFlipY), FFlipZ(rhs.FFlipZ),
      FWidth(rhs.FWidth), FInterface(*this, rhs.FInterface), Offset(rhs.Offset) {}

PWarpRepeat::~PWarpRepeat() noexcept(false) {}

std::uint32_t PWarpRepeat::Identifier() const { return idWarpRepeat; }

void PWarpRepeat::Save(PFiler &filer) const {
  PWarp::Save(filer);
  filer << static_cast<int>(FAxis) << FFlipX << FFlipY << FFlipZ << FWidth << Offset;
}

void PWarpRepeat::Load(PFiler &filer) {
  PWarp::Load(filer);
  int StoredAxis = 0;
  filer >> StoredAxis >> FFlipX >> FFlipY >> FFlipZ >> FWidth >> Offset;
  // An int was stored, so it is narrowed to the byte-sized enumeration: 1 gives caY, and 5 stays
  // 5, which ExportPov has no case for.
  FAxis = static_cast<Cartesian_Axis>(static_cast<std::uint8_t>(StoredAxis));
}

void PWarpRepeat::ExportPov(PPovStream &S) const {
  S.Indent() << kwWarp << " {\n";
  ++S.IndentLevel;
  S.Indent().FieldWidth(8) << kwRepeat;
  // The vector is written as a product: width 2.5 along caY gives 2.5* followed by the y keyword.
  S << FWidth << "*";
  switch (FAxis) {
  case caX:
    S << kwX;
    break;
  case caY:
    S << kwY;
    break;
  case caZ:
    S << kwZ;
    break;
  default:
    RVL_CHECK_TEXT(false, "false && \"not here\"");
  }
  S << "\n";
  // Tiny offsets count as none: a length of 0.0005 is left out, 0.01 is written.
  if (Offset.Length() > 0.001) {
    S.Indent().FieldWidth(8) << kwOffset;
    S << Offset << "\n";
  }
  // One flipped axis is enough to write all three components, since the flip is given as a vector.
  if (FFlipX || FFlipY || FFlipZ) {
    S.Indent().FieldWidth(8) << kwFlip;
    S << "<" << FFlipX << "," << FFlipY << "," << FFlipZ << ">\n";
  }
  --S.IndentLevel;
  S.Indent() << "}\n";
}

// 0.0002 becomes 0.001 and -0.0002 becomes -0.001. Zero after a width of -3 gives -0.001; a NaN
// fails both comparisons and takes that last branch too.
void PWarpRepeat::SetWidth(float rhs) {
  if (rhs > 0)
    FWidth = std::max(rhs, 0.001f);
  else if (rhs < 0)
    FWidth = std::min(rhs, -0.001f);
  else
    FWidth = FWidth < 0 ? -0.001f : 0.001f;
}

PWarpRepeat *PWarpRepeat::Clone() const { return new PWarpRepeat(*this); }

} // namespace RVL
