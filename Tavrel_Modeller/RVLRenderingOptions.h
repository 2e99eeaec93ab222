#pragma once

#include <cstdint>

namespace RVL {

class PPovStream;

// The settings of one render, carried from the scene's render settings or the render defaults
// to the renderer's settings file. Every setter keeps its value within the range the renderer
// accepts; WriteIni writes the settings part of the file.
class RVLRenderingOptions {
public:
  enum Deforming_Strategy : std::uint8_t {
    dsPreserveAspectRatio = 0,
    dsAdjustAspectRatio = 1,
    dsAllowDeformation = 2
  };

  RVLRenderingOptions() = default;
  RVLRenderingOptions(const RVLRenderingOptions &) = default;
  RVLRenderingOptions &operator=(const RVLRenderingOptions &) = default;

  bool Display() const { return FDisplay; }
  void SetDisplay(bool rhs) { FDisplay = rhs; }
  bool SaveImage() const { return FSaveImage; }
  void SetSaveImage(bool rhs) { FSaveImage = rhs; }
  // Below 1 becomes 1.
  int Width() const { return FWidth; }
  void SetWidth(int rhs);
  int Height() const { return FHeight; }
  void SetHeight(int rhs);
  std::uint8_t DeformingStrategy() const { return FDeformingStrategy; }
  void SetDeformingStrategy(std::uint8_t rhs) { FDeformingStrategy = rhs; }
  // The render camera's width to height.
  float AspectRatio() const { return FAspectRatio; }
  void SetAspectRatio(float rhs) { FAspectRatio = rhs; }
  bool UseAntiAlias() const { return FUseAntiAlias; }
  void SetUseAntiAlias(bool rhs) { FUseAntiAlias = rhs; }
  bool OutputAlphaChannel() const { return FOutputAlphaChannel; }
  void SetOutputAlphaChannel(bool rhs) { FOutputAlphaChannel = rhs; }
  // 1 adaptive non-recursive, 2 adaptive recursive.
  std::uint8_t SamplingMethod() const { return FSamplingMethod; }
  void SetSamplingMethod(std::uint8_t rhs) { FSamplingMethod = rhs; }
  bool Jitter() const { return FJitter; }
  void SetJitter(bool rhs) { FJitter = rhs; }
  // Kept within 0 .. 4.
  float JitterAmount() const { return FJitterAmount; }
  void SetJitterAmount(float rhs);
  // Kept within 0 .. 3.
  float Threshold() const { return FThreshold; }
  void SetThreshold(float rhs);
  // Kept within 2 .. 9.
  int Depth() const { return FDepth; }
  void SetDepth(int rhs);
  // Both kept within 0 .. 10000.
  int InitialFrame() const { return FInitialFrame; }
  void SetInitialFrame(int rhs);
  int FinalFrame() const { return FFinalFrame; }
  void SetFinalFrame(int rhs);
  // 0 BMP (the platform's own type, "S"), 1 TGA with RLE, 2 TGA, 3 PPM, 4 PNG; kept within 0 .. 4.
  std::int8_t OutputFileType() const { return FOutputFileType; }
  void SetOutputFileType(int rhs);
  // Kept within 1 .. 7.
  int QuickRenderQuality() const { return FQuickRenderQuality; }
  void SetQuickRenderQuality(int rhs);
  bool QuickRenderAntiAlias() const { return FQuickRenderAntiAlias; }
  void SetQuickRenderAntiAlias(bool rhs) { FQuickRenderAntiAlias = rhs; }
  bool QuickRenderSaveImage() const { return FQuickRenderSaveImage; }
  void SetQuickRenderSaveImage(bool rhs) { FQuickRenderSaveImage = rhs; }

  // Writes the settings lines of a renderer settings file, each ended by a line feed; Quick
  // writes the quick-render variant (anti-aliasing and the saved image only when both the
  // render's and the quick render's switches allow them, and a "Quality = " line).
  void WriteIni(PPovStream &Stream, bool Quick) const;

  // The letter of an output file type and the quality of a quick-render level.
  static char FileTypeLetter(int Type);
  // Whether povray writes the picture to a file (a quick render: with its own setting).
  bool OutputToFile(bool Quick) const { return FSaveImage && (!Quick || FQuickRenderSaveImage); }
  static int PovQuality(int Level);

private:
  bool FDisplay = false;
  bool FSaveImage = true;
  int FWidth = 320;
  int FHeight = 240;
  std::uint8_t FDeformingStrategy = dsPreserveAspectRatio;
  float FAspectRatio = 4.0f / 3.0f;
  bool FUseAntiAlias = false;
  bool FOutputAlphaChannel = false;
  std::uint8_t FSamplingMethod = 1;
  bool FJitter = false;
  float FJitterAmount = 1.0f;
  float FThreshold = 0.3f;
  int FDepth = 3;
  int FInitialFrame = 0;
  int FFinalFrame = 0;
  std::int8_t FOutputFileType = 0;
  int FQuickRenderQuality = 1;
  bool FQuickRenderAntiAlias = false;
  bool FQuickRenderSaveImage = false;
};

} // namespace RVL
