#include "Tavrel_Kernel/Tavrel_Base/RVLFloatKey.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLFloatSequence.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

namespace {

constexpr double KeyValueLimit = 2.0e7;

PFloatKey::Interpolation_Kind ValidKind(PFloatKey::Interpolation_Kind kind) {
  if (kind < PFloatKey::ikLinear)
    return PFloatKey::ikLinear;
  if (kind > PFloatKey::ikClamp)
    return PFloatKey::ikClamp;
  return kind;
}

} // namespace

PFloatKey::PInterface::~PInterface() {}

void PFloatKey::PInterface::InsertTo(int frame, PSequence::PInterface &sequence) {
  sequence.InsertFloatKey(frame, FOwner);
}

InsertResult PFloatKey::PInterface::CanInsertTo(int frame, PSequence::PInterface &sequence) {
  return sequence.CanInsertFloatKey(frame, FOwner);
}

PKey &PFloatKey::PInterface::Owner() const { return FOwner; }

PFloatKey::PFloatKey()
    : FBlend(false), FValue(0.0), FInterpolationKind(DefaultInterpolation()), FInterface(*this) {}

PFloatKey::PFloatKey(const PFloatKey &rhs)
    : PKey(rhs), FBlend(rhs.FBlend), FValue(rhs.FValue),
      FInterpolationKind(ValidKind(rhs.FInterpolationKind)), FInterface(*this) {}

PFloatKey::~PFloatKey() noexcept(false) {}

PFloatKey *PFloatKey::Clone() const { return new PFloatKey(*this); }

void PFloatKey::SetValue(double value) {
  if (value > KeyValueLimit)
    FValue = KeyValueLimit;
  else if (!(value >= -KeyValueLimit)) // a NaN lands here too
    FValue = -KeyValueLimit;
  else
    FValue = value;
  NotifyParent();
}

void PFloatKey::SetInterpolationKind(Interpolation_Kind rhs) {
  RVL_CHECK_AT(rhs > ikFirst && rhs < ikLast, "rhs > ikFirst && rhs < ikLast", 53);
  FInterpolationKind = rhs;
  NotifyParent();
}

void PFloatKey::NotifyParent() {
  // The float sequence keeps a copy of its keys' values and kinds for evaluation.
  if (auto *sequence = dynamic_cast<PFloatSequence *>(Parent()))
    sequence->KeyChanged(*this);
}

PFloatKey::Interpolation_Kind &PFloatKey::DefaultInterpolation() {
  // One value for the program and every plug-in: it lives in the kernel library.
  static Interpolation_Kind Default = ikCatmullRom;
  return Default;
}

} // namespace RVL
