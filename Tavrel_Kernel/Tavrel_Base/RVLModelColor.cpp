/*
 * Holds a drawing colour, stores it through the filer and hands it to OpenGL. Constructors from
 * numbers and the setters pass each value through the clamping helpers, while copying, assignment
 * and loading write the members directly. Values from those paths are therefore only as well
 * bounded as their source.
 */
#include "Tavrel_Kernel/Tavrel_Base/RVLModelColor.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLColor.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <GL/gl.h>

namespace RVL {

namespace {

constexpr unsigned char MaxTransparencyLevel = 9;

// Negative numbers and NaN give 0, numbers above 1 give 1.
float ModelColorClamped(float value) {
  // NaN fails each ordered comparison, so the negated test catches it; testing for value < 0 would
  // let it through to the last return.
  if (!(value >= 0.0f))
    return 0.0f;
  if (value > 1.0f)
    return 1.0f;
  return value;
}

// The type is unsigned, so only the upper bound needs a test: 12 becomes 9, and 9 stays.
unsigned char ClampedLevel(unsigned char level) {
  return level > MaxTransparencyLevel ? MaxTransparencyLevel : level;
}

} // namespace

PModelColor::PModelColor(float red, float green, float blue, unsigned char level)
    : FRed(ModelColorClamped(red)), FGreen(ModelColorClamped(green)),
      FBlue(ModelColorClamped(blue)), FTransparencyLevel(ClampedLevel(level)) {}

PModelColor::PModelColor(float value)
    : FRed(ModelColorClamped(value)), FGreen(ModelColorClamped(value)),
      FBlue(ModelColorClamped(value)), FTransparencyLevel(0) {}

PModelColor::PModelColor(const PModelColor &rhs)
    : PPersistent(rhs), FRed(rhs.FRed), FGreen(rhs.FGreen), FBlue(rhs.FBlue),
      FTransparencyLevel(rhs.FTransparencyLevel) {}

PModelColor &PModelColor::operator=(const PModelColor &rhs) {
  FRed = rhs.FRed;
  FGreen = rhs.FGreen;
  FBlue = rhs.FBlue;
  FTransparencyLevel = rhs.FTransparencyLevel;
  return *this;
}

PModelColor &PModelColor::operator=(const PColor &rhs) {
  FRed = rhs.Red();
  FGreen = rhs.Green();
  FBlue = rhs.Blue();
  // The comparison is strict: a transmit of exactly 0.5 gives level 0, and 0.6 gives 1.
  FTransparencyLevel = rhs.Transmit() > 0.5f ? 1 : 0;
  return *this;
}

PModelColor::~PModelColor() noexcept(false) {}

std::uint32_t PModelColor::Identifier() const { return idModelColor; }

// The order written here must stay the order in which Load reads.
void PModelColor::Save(PFiler &filer) const {
  filer << FRed << FGreen << FBlue << FTransparencyLevel;
}

void PModelColor::Load(PFiler &filer) {
  filer >> FRed >> FGreen >> FBlue;
  if (filer.FileVersion() >= 10141) {
    filer >> FTransparencyLevel;
  } else {
    // Both floats are read although unused, so that the next read from the filer starts after this
    // colour's data.
    float filter = 0.0f;
    float transmit = 0.0f;
    filer >> filter >> transmit;
  }
}

void PModelColor::SetRed(float value) { FRed = ModelColorClamped(value); }
void PModelColor::SetGreen(float value) { FGreen = ModelColorClamped(value); }
void PModelColor::SetBlue(float value) { FBlue = ModelColorClamped(value); }

float PModelColor::Component(int index) const {
  // Without the check, an index such as 5 would select blue.
  RVL_CHECK_AT(index >= 0 && index < 3, "index >= 0 && index < 3", 80);
  return index == 0 ? FRed : index == 1 ? FGreen : FBlue;
}

// The conditional yields the chosen member itself, so the assignment writes into it: index 1 with
// 1.5 sets green to 1.
void PModelColor::SetComponent(int index, float value) {
  RVL_CHECK_AT(index >= 0 && index < 3, "index >= 0 && index < 3", 74);
  (index == 0 ? FRed : index == 1 ? FGreen : FBlue) = ModelColorClamped(value);
}

void PModelColor::SetTransparencyLevel(unsigned char level) {
  FTransparencyLevel = ClampedLevel(level);
}

// The three-component call sets alpha to 1, so the transparency level has no effect here.
void PModelColor::glColor() const { glColor3f(FRed, FGreen, FBlue); }

} // namespace RVL
