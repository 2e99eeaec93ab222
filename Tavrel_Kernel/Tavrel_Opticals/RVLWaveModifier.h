#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalAttributeModifier.h"

#include <cstdint>

namespace RVL {

// The wave form, frequency, phase and noise generator of a body, written after the body's
// pattern and map.
class TAVREL3D_KERNEL_API PWaveModifier : public POpticalAttributeModifier {
public:
  enum Wave_Form : std::uint8_t {
    wfRampWave = 0,
    wfTriangleWave = 1,
    wfSineWave = 2,
    wfScallopWave = 3,
    wfCubicWave = 4,
    wfPolyWave = 5
  };
  // Written one higher, as POV-Ray numbers its generators.
  enum Noise_Generator : std::uint8_t { ngPov31 = 0, ngPov31Squeezed = 1, ngPerlin = 2 };

  class TAVREL3D_KERNEL_API PInterface : public POpticalAttributeModifier::PInterface {
  public:
    PInterface(PWaveModifier &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PWaveModifier &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PWaveModifier *Owner() const override;
    // Through the target's wave-modifier pair.
    void InsertTo(int Index, POptical::PInterface &Target) override;
    InsertResult CanInsertTo(int Index, POptical::PInterface &Target) override;

  private:
    PWaveModifier &FOwner;
  };

  // Phase 0, frequency 1, exponent 1, the POV-Ray 3.1 generator, triangle wave.
  explicit PWaveModifier(const POpticalInterfaceInfo &AInfo);
  PWaveModifier(const PWaveModifier &rhs);
  ~PWaveModifier() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The base, then the generator and the form as ints, phase, frequency and exponent, then
  // whether the generator was given (a bool that older files lack: theirs was).
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  // A form outside the enumeration (only a damaged file holds one) fails the check
  // false && "not here" after the frequency and phase lines.
  void ExportPov(PPovStream &S) const override;
  PWaveModifier *Clone() const override;

  float Phase() const { return FPhase; }
  void SetPhase(float rhs) { FPhase = rhs; }
  float Frequency() const { return FFrequency; }
  void SetFrequency(float rhs) { FFrequency = rhs; }
  float WaveExponent() const { return FWaveExponent; }
  void SetWaveExponent(float rhs) { FWaveExponent = rhs; }
  Noise_Generator NoiseGenerator() const { return FNoiseGenerator; }
  // Setting a generator also marks it given.
  void SetNoiseGenerator(Noise_Generator rhs) {
    FNoiseGenerator = rhs;
    FNoiseGeneratorGiven = true;
  }
  // Whether the script names the generator (true for a new modifier); without one the pattern
  // takes the scene's global generator, and no noise_generator line is written.
  bool NoiseGeneratorGiven() const { return FNoiseGeneratorGiven; }
  void SetNoiseGeneratorGiven(bool rhs) { FNoiseGeneratorGiven = rhs; }
  Wave_Form WaveForm() const { return FWaveForm; }
  void SetWaveForm(Wave_Form rhs) { FWaveForm = rhs; }

private:
  float FPhase;
  float FFrequency;
  float FWaveExponent;
  Noise_Generator FNoiseGenerator;
  bool FNoiseGeneratorGiven;
  Wave_Form FWaveForm;
  PInterface FInterface;
};

} // namespace RVL
