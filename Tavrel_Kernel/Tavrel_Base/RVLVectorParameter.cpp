/*
 * Builds a vector from three float parameters that each keep a reference back to it. A value being
 * validated passes through the component's own clamp, then through the vector's virtual hook,
 * where a derived vector can weigh it against the other two. Saving, loading and scene export all
 * take the components in x, y, z order.
 */
#include "Tavrel_Kernel/Tavrel_Base/RVLVectorParameter.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"

namespace RVL {

PVectorParameter::PCustomParameter::PCustomParameter(PVectorParameter &owner, PCaption caption,
                                                     double value, Parameter_Kind kind)
    : PFloatParameter(caption, value, kind), FOwner(owner) {}

// The owner comes from the caller, not from `other`: a copied reference would validate against the
// source vector and dangle once that is destroyed.
PVectorParameter::PCustomParameter::PCustomParameter(PVectorParameter &owner,
                                                     const PCustomParameter &other)
    : PFloatParameter(other), FOwner(owner) {}

PVectorParameter::PCustomParameter::~PCustomParameter() noexcept(false) {}

double PVectorParameter::PCustomParameter::Validate(double value, int frame) const {
  // The clamp runs first, so the vector receives an in-range value; its result is not clamped
  // again.
  return FOwner.Validate(PFloatParameter::Validate(value, frame), frame, this);
}

// "look_at" gives "look_at.x", "look_at.y" and "look_at.z".
PVectorParameter::PVectorParameter(PCaption caption, double x, double y, double z,
                                   Parameter_Kind kind)
    : FX(*this, PCaption::Join(caption.Text(), ".x"), x, kind),
      FY(*this, PCaption::Join(caption.Text(), ".y"), y, kind),
      FZ(*this, PCaption::Join(caption.Text(), ".z"), z, kind) {}

PVectorParameter::PVectorParameter(const PVectorParameter &rhs)
    : PPersistent(rhs), FX(*this, rhs.FX), FY(*this, rhs.FY), FZ(*this, rhs.FZ) {}

PVectorParameter::~PVectorParameter() noexcept(false) {}

std::uint32_t PVectorParameter::Identifier() const { return idVectorParameter; }

void PVectorParameter::Save(PFiler &filer) const {
  PFloatParameter::SaveEach(filer, {&FX, &FY, &FZ});
}

// Must read in the order Save lists, or coordinates change places.
void PVectorParameter::Load(PFiler &filer) { filer >> FX >> FY >> FZ; }

double PVectorParameter::Validate(double value, int, const PFloatParameter *) const {
  return value;
}

// Writes no line end; the caller adds it.
void PVectorParameter::ExportPov(PPovStream &stream) const {
  const int frame = stream.Frame;
  stream << '<' << ' ' << FX.Value(frame) << ',' << ' ' << FY.Value(frame) << ',' << ' '
         << FZ.Value(frame) << ' ' << '>';
}

} // namespace RVL
