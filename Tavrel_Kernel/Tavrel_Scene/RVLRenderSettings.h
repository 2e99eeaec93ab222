#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObjectProperty.h"

#include <cstdint>

namespace RVL {

// How the scene is rendered: image size, how the camera's aspect ratio follows it,
// anti-aliasing, the output file, the animation frame range, and the quick-render overrides (a
// lower quality, and optionally no anti-aliasing and no saved image). Only the scene takes it,
// at most one. ExportPov writes POV-Ray render options, one "Name = value" line each, as in an
// INI file; the aspect-ratio handling and the frame range are applied by the program instead.
class TAVREL3D_KERNEL_API PRenderSettings : public PObjectProperty {
public:
  enum Deforming_Strategy : std::int8_t {
    dsPreserveCameraAspectRatio = 0,
    dsAdjustCameraAspectRatio = 1,
    dsAllowImageDeformation = 2
  };
  // POV-Ray's sampling method numbers.
  enum Sampling_Method : std::int8_t { smAdaptiveNonRecursive = 1, smAdaptiveRecursive = 2 };
  // Written as POV-Ray's Output_File_Type letters S, C, T, P, N.
  enum Output_File_Type : std::int8_t {
    oftBMP = 0,
    oftTGARLE = 1,
    oftTGA = 2,
    oftPPM = 3,
    oftPNG = 4
  };

  class TAVREL3D_KERNEL_API PInterface : public PObjectProperty::PInterface {
  public:
    PInterface(PRenderSettings &AOwner, const PObjectPropertyInterfaceInfo &AInfo);
    // Bound to AOwner, with rhs's class information.
    PInterface(PRenderSettings &AOwner, const PInterface &rhs);
    PInterface(const PInterface &) = delete;
    PInterface &operator=(const PInterface &) = delete;
    ~PInterface() override;

    PRenderSettings *Owner() const override;
    void InsertTo(PObject::PInterface &Parent) override;
    Insert_Result CanInsertTo(PObject::PInterface &Parent) override;

  private:
    PRenderSettings &FOwner;
  };

  // Quick render is off: a new object renders with its normal settings.
  explicit PRenderSettings(const PObjectPropertyInterfaceInfo &AInfo);
  // Every member, the quick-render flag included; no parent.
  PRenderSettings(const PRenderSettings &rhs);
  PRenderSettings &operator=(const PRenderSettings &) = delete;
  ~PRenderSettings() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // Everything but the quick-render flag, which lasts only while the program runs.
  void Save(PFiler &filer) const override;
  // The three enumerations go through their setters with the low byte of the integer read;
  // everything else is stored as read.
  void Load(PFiler &filer) override;
  PInterface &Interface() override;
  void ExportPov(PPovStream &S) const override;
  PObjectProperty *Clone() const override;

  // 0 or below gives 1.
  int Width() const { return FWidth; }
  void SetWidth(int rhs);
  int Height() const { return FHeight; }
  void SetHeight(int rhs) { FHeight = rhs; }
  Deforming_Strategy DeformingStrategy() const { return FDeformingStrategy; }
  void SetDeformingStrategy(Deforming_Strategy rhs) { FDeformingStrategy = rhs; }
  float CameraAspectRatio() const { return FCameraAspectRatio; }
  void SetCameraAspectRatio(float rhs) { FCameraAspectRatio = rhs; }
  bool UseAA() const { return FUseAA; }
  void SetUseAA(bool rhs) { FUseAA = rhs; }
  bool OutputAlphaChannel() const { return FOutputAlphaChannel; }
  void SetOutputAlphaChannel(bool rhs) { FOutputAlphaChannel = rhs; }
  Sampling_Method SamplingMethod() const { return FSamplingMethod; }
  void SetSamplingMethod(Sampling_Method rhs) { FSamplingMethod = rhs; }
  bool Jitter() const { return FJitter; }
  void SetJitter(bool rhs) { FJitter = rhs; }
  // 0 .. 4.
  float JitterAmount() const { return FJitterAmount; }
  void SetJitterAmount(float rhs);
  // 0 .. 3.
  float Threshold() const { return FThreshold; }
  void SetThreshold(float rhs);
  // The anti-aliasing depth, 2 .. 9.
  int Depth() const { return FDepth; }
  void SetDepth(int rhs);
  // 0 .. 10000 each.
  int InitialFrame() const { return FInitialFrame; }
  void SetInitialFrame(int rhs);
  int FinalFrame() const { return FFinalFrame; }
  void SetFinalFrame(int rhs);
  // oftBMP .. oftPNG.
  Output_File_Type OutputFileType() const { return FOutputFileType; }
  void SetOutputFileType(Output_File_Type rhs);
  bool SaveImage() const { return FSaveImage; }
  void SetSaveImage(bool rhs) { FSaveImage = rhs; }
  // While set, the export applies the quick-render overrides below.
  bool QuickRender() const { return FQuickRender; }
  void SetQuickRender(bool rhs) { FQuickRender = rhs; }
  // The quick-render level 1 .. 7, written as POV-Ray qualities 1, 3, 4, 5, 7, 8, 11.
  int QuickRenderQuality() const { return FQuickRenderQuality; }
  void SetQuickRenderQuality(int rhs);
  // Whether anti-aliasing, respectively saving the image, stays allowed in a quick render.
  bool QuickRenderAntiAlias() const { return FQuickRenderAntiAlias; }
  void SetQuickRenderAntiAlias(bool rhs) { FQuickRenderAntiAlias = rhs; }
  bool QuickRenderSaveImage() const { return FQuickRenderSaveImage; }
  void SetQuickRenderSaveImage(bool rhs) { FQuickRenderSaveImage = rhs; }

private:
  int FWidth;
  int FHeight;
  Deforming_Strategy FDeformingStrategy;
  float FCameraAspectRatio;
  bool FUseAA;
  bool FOutputAlphaChannel;
  Sampling_Method FSamplingMethod;
  bool FJitter;
  float FJitterAmount;
  float FThreshold;
  int FDepth;
  int FInitialFrame;
  int FFinalFrame;
  Output_File_Type FOutputFileType;
  bool FSaveImage;
  bool FQuickRender;
  int FQuickRenderQuality;
  bool FQuickRenderAntiAlias;
  bool FQuickRenderSaveImage;
  PInterface FInterface;
};

} // namespace RVL
