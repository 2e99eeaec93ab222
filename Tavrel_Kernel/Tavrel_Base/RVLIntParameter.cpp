/*
 * Gives an int parameter its value at a frame and lets a track be attached by caption.
 * PIntParameter serves as its own interface through a private base, while a separate PInterface
 * object holds a reference to the parameter it answers for. Value reads the curve of the attached
 * track's sequence.
 */
#include "Tavrel_Kernel/Tavrel_Base/RVLIntParameter.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLIntSequence.h"

namespace RVL {

// Interface ------------------------------------------------------------------------------------

PIntParameterInterface::PIntParameterInterface(PCaption caption, Parameter_Kind kind)
    : PTemplateParameterInterface(caption, kind) {}

PIntParameterInterface::PIntParameterInterface(const PIntParameterInterface &other)
    : PTemplateParameterInterface(other) {}

PIntParameterInterface::~PIntParameterInterface() {}

void PIntParameterInterface::InsertIntTrack(const std::string &caption, PIntTrack &track) {
  TakeTrack(caption, track);
}

Insert_Result PIntParameterInterface::CanInsertIntTrack(const std::string &caption, PIntTrack &) {
  return CanTakeTrack(caption);
}

PIntParameter::PInterface::PInterface(PIntParameter &owner, PCaption caption, Parameter_Kind kind)
    : PIntParameterInterface(caption, kind), FOwner(owner) {}

// The owner is passed in because a reference can't be reseated: copied from other, it would still
// name the other's parameter.
PIntParameter::PInterface::PInterface(PIntParameter &owner, const PInterface &other)
    : PIntParameterInterface(other), FOwner(owner) {}

PIntParameter::PInterface::~PInterface() {}

PParameter &PIntParameter::PInterface::Owner() { return FOwner; }

// Parameter ------------------------------------------------------------------------------------

PIntParameter::PIntParameter(PCaption caption, Parameter_Kind kind)
    : PIntParameterInterface(caption, kind) {}

PIntParameter::PIntParameter(PCaption caption, int value, Parameter_Kind kind)
    : PIntParameterInterface(caption, kind) {
  SetValue(value, -1);
}

PIntParameter::PIntParameter(const PIntParameter &rhs)
    : PTemplateParameter(rhs), PIntParameterInterface(rhs) {}

PIntParameter::~PIntParameter() noexcept(false) {}

int PIntParameter::Value(int frame) const {
  // The null test must precede IsEmpty. Truncation comes before Validate, so a curve value of 2.9
  // is validated as 2 and -2.9 as -2.
  if (frame >= 0 && Track() != nullptr && !Track()->IsEmpty())
    return Validate(PIntSequenceTypes::TruncatedValue(Track()->Sequence()->GetValue(frame)), frame);
  return FValue;
}

} // namespace RVL
