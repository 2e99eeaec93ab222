#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLItem.h"

#include <cstdint>

namespace RVL {

class PPovStream;

// The plain colour of POV-Ray: red, green, blue, filter and transmit, each any finite number (the
// renderer's colours are unbounded: over-bright, negative, transmit above 1). Every setter and
// constructor makes a NaN or an infinity 0; Load stores what the file holds.
class TAVREL3D_KERNEL_API PColor : public PPersistent {
public:
  PColor(float red, float green, float blue, float filter, float transmit);
  // The value in all five components, filter and transmit included.
  explicit PColor(float value);
  PColor(const PColor &rhs);
  PColor &operator=(const PColor &rhs);
  ~PColor() noexcept(false) override;

  std::uint32_t Identifier() const override;
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  // "rgb <r,g,b>" when `rgbOnly`, else "rgbft <r,g,b,f,t>", in the stream's number format, with
  // no blanks inside the brackets. No colour is ever written with "rgbf" or "rgbt".
  virtual void ExportPov(PPovStream &stream, bool rgbOnly) const;

  float Red() const { return FComponents[0]; }
  float Green() const { return FComponents[1]; }
  float Blue() const { return FComponents[2]; }
  float Filter() const { return FComponents[3]; }
  float Transmit() const { return FComponents[4]; }
  void SetRed(float value);
  void SetGreen(float value);
  void SetBlue(float value);
  void SetFilter(float value);
  void SetTransmit(float value);
  // By index 0 to 4 in the order red, green, blue, filter, transmit; callers keep to that range.
  float Component(int index) const { return FComponents[index]; }
  void SetComponent(int index, float value);

  // The OpenGL current colour from red, green and blue.
  void glColor() const;

private:
  float FComponents[5];
};

// Hue (a fraction of a full turn in [0, 1)), saturation and lightness to red, green and blue, in
// single precision. A hue outside [0, 1) leaves the outputs as they were.
TAVREL3D_KERNEL_API void HSLToRgb(float hue, float saturation, float lightness, float &red,
                                  float &green, float &blue);

} // namespace RVL
