/*
 * Stores turbulence as one warp among the pattern modifiers and exports it inside a warp block of
 * its own. It holds the same four values, defaults and octave limits as PTurbulence, but derives
 * from PWarp and is inserted through the warp-turbulence calls of a target. Save and Load share
 * one field order, with the base data first.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLWarpTurbulence.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <algorithm>

namespace RVL {

PWarpTurbulence::PInterface::PInterface(PWarpTurbulence &AOwner, const POpticalInterfaceInfo &AInfo)
    : PWarp::PInterface(AInfo), FOwner(AOwner) {}

PWarpTurbulence::PInterface::PInterface(PWarpTurbulence &AOwner, const PInterface &rhs)
    : PWarp::PInterface(rhs), FOwner(AOwner) {}

PWarpTurbulence::PInterface::~PInterface() {}

PWarpTurbulence *PWarpTurbulence::PInterface::Owner() const { return &FOwner; }

// This call is what sets the warp apart from a PTurbulence on insertion, as the target has a
// separate method for each.
void PWarpTurbulence::PInterface::InsertTo(int Index, POptical::PInterface &Target) {
  Target.InsertWarpTurbulence(Index, FOwner);
}

InsertResult PWarpTurbulence::PInterface::CanInsertTo(int Index, POptical::PInterface &Target) {
  return Target.CanInsertWarpTurbulence(Index, FOwner);
}

PWarpTurbulence::PWarpTurbulence(const POpticalInterfaceInfo &AInfo)
    : FOctaves(6), FLambda(2.0f), FOmega(0.5f), FInterface(*this, AInfo) {}

// The interface is rebuilt around the new object, so the clone and its source can be changed or
// destroyed independently of each other.
PWarpTurbulence::PWarpTurbulence(const PWarpTurbulence &rhs)
    : PWarp(rhs), FOctaves(rhs.FOctaves), FLambda(rhs.FLambda), FOmega(rhs.FOmega),
      FInterface(*this, rhs.FInterface), Turbulence(rhs.Turbulence) {}

PWarpTurbulence::~PWarpTurbulence() noexcept(false) {}

std::uint32_t PWarpTurbulence::Identifier() const { return idWarpTurbulence; }

void PWarpTurbulence::Save(PFiler &filer) const {
  PWarp::Save(filer);
  filer << FOctaves << FLambda << FOmega << Turbulence;
}

void PWarpTurbulence::Load(PFiler &filer) {
  PWarp::Load(filer);
  // Octaves are stored as read, so a value of 12 in the file stays 12 until SetOctaves is called.
  filer >> FOctaves >> FLambda >> FOmega >> Turbulence;
}

void PWarpTurbulence::ExportPov(PPovStream &S) const {
  S.Indent() << kwWarp << " {\n";
  // Raised for the four inner lines and lowered before the closing brace, so the brace lines up
  // with the warp keyword.
  ++S.IndentLevel;
  S.Indent() << kwTurbulence << " " << Turbulence << "\n";
  S.Indent() << kwOctaves << " " << FOctaves << "\n";
  S.Indent() << kwLambda << " " << FLambda << "\n";
  S.Indent() << kwOmega << " " << FOmega << "\n";
  --S.IndentLevel;
  S.Indent() << "}\n";
}

// The inner min caps at 10, then the outer max lifts to 1: -4 gives 1, 15 gives 10.
void PWarpTurbulence::SetOctaves(int rhs) { FOctaves = std::max(1, std::min(rhs, 10)); }

PWarpTurbulence *PWarpTurbulence::Clone() const { return new PWarpTurbulence(*this); }

} // namespace RVL
