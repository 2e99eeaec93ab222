#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLColor.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObjectProperty.h"

#include <cstdint>

namespace RVL {

class PScene;

// The scene's "global_settings" block: gamma, bailouts, trace limits, the intersection stack,
// the wave count, the noise generator, the character set, the ambient light and the iridescence
// wavelengths. Only the scene takes it, at most one. Exported through the scene it also carries
// the scene's radiosity and photons blocks.
//
// The setters keep every number in range by clamping; Load passes the numbers of a file through
// the same setters, so a damaged file cannot leave a value POV-Ray refuses.
class TAVREL3D_KERNEL_API PGlobalSettings : public PObjectProperty {
public:
  // POV-Ray's generator number.
  enum Noise_Generator : std::int8_t { ngOriginal = 1, ngRangeCorrected = 2, ngPerlin = 3 };
  enum Global_Charset : std::int8_t { gcAscii = 0, gcUtf8 = 1, gcSys = 2 };

  class TAVREL3D_KERNEL_API PInterface : public PObjectProperty::PInterface {
  public:
    PInterface(PGlobalSettings &AOwner, const PObjectPropertyInterfaceInfo &AInfo);
    // Bound to AOwner, with rhs's class information.
    PInterface(PGlobalSettings &AOwner, const PInterface &rhs);
    PInterface(const PInterface &) = delete;
    PInterface &operator=(const PInterface &) = delete;
    ~PInterface() override;

    PGlobalSettings *Owner() const override;
    void InsertTo(PObject::PInterface &Parent) override;
    Insert_Result CanInsertTo(PObject::PInterface &Parent) override;

  private:
    PGlobalSettings &FOwner;
  };

  explicit PGlobalSettings(const PObjectPropertyInterfaceInfo &AInfo);
  // Every value and both colours; no parent.
  PGlobalSettings(const PGlobalSettings &rhs);
  PGlobalSettings &operator=(const PGlobalSettings &) = delete;
  ~PGlobalSettings() noexcept(false) override;

  std::uint32_t Identifier() const override;
  void Save(PFiler &filer) const override;
  // The numbers go through their setters (the noise generator and the character set keep the low
  // byte of the integer read); the flag and the colours are stored as read.
  void Load(PFiler &filer) override;
  PInterface &Interface() override;
  // The block alone, without radiosity or photons.
  void ExportPov(PPovStream &S) const override;
  // The block with, when Scene is given, the scene's radiosity and photons blocks inside it.
  void ExportPov(const PScene *Scene, PPovStream &S) const;
  PObjectProperty *Clone() const override;

  bool HfGray16() const { return FHfGray16; }
  void SetHfGray16(bool rhs) { FHfGray16 = rhs; }
  // 1 .. 3.
  Noise_Generator NoiseGenerator() const { return FNoiseGenerator; }
  void SetNoiseGenerator(Noise_Generator rhs);
  // 0 .. 2.
  Global_Charset Charset() const { return FCharset; }
  void SetCharset(Global_Charset rhs);
  // 0 .. 1000; 64, POV-Ray's own default, is not written.
  int MaxIntersections() const { return FMaxIntersections; }
  void SetMaxIntersections(int rhs);
  // 0 .. 256.
  int MaxTraceLevel() const { return FMaxTraceLevel; }
  void SetMaxTraceLevel(int rhs);
  // 0 .. 50.
  int NumberOfWaves() const { return FNumberOfWaves; }
  void SetNumberOfWaves(int rhs);
  // 0 .. 100.
  float AdcBailout() const { return FAdcBailout; }
  void SetAdcBailout(float rhs);
  // 0 .. 10.
  float AssumedGamma() const { return FAssumedGamma; }
  void SetAssumedGamma(float rhs);

private:
  bool FHfGray16;
  Noise_Generator FNoiseGenerator;
  Global_Charset FCharset;
  int FMaxIntersections;
  int FMaxTraceLevel;
  int FNumberOfWaves;
  float FAdcBailout;
  float FAssumedGamma;
  PInterface FInterface;

public:
  PColor IridWavelength;
  PColor AmbientLight;
};

} // namespace RVL
