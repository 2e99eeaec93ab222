#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObjectProperty.h"

#include <cstdint>
#include <string>

namespace RVL {

// The scene's radiosity settings, POV-Ray's "radiosity" block inside "global_settings". Only the
// scene takes it, at most one. The setters keep the numbers in range by clamping; Load stores
// what the file holds.
class TAVREL3D_KERNEL_API PRadiosity : public PObjectProperty {
public:
  class TAVREL3D_KERNEL_API PInterface : public PObjectProperty::PInterface {
  public:
    PInterface(PRadiosity &AOwner, const PObjectPropertyInterfaceInfo &AInfo);
    // Bound to AOwner, with rhs's class information.
    PInterface(PRadiosity &AOwner, const PInterface &rhs);
    PInterface(const PInterface &) = delete;
    PInterface &operator=(const PInterface &) = delete;
    ~PInterface() override;

    PRadiosity *Owner() const override;
    void InsertTo(PObject::PInterface &Parent) override;
    Insert_Result CanInsertTo(PObject::PInterface &Parent) override;

  private:
    PRadiosity &FOwner;
  };

  explicit PRadiosity(const PObjectPropertyInterfaceInfo &AInfo);
  // Every value; no parent.
  PRadiosity(const PRadiosity &rhs);
  PRadiosity &operator=(const PRadiosity &) = delete;
  ~PRadiosity() noexcept(false) override;

  std::uint32_t Identifier() const override;
  void Save(PFiler &filer) const override;
  // Files of version 10101 or below hold a retired flag after the always-sample flag, skipped.
  void Load(PFiler &filer) override;
  PInterface &Interface() override;
  // The "radiosity" block; the file lines only for the flags that are set.
  void ExportPov(PPovStream &S) const override;
  PObjectProperty *Clone() const override;

  // The file names are written only while their flags are set; the two flags are independent.
  std::string SaveFileName() const { return FSaveFileName; }
  void SetSaveFileName(const std::string &rhs) { FSaveFileName = rhs; }
  std::string LoadFileName() const { return FLoadFileName; }
  void SetLoadFileName(const std::string &rhs) { FLoadFileName = rhs; }
  bool NormalFlag() const { return FNormalFlag; }
  void SetNormalFlag(bool rhs) { FNormalFlag = rhs; }
  bool MediaFlag() const { return FMediaFlag; }
  void SetMediaFlag(bool rhs) { FMediaFlag = rhs; }
  bool AlwaysSampleFlag() const { return FAlwaysSampleFlag; }
  void SetAlwaysSampleFlag(bool rhs) { FAlwaysSampleFlag = rhs; }
  bool SaveToFileFlag() const { return FSaveToFileFlag; }
  void SetSaveToFileFlag(bool rhs) { FSaveToFileFlag = rhs; }
  bool LoadFromFileFlag() const { return FLoadFromFileFlag; }
  void SetLoadFromFileFlag(bool rhs) { FLoadFromFileFlag = rhs; }

  // 1 .. 1600.
  int Count() const { return FCount; }
  void SetCount(int rhs);
  // 1 .. 20.
  int RecursionLimit() const { return FRecursionLimit; }
  void SetRecursionLimit(int rhs);
  // 1 .. 20.
  int NearestCount() const { return FNearestCount; }
  void SetNearestCount(int rhs);
  // 0 .. 100.
  float AdcBailout() const { return FAdcBailout; }
  void SetAdcBailout(float rhs);
  // 0 .. 100.
  float Brightness() const { return FBrightness; }
  void SetBrightness(float rhs);
  // 0.001 .. 10.
  float ErrorBound() const { return FErrorBound; }
  void SetErrorBound(float rhs);
  // 0 .. 1.
  float GrayThreshold() const { return FGrayThreshold; }
  void SetGrayThreshold(float rhs);
  // 0.001 .. 1.
  float LowErrorFactor() const { return FLowErrorFactor; }
  void SetLowErrorFactor(float rhs);
  // 0 .. 10; written only when at least 0.001 in absolute value.
  float MaxSample() const { return FMaxSample; }
  void SetMaxSample(float rhs);
  // 0 .. 1.
  float MinimumReuse() const { return FMinimumReuse; }
  void SetMinimumReuse(float rhs);
  // 0 .. 1.
  float PretraceEnd() const { return FPretraceEnd; }
  void SetPretraceEnd(float rhs);
  // 0 .. 1.
  float PretraceStart() const { return FPretraceStart; }
  void SetPretraceStart(float rhs);

private:
  std::string FSaveFileName;
  std::string FLoadFileName;
  bool FNormalFlag;
  bool FMediaFlag;
  bool FAlwaysSampleFlag;
  bool FSaveToFileFlag;
  bool FLoadFromFileFlag;
  int FCount;
  int FRecursionLimit;
  int FNearestCount;
  float FAdcBailout;
  float FBrightness;
  float FErrorBound;
  float FGrayThreshold;
  float FLowErrorFactor;
  float FMaxSample;
  float FMinimumReuse;
  float FPretraceEnd;
  float FPretraceStart;
  PInterface FInterface;
};

} // namespace RVL
