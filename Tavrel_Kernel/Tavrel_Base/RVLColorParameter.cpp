/*
 * Groups float parameters into two animatable colours, one of five components and one of three,
 * and carries them to scene files, POV-Ray text and the OpenGL colour. The colours hold no values
 * themselves: each component clamps its own value and follows its own track, so one may be
 * animated while its neighbours stay plain. Export and drawing ask the components for their values
 * at a frame. Saving and loading go through the components in one fixed order, which is the only
 * thing that tells them apart in that sequence.
 */
#include "Tavrel_Kernel/Tavrel_Base/RVLColorParameter.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"

#include <GL/gl.h>

namespace RVL {

namespace {

using Kind = PParameter::PInterface::Parameter_Kind;

constexpr Kind ColorKind = PParameter::PInterface::pkColor;
// The renderer's colours are unbounded: over-bright, negative and transmit above 1 all count.
// The bounds are those of every float parameter.
constexpr double ColorMax = 1.0e7;
constexpr double ColorMin = -1.0e7;

} // namespace

// The maximum is passed before the minimum, as the component's constructor expects. With these
// bounds a red of 1.5 or a transmit of -0.2 is kept as given, while 3e7 becomes 1e7.
PColorParameter::PColorParameter(std::string_view name, float red, float green, float blue,
                                 float filter, float transmit)
    : FRed(PCaption::Join(name, ".red"), ColorMax, ColorMin, red, ColorKind),
      FGreen(PCaption::Join(name, ".green"), ColorMax, ColorMin, green, ColorKind),
      FBlue(PCaption::Join(name, ".blue"), ColorMax, ColorMin, blue, ColorKind),
      FFilter(PCaption::Join(name, ".filter"), ColorMax, ColorMin, filter, ColorKind),
      FTransmit(PCaption::Join(name, ".transmit"), ColorMax, ColorMin, transmit, ColorKind) {}

PColorParameter::PColorParameter(const PColorParameter &rhs)
    : PPersistent(rhs), FRed(rhs.FRed), FGreen(rhs.FGreen), FBlue(rhs.FBlue), FFilter(rhs.FFilter),
      FTransmit(rhs.FTransmit) {}

PColorParameter::~PColorParameter() noexcept(false) {}

std::uint32_t PColorParameter::Identifier() const { return idColorParameter; }

void PColorParameter::Save(PFiler &filer) const {
  // This order must stay the one Load reads in; swapping two members here would silently exchange
  // their values on loading.
  PFloatParameter::SaveEach(filer, {&FRed, &FGreen, &FBlue, &FFilter, &FTransmit});
}

void PColorParameter::Load(PFiler &filer) {
  filer >> FRed >> FGreen >> FBlue >> FFilter >> FTransmit;
}

void PColorParameter::ExportPov(PPovStream &stream) const {
  // One frame serves all the components, so the text describes the colour at a single moment. A
  // negative frame yields the plain values even where tracks exist.
  const int frame = stream.Frame;
  stream << '<' << ' ' << FRed.Value(frame) << ',' << ' ' << FGreen.Value(frame) << ',' << ' '
         << FBlue.Value(frame) << ',' << ' ' << FFilter.Value(frame) << ',' << ' '
         << FTransmit.Value(frame) << ' ' << '>';
}

PLightColorParameter::PLightColorParameter(std::string_view name, float red, float green,
                                           float blue)
    : FRed(PCaption::Join(name, ".red"), ColorMax, ColorMin, red, ColorKind),
      FGreen(PCaption::Join(name, ".green"), ColorMax, ColorMin, green, ColorKind),
      FBlue(PCaption::Join(name, ".blue"), ColorMax, ColorMin, blue, ColorKind) {}

// Delegates with the value repeated, so 0.5 gives a grey whose components can still be changed or
// animated separately afterwards.
PLightColorParameter::PLightColorParameter(std::string_view name, float value)
    : PLightColorParameter(name, value, value, value) {}

PLightColorParameter::PLightColorParameter(const PLightColorParameter &rhs)
    : PPersistent(rhs), FRed(rhs.FRed), FGreen(rhs.FGreen), FBlue(rhs.FBlue) {}

PLightColorParameter::~PLightColorParameter() noexcept(false) {}

std::uint32_t PLightColorParameter::Identifier() const { return idLightColorParameter; }

void PLightColorParameter::Save(PFiler &filer) const {
  // Three components and no filter or transmit, so these chunks cannot be read back as the
  // five-component colour.
  PFloatParameter::SaveEach(filer, {&FRed, &FGreen, &FBlue});
}

void PLightColorParameter::Load(PFiler &filer) { filer >> FRed >> FGreen >> FBlue; }

void PLightColorParameter::ExportPov(PPovStream &stream) const {
  const int frame = stream.Frame;
  // Unlike the five-component export, this writes its own keyword, so a caller that added one
  // would get it twice.
  stream << kwRgb << ' ' << '<' << FRed.Value(frame) << ',' << FGreen.Value(frame) << ','
         << FBlue.Value(frame) << '>';
}

PLightColorParameter *PLightColorParameter::Clone() const {
  return new PLightColorParameter(*this);
}

void PLightColorParameter::glColor(int frame) const {
  // OpenGL takes single precision here, so the double values are narrowed. The call acts on the
  // current context, which the caller must have set up.
  glColor3f(static_cast<float>(FRed.Value(frame)), static_cast<float>(FGreen.Value(frame)),
            static_cast<float>(FBlue.Value(frame)));
}

} // namespace RVL
