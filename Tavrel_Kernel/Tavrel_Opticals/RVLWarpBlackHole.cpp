/*
 * Stores the settings of a black-hole warp, moves them through a filer and writes them as one warp
 * block. The flags and numbers sit behind accessors while the three vectors are public, and both
 * groups travel together in Save, Load and the copy constructor. A new field therefore has to be
 * added to all three, in the same position for Save and Load.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLWarpBlackHole.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

PWarpBlackHole::PInterface::PInterface(PWarpBlackHole &AOwner, const POpticalInterfaceInfo &AInfo)
    : PWarp::PInterface(AInfo), FOwner(AOwner) {}

// FOwner is a reference and cannot be rebound later, so the copy has to name its new owner here.
PWarpBlackHole::PInterface::PInterface(PWarpBlackHole &AOwner, const PInterface &rhs)
    : PWarp::PInterface(rhs), FOwner(AOwner) {}

PWarpBlackHole::PInterface::~PInterface() {}

PWarpBlackHole *PWarpBlackHole::PInterface::Owner() const { return &FOwner; }

void PWarpBlackHole::PInterface::InsertTo(int Index, POptical::PInterface &Target) {
  Target.InsertWarpBlackHole(Index, FOwner);
}

InsertResult PWarpBlackHole::PInterface::CanInsertTo(int Index, POptical::PInterface &Target) {
  return Target.CanInsertWarpBlackHole(Index, FOwner);
}

PWarpBlackHole::PWarpBlackHole(const POpticalInterfaceInfo &AInfo)
    : FRepeatFlag(false), FInverseFlag(false), FRadius(1.0f), FStrength(1.0f), FFallOff(1.0f),
      FInterface(*this, AInfo) {}

// Passing *this with rhs.FInterface makes Owner() of the clone return the clone, not rhs.
PWarpBlackHole::PWarpBlackHole(const PWarpBlackHole &rhs)
    : PWarp(rhs), FRepeatFlag(rhs.FRepeatFlag), FInverseFlag(rhs.FInverseFlag),
      FRadius(rhs.FRadius), FStrength(rhs.FStrength), FFallOff(rhs.FFallOff),
      FInterface(*this, rhs.FInterface), Repeat(rhs.Repeat), Turbulence(rhs.Turbulence),
      Location(rhs.Location) {}

PWarpBlackHole::~PWarpBlackHole() noexcept(false) {}

std::uint32_t PWarpBlackHole::Identifier() const { return idWarpBlackHole; }

void PWarpBlackHole::Save(PFiler &filer) const {
  PWarp::Save(filer);
  filer << FRepeatFlag << FInverseFlag << FRadius << FStrength << FFallOff << Repeat << Turbulence
        << Location;
}

void PWarpBlackHole::Load(PFiler &filer) {
  PWarp::Load(filer);
  filer >> FRepeatFlag >> FInverseFlag >> FRadius >> FStrength >> FFallOff >> Repeat >>
      Turbulence >> Location;
}

// The default object gives the location, radius, strength and falloff lines and no more, since
// both flags are false.
void PWarpBlackHole::ExportPov(PPovStream &S) const {
  S.Indent().FieldWidth(5) << kwWarp;
  S << "{\n";
  ++S.IndentLevel;
  S.Indent().FieldWidth(12) << kwBlackHole;
  // The comma separates the centre vector from the radius that follows it on the same line.
  S << Location << " ," << FRadius << "\n";
  S.Indent().FieldWidth(12) << kwStrength;
  S << FStrength << "\n";
  S.Indent().FieldWidth(12) << kwFalloff;
  S << FFallOff << "\n";
  if (FInverseFlag)
    S.Indent() << kwInverse << "\n";
  // Repeat and Turbulence are exported just when the flag is set; their values stay in the object
  // and in the saved file either way.
  if (FRepeatFlag) {
    S.Indent().FieldWidth(12) << kwRepeat;
    S << Repeat << "\n";
    S.Indent().FieldWidth(12) << kwTurbulence;
    S << Turbulence << "\n";
  }
  --S.IndentLevel;
  S.Indent() << "}\n";
}

PWarpBlackHole *PWarpBlackHole::Clone() const { return new PWarpBlackHole(*this); }

} // namespace RVL
