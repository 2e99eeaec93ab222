/*
 * Implements a colour of five floats, in the order red, green, blue, filter, transmit, with its
 * storage, its scene script text and its OpenGL call, plus a conversion from HSL. The constructors
 * from numbers and the setters replace non-finite values with 0, and the other methods work on the
 * stored components as they are.
 */
#include "Tavrel_Kernel/Tavrel_Base/RVLColor.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"

#include <GL/gl.h>

#include <cmath>

namespace RVL {

namespace {

// The renderer's colours are unbounded: any finite component is kept; NaN and infinities give 0.
float Clamped(float value) { return std::isfinite(value) ? value : 0.0f; }

} // namespace

PColor::PColor(float red, float green, float blue, float filter, float transmit)
    : FComponents{Clamped(red), Clamped(green), Clamped(blue), Clamped(filter), Clamped(transmit)} {
}

// All five components get the value, filter and transmit too: 0.5 gives a grey that also filters
// and transmits by 0.5.
PColor::PColor(float value) {
  for (float &component : FComponents)
    component = Clamped(value);
}

PColor::PColor(const PColor &rhs) : PPersistent(rhs) {
  for (int i = 0; i < 5; ++i)
    FComponents[i] = rhs.FComponents[i];
}

PColor &PColor::operator=(const PColor &rhs) {
  for (int i = 0; i < 5; ++i)
    FComponents[i] = rhs.FComponents[i];
  return *this;
}

PColor::~PColor() noexcept(false) {}

std::uint32_t PColor::Identifier() const { return idColor; }

void PColor::Save(PFiler &filer) const {
  for (float component : FComponents)
    filer << component;
}

// Reads in the order in which Save writes; changing one without the other would mix up the
// components of stored colours.
void PColor::Load(PFiler &filer) {
  for (float &component : FComponents)
    filer >> component;
}

// With rgbOnly the vector has three components, otherwise five; the keyword has to change with the
// count.
void PColor::ExportPov(PPovStream &stream, bool rgbOnly) const {
  stream << (rgbOnly ? kwRgb : kwRgbft) << ' ' << '<' << Red() << ',' << Green() << ',' << Blue();
  if (!rgbOnly)
    stream << ',' << Filter() << ',' << Transmit();
  stream << '>';
}

void PColor::SetRed(float value) { FComponents[0] = Clamped(value); }
void PColor::SetGreen(float value) { FComponents[1] = Clamped(value); }
void PColor::SetBlue(float value) { FComponents[2] = Clamped(value); }
void PColor::SetFilter(float value) { FComponents[3] = Clamped(value); }
void PColor::SetTransmit(float value) { FComponents[4] = Clamped(value); }
// The index is not checked, so the caller must keep it within 0 to 4.
void PColor::SetComponent(int index, float value) { FComponents[index] = Clamped(value); }

// Needs a current OpenGL context; filter and transmit have no part in it.
void PColor::glColor() const { glColor3f(Red(), Green(), Blue()); }

// The outputs are also left unchanged for a hue of exactly 1, so callers should set them
// beforehand. Here v is the largest component and m the smallest.
void HSLToRgb(float hue, float saturation, float lightness, float &red, float &green, float &blue) {
  const float v = lightness <= 0.5f ? lightness * (1.0f + saturation)
                                    : lightness + saturation - lightness * saturation;
  // Written as a negation so that a NaN also ends as black, and so that the division by v below
  // never meets zero.
  if (!(v > 0.0f)) {
    red = green = blue = 0.0f;
    return;
  }
  const float m = 2.0f * lightness - v;
  const float sv = (v - m) / v;
  const float h6 = hue * 6.0f;
  // A hue far out of range must not reach an undefined conversion; any sextant outside 0 to 5
  // leaves the outputs alone.
  if (!(h6 > -1.0f && h6 < 6.0f))
    return;
  const int sextant = static_cast<int>(h6);
  const float fraction = h6 - static_cast<float>(sextant);
  // This is (v - m) * fraction, the way covered between smallest and largest. Hue 0.25, saturation
  // 1 and lightness 0.5 give v = 1, m = 0, h6 = 1.5, sextant 1 and fraction 0.5, so the result is
  // red 0.5, green 1, blue 0.
  const float vsf = v * sv * fraction;
  const float mid1 = m + vsf;
  const float mid2 = v - vsf;
  switch (sextant) {
  case 0:
    red = v, green = mid1, blue = m;
    break;
  case 1:
    red = mid2, green = v, blue = m;
    break;
  case 2:
    red = m, green = v, blue = mid1;
    break;
  case 3:
    red = m, green = mid2, blue = v;
    break;
  case 4:
    red = mid1, green = m, blue = v;
    break;
  case 5:
    red = v, green = m, blue = mid2;
    break;
  default:
    break;
  }
}

} // namespace RVL
