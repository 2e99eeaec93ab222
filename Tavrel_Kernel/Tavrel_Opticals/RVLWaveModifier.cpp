/*
 * Keeps the wave settings of an optical body and moves them between memory, the scene file and the
 * POV-Ray script. The nested interface object holds a reference to its modifier and asks the
 * target's interface to insert it, so the target decides whether and where it fits. Save and Load
 * must agree on field order. ExportPov turns the same fields into script lines, leaving out those
 * that do not apply.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLWaveModifier.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

PWaveModifier::PInterface::PInterface(PWaveModifier &AOwner, const POpticalInterfaceInfo &AInfo)
    : POpticalAttributeModifier::PInterface(AInfo), FOwner(AOwner) {}

// The owner is passed separately because the reference in rhs names the modifier being copied
// from; taking that one would make the copy insert its source.
PWaveModifier::PInterface::PInterface(PWaveModifier &AOwner, const PInterface &rhs)
    : POpticalAttributeModifier::PInterface(rhs), FOwner(AOwner) {}

PWaveModifier::PInterface::~PInterface() {}

PWaveModifier *PWaveModifier::PInterface::Owner() const { return &FOwner; }

void PWaveModifier::PInterface::InsertTo(int Index, POptical::PInterface &Target) {
  Target.InsertWaveModifier(Index, FOwner);
}

InsertResult PWaveModifier::PInterface::CanInsertTo(int Index, POptical::PInterface &Target) {
  return Target.CanInsertWaveModifier(Index, FOwner);
}

PWaveModifier::PWaveModifier(const POpticalInterfaceInfo &AInfo)
    : FPhase(0.0f), FFrequency(1.0f), FWaveExponent(1.0f), FNoiseGenerator(ngPov31),
      FNoiseGeneratorGiven(true), FWaveForm(wfTriangleWave), FInterface(*this, AInfo) {}

// The interface is built from rhs's interface but bound to this object, so the copy answers for
// itself.
PWaveModifier::PWaveModifier(const PWaveModifier &rhs)
    : POpticalAttributeModifier(rhs), FPhase(rhs.FPhase), FFrequency(rhs.FFrequency),
      FWaveExponent(rhs.FWaveExponent), FNoiseGenerator(rhs.FNoiseGenerator),
      FNoiseGeneratorGiven(rhs.FNoiseGeneratorGiven), FWaveForm(rhs.FWaveForm),
      FInterface(*this, rhs.FInterface) {}

PWaveModifier::~PWaveModifier() noexcept(false) {}

std::uint32_t PWaveModifier::Identifier() const { return idWaveModifier; }

void PWaveModifier::Save(PFiler &filer) const {
  POpticalAttributeModifier::Save(filer);
  filer << static_cast<int>(FNoiseGenerator) << static_cast<int>(FWaveForm) << FPhase << FFrequency
        << FWaveExponent;
  // Last, so that a file without it still reads: older files always wrote the generator.
  filer << FNoiseGeneratorGiven;
}

// Form and generator go through ints because they are stored that way, then are narrowed to a byte
// without a range check. A form such as 9 is therefore kept and only noticed by ExportPov.
void PWaveModifier::Load(PFiler &filer) {
  POpticalAttributeModifier::Load(filer);
  int Generator = 0;
  int Form = 0;
  filer >> Generator >> Form >> FPhase >> FFrequency >> FWaveExponent;
  FNoiseGenerator = static_cast<Noise_Generator>(static_cast<std::uint8_t>(Generator));
  FWaveForm = static_cast<Wave_Form>(static_cast<std::uint8_t>(Form));
  // Set before the optional read, so a chunk that ends here leaves the flag true whatever the
  // object held earlier.
  FNoiseGeneratorGiven = true;
  if (filer.BytesLeftInChunk() >= 2)
    filer >> FNoiseGeneratorGiven;
}

void PWaveModifier::ExportPov(PPovStream &S) const {
  S.Indent() << kwFrequency << " " << FFrequency << "\n";
  S.Indent() << kwPhase << " " << FPhase << "\n";
  // Opens the line that the switch fills with one keyword and the newline after it closes.
  S.Indent();
  switch (FWaveForm) {
  case wfRampWave:
    S << kwRampWave;
    break;
  case wfTriangleWave:
    S << kwTriangleWave;
    break;
  case wfSineWave:
    S << kwSineWave;
    break;
  case wfScallopWave:
    S << kwScallopWave;
    break;
  case wfCubicWave:
    S << kwCubicWave;
    break;
  // The exponent is written for this form only; with the others it stays in the object and in the
  // file but never reaches the script.
  case wfPolyWave:
    S << kwPolyWave << " " << FWaveExponent;
    break;
  default:
    RVL_CHECK_TEXT(false, "false && \"not here\"");
  }
  S << "\n";
  // With ngPerlin, stored as 2, the line ends in 3.
  if (FNoiseGeneratorGiven)
    S.Indent() << kwNoiseGenerator << " " << static_cast<int>(FNoiseGenerator) + 1 << "\n";
}

PWaveModifier *PWaveModifier::Clone() const { return new PWaveModifier(*this); }

} // namespace RVL
