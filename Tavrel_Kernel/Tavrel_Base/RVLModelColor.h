#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLItem.h"

#include <cstdint>

namespace RVL {

class PColor;

// The colour a model or a layer is drawn with in the views: red, green and blue in [0, 1] and a
// transparency level 0 to 9, where 0 draws opaque and any other level semi-transparent. Setters
// and constructors clamp; Load stores what the file holds.
class TAVREL3D_KERNEL_API PModelColor : public PPersistent {
public:
  PModelColor(float red, float green, float blue, unsigned char level);
  // The value in red, green and blue; level 0.
  explicit PModelColor(float value);
  PModelColor(const PModelColor &rhs);
  PModelColor &operator=(const PModelColor &rhs);
  // Takes red, green and blue as they are; the level becomes 1 for a transmit above 0.5, else 0.
  PModelColor &operator=(const PColor &rhs);
  ~PModelColor() noexcept(false) override;

  std::uint32_t Identifier() const override;
  void Save(PFiler &filer) const override;
  // Files older than version 10141 hold two dropped floats in place of the level, which then
  // keeps its value.
  void Load(PFiler &filer) override;

  float Red() const { return FRed; }
  float Green() const { return FGreen; }
  float Blue() const { return FBlue; }
  void SetRed(float value);
  void SetGreen(float value);
  void SetBlue(float value);
  // By index 0 to 2 (red, green, blue); any other index fails the check
  // "index >= 0 && index < 3".
  float Component(int index) const;
  void SetComponent(int index, float value);
  unsigned char TransparencyLevel() const { return FTransparencyLevel; }
  // A level above 9 becomes 9.
  void SetTransparencyLevel(unsigned char level);

  // The OpenGL current colour from red, green and blue.
  void glColor() const;

private:
  float FRed;
  float FGreen;
  float FBlue;
  unsigned char FTransparencyLevel;
};

} // namespace RVL
