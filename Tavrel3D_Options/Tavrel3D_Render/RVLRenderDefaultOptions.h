#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomOptions.h"

#include <cstdint>

namespace RVL {

// "Animation": the frame range of a render when the scene has no render settings of its own.
class TRVLRenderAnimationDefaultOptions : public TRVLCustomOptions {
public:
  TRVLRenderAnimationDefaultOptions();
  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;
  void Reset() override;

  int InitialFrame() const { return FInitialFrame; }
  // Kept within 0 .. 10000.
  void SetInitialFrame(int rhs);
  int FinalFrame() const { return FFinalFrame; }
  // Kept within 0 .. 10000.
  void SetFinalFrame(int rhs);

private:
  int FInitialFrame = 0;
  int FFinalFrame = 0;
};

// "Anti-aliasing": the anti-aliasing of a render by default.
class TRVLRenderAntiAliasDefaultOptions : public TRVLCustomOptions {
public:
  enum Sampling_Method : std::int8_t { smAdaptiveNonRecursive = 1, smAdaptiveRecursive = 2 };

  TRVLRenderAntiAliasDefaultOptions();
  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;
  void Reset() override;

  bool EnableAntiAlias() const { return FEnableAntiAlias; }
  void SetEnableAntiAlias(bool rhs) { FEnableAntiAlias = rhs; }
  bool EnableJitter() const { return FEnableJitter; }
  void SetEnableJitter(bool rhs) { FEnableJitter = rhs; }
  float JitterAmount() const { return FJitterAmount; }
  // Negative values and NaN become 0, values above 4 become 4.
  void SetJitterAmount(float rhs);
  float Threshold() const { return FThreshold; }
  // Negative values and NaN become 0, values above 3 become 3.
  void SetThreshold(float rhs);
  Sampling_Method SamplingMethod() const { return FSamplingMethod; }
  // Fails a check for a method other than 1 or 2.
  void SetSamplingMethod(Sampling_Method rhs);
  unsigned char Depth() const { return FDepth; }
  // Kept within 2 .. 9.
  void SetDepth(unsigned char rhs);

private:
  bool FEnableAntiAlias = false;
  bool FEnableJitter = false;
  float FJitterAmount = 1.0f;
  float FThreshold = 0.3f;
  Sampling_Method FSamplingMethod = smAdaptiveNonRecursive;
  unsigned char FDepth = 3;
};

// "Output": image size, aspect handling and output file of a render by default.
class TRVLRenderOutputDefaultOptions : public TRVLCustomOptions {
public:
  enum Deforming_Strategy : std::int8_t {
    dsPreserveAspectRatio = 0,
    dsAdjustAspectRatio = 1,
    dsAllowDeformation = 2
  };
  enum File_Type : std::int8_t { ftBmp = 0, ftTgaRle = 1, ftTga = 2, ftPpm = 3, ftPng = 4 };

  TRVLRenderOutputDefaultOptions();
  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;
  void Reset() override;

  unsigned int Width() const { return FWidth; }
  // Kept within 8 .. 16384.
  void SetWidth(unsigned int rhs);
  unsigned int Height() const { return FHeight; }
  // Kept within 8 .. 16384.
  void SetHeight(unsigned int rhs);
  Deforming_Strategy DeformingStrategy() const { return FDeformingStrategy; }
  // Fails a check outside 0 .. 2.
  void SetDeformingStrategy(Deforming_Strategy rhs);
  File_Type FileType() const { return FFileType; }
  // Fails a check outside 0 .. 4.
  void SetFileType(File_Type rhs);
  float CameraAspectRatio() const { return FCameraAspectRatio; }
  // 0.001 and above is kept; anything else (NaN too) becomes -1.
  void SetCameraAspectRatio(float rhs);
  bool OutputAlphaChannel() const { return FOutputAlphaChannel; }
  void SetOutputAlphaChannel(bool rhs) { FOutputAlphaChannel = rhs; }
  bool SaveImage() const { return FSaveImage; }
  void SetSaveImage(bool rhs) { FSaveImage = rhs; }

private:
  unsigned int FWidth = 320;
  unsigned int FHeight = 240;
  Deforming_Strategy FDeformingStrategy = dsPreserveAspectRatio;
  File_Type FFileType = ftBmp;
  float FCameraAspectRatio = 4.0f / 3.0f;
  bool FOutputAlphaChannel = false;
  bool FSaveImage = true;
};

// "Quick render": the reduced settings of a quick render. The two flags are stored in the
// registry in their positive sense ("Anti-alias", "Save Image").
class TRVLQuickRenderDefaultOptions : public TRVLCustomOptions {
public:
  TRVLQuickRenderDefaultOptions();
  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;
  void Reset() override;

  int Quality() const { return FQuality; }
  // Fails a check outside 1 .. 7.
  void SetQuality(int rhs);
  bool DoNotUseAntiAlias() const { return FDoNotUseAntiAlias; }
  void SetDoNotUseAntiAlias(bool rhs) { FDoNotUseAntiAlias = rhs; }
  bool DoNotSaveImage() const { return FDoNotSaveImage; }
  void SetDoNotSaveImage(bool rhs) { FDoNotSaveImage = rhs; }

private:
  unsigned char FQuality = 3;
  bool FDoNotUseAntiAlias = true;
  bool FDoNotSaveImage = true;
};

// "Render default options": the container of the four default sets; no values of its own.
class TRVLRenderDefaultOptions : public TRVLCustomOptions {
public:
  TRVLRenderDefaultOptions();
  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;
  int HelpId() const override { return 11200; }

  TRVLRenderAnimationDefaultOptions *AnimationDefaultOptions() { return FAnimation; }
  const TRVLRenderAnimationDefaultOptions *AnimationDefaultOptions() const { return FAnimation; }
  TRVLRenderOutputDefaultOptions *OutputDefaultOptions() { return FOutput; }
  const TRVLRenderOutputDefaultOptions *OutputDefaultOptions() const { return FOutput; }
  TRVLRenderAntiAliasDefaultOptions *AntiAliasDefaultOptions() { return FAntiAlias; }
  const TRVLRenderAntiAliasDefaultOptions *AntiAliasDefaultOptions() const { return FAntiAlias; }
  TRVLQuickRenderDefaultOptions *QuickRenderDefaultOptions() { return FQuickRender; }
  const TRVLQuickRenderDefaultOptions *QuickRenderDefaultOptions() const { return FQuickRender; }

private:
  TRVLRenderAnimationDefaultOptions *FAnimation;
  TRVLRenderOutputDefaultOptions *FOutput;
  TRVLRenderAntiAliasDefaultOptions *FAntiAlias;
  TRVLQuickRenderDefaultOptions *FQuickRender;
};

} // namespace RVL
