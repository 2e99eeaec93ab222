#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObjectProperty.h"

#include <cstdint>
#include <string>

namespace RVL {

// The scene-wide photon settings, POV-Ray's "photons" block inside "global_settings". Only the
// scene takes it, at most one. The photon amount is given either by count or by spacing; the map
// is either saved to a file or loaded from one, never both. The setters keep the numbers in range
// by clamping; Load stores what the file holds.
class TAVREL3D_KERNEL_API PPhotonMap : public PObjectProperty {
public:
  class TAVREL3D_KERNEL_API PInterface : public PObjectProperty::PInterface {
  public:
    PInterface(PPhotonMap &AOwner, const PObjectPropertyInterfaceInfo &AInfo);
    // Bound to AOwner, with rhs's class information.
    PInterface(PPhotonMap &AOwner, const PInterface &rhs);
    PInterface(const PInterface &) = delete;
    PInterface &operator=(const PInterface &) = delete;
    ~PInterface() override;

    PPhotonMap *Owner() const override;
    void InsertTo(PObject::PInterface &Parent) override;
    Insert_Result CanInsertTo(PObject::PInterface &Parent) override;

  private:
    PPhotonMap &FOwner;
  };

  explicit PPhotonMap(const PObjectPropertyInterfaceInfo &AInfo);
  // Every value; no parent.
  PPhotonMap(const PPhotonMap &rhs);
  PPhotonMap &operator=(const PPhotonMap &) = delete;
  ~PPhotonMap() noexcept(false) override;

  std::uint32_t Identifier() const override;
  void Save(PFiler &filer) const override;
  // Older layouts: up to version 10101 the gather and media counts are floats (truncated toward
  // zero); up to 10110 the last three radius values and the two use flags are absent (the
  // values stay as they are, both flags become true).
  void Load(PFiler &filer) override;
  PInterface &Interface() override;
  // The "photons" block; while the map is loaded from a file, only the load_file line.
  void ExportPov(PPovStream &S) const override;
  PObjectProperty *Clone() const override;

  std::string SaveFileName() const { return FSaveFileName; }
  void SetSaveFileName(const std::string &rhs) { FSaveFileName = rhs; }
  std::string LoadFileName() const { return FLoadFileName; }
  void SetLoadFileName(const std::string &rhs) { FLoadFileName = rhs; }
  // Setting either file flag clears the other; clearing one leaves the other alone.
  bool SaveToFileFlag() const { return FSaveToFileFlag; }
  void SetSaveToFileFlag(bool rhs);
  bool LoadFromFileFlag() const { return FLoadFromFileFlag; }
  void SetLoadFromFileFlag(bool rhs);
  // True: the amount is given by count; false: by spacing.
  bool UseCountFlag() const { return FUseCountFlag; }
  void SetUseCountFlag(bool rhs) { FUseCountFlag = rhs; }
  bool UseMaxTraceLevelFlag() const { return FUseMaxTraceLevelFlag; }
  void SetUseMaxTraceLevelFlag(bool rhs) { FUseMaxTraceLevelFlag = rhs; }
  bool UseADCBailoutFlag() const { return FUseADCBailoutFlag; }
  void SetUseADCBailoutFlag(bool rhs) { FUseADCBailoutFlag = rhs; }

  // 1 .. 1000000.
  int Count() const { return FCount; }
  void SetCount(int rhs);
  // 0 .. 256.
  int MaxTraceLevel() const { return FMaxTraceLevel; }
  void SetMaxTraceLevel(int rhs);
  // 0.001 .. 1000000.
  float Spacing() const { return FSpacing; }
  void SetSpacing(float rhs);
  // 0 .. 1000000 each; a max gather below the min gather is written as the min gather.
  int MinGather() const { return FMinGather; }
  void SetMinGather(int rhs);
  int MaxGather() const { return FMaxGather; }
  void SetMaxGather(int rhs);
  // 0 .. 1000000.
  int MaxSteps() const { return FMaxSteps; }
  void SetMaxSteps(int rhs);
  // 0.001 .. 100.
  float Factor() const { return FFactor; }
  void SetFactor(float rhs);
  // 0 .. 10.
  float Jitter() const { return FJitter; }
  void SetJitter(float rhs);
  // 0 .. 1.
  float AdcBailout() const { return FAdcBailout; }
  void SetAdcBailout(float rhs);
  // 0 .. 1.
  float AutoStop() const { return FAutoStop; }
  void SetAutoStop(float rhs);
  // 0 .. 1.
  float PercentIncrease() const { return FPercentIncrease; }
  void SetPercentIncrease(float rhs);
  // 0 .. 1000.
  float ExpandMin() const { return FExpandMin; }
  void SetExpandMin(float rhs);
  // 0 .. 1000000.
  float Radius() const { return FRadius; }
  void SetRadius(float rhs);
  // 0.001 .. 100.
  float RadiusMultiplier() const { return FRadiusMultiplier; }
  void SetRadiusMultiplier(float rhs);
  // 0 .. 1000000.
  float MediaRadius() const { return FMediaRadius; }
  void SetMediaRadius(float rhs);
  // 0.001 .. 100.
  float MediaRadiusMultiplier() const { return FMediaRadiusMultiplier; }
  void SetMediaRadiusMultiplier(float rhs);

private:
  bool FSaveToFileFlag;
  bool FLoadFromFileFlag;
  bool FUseCountFlag;
  bool FUseMaxTraceLevelFlag;
  bool FUseADCBailoutFlag;
  int FCount;
  int FMaxTraceLevel;
  float FSpacing;
  int FMinGather;
  int FMaxGather;
  int FMaxSteps;
  float FFactor;
  float FJitter;
  float FAdcBailout;
  float FAutoStop;
  float FPercentIncrease;
  float FExpandMin;
  float FRadius;
  float FRadiusMultiplier;
  float FMediaRadius;
  float FMediaRadiusMultiplier;
  std::string FSaveFileName;
  std::string FLoadFileName;
  PInterface FInterface;
};

} // namespace RVL
