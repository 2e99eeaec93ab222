#include "Tavrel_Kernel/Tavrel_Base/RVLIntParameter.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLIntSequence.h"

namespace RVL {

// Interface ------------------------------------------------------------------------------------

PIntParameter::PInterface::PInterface(PIntParameter &owner, PCaption caption, Parameter_Kind kind)
    : PTemplateParameterInterface(owner, caption, kind) {}

PIntParameter::PInterface::PInterface(PIntParameter &owner, const PInterface &other)
    : PTemplateParameterInterface(owner, other) {}

PIntParameter::PInterface::~PInterface() {}

void PIntParameter::PInterface::InsertIntTrack(const std::string &caption, PIntTrack &track) {
  TakeTrack(caption, track);
}

Insert_Result PIntParameter::PInterface::CanInsertIntTrack(const std::string &caption,
                                                           PIntTrack &) {
  return CanTakeTrack(caption);
}

// Parameter ------------------------------------------------------------------------------------

PIntParameter::PIntParameter(PCaption caption, Parameter_Kind kind)
    : FInterface(*this, caption, kind) {}

PIntParameter::PIntParameter(PCaption caption, int value, Parameter_Kind kind)
    : FInterface(*this, caption, kind) {
  SetValue(value, -1);
}

PIntParameter::PIntParameter(const PIntParameter &rhs)
    : PTemplateParameter(rhs), FInterface(*this, rhs.FInterface) {}

PIntParameter::~PIntParameter() noexcept(false) {}

int PIntParameter::Value(int frame) const {
  if (frame >= 0 && Track() != nullptr && !Track()->IsEmpty())
    return Validate(PIntSequenceTypes::TruncatedValue(Track()->Sequence()->GetValue(frame)), frame);
  return FValue;
}

} // namespace RVL
