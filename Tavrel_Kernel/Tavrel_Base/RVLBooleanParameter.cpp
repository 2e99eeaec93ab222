#include "Tavrel_Kernel/Tavrel_Base/RVLBooleanParameter.h"

namespace RVL {

// Interface ------------------------------------------------------------------------------------

PBooleanParameter::PInterface::PInterface(PBooleanParameter &owner, PCaption caption,
                                          Parameter_Kind kind)
    : PTemplateParameterInterface(owner, caption, kind) {}

PBooleanParameter::PInterface::PInterface(PBooleanParameter &owner, const PInterface &other)
    : PTemplateParameterInterface(owner, other) {}

PBooleanParameter::PInterface::~PInterface() {}

void PBooleanParameter::PInterface::InsertBooleanTrack(const std::string &caption,
                                                       PBooleanTrack &track) {
  TakeTrack(caption, track);
}

Insert_Result PBooleanParameter::PInterface::CanInsertBooleanTrack(const std::string &caption,
                                                                   PBooleanTrack &) {
  return CanTakeTrack(caption);
}

// Parameter ------------------------------------------------------------------------------------

PBooleanParameter::PBooleanParameter(PCaption caption, Parameter_Kind kind)
    : FInterface(*this, caption, kind) {}

PBooleanParameter::PBooleanParameter(PCaption caption, bool value, Parameter_Kind kind)
    : FInterface(*this, caption, kind) {
  SetValue(value, -1);
}

PBooleanParameter::PBooleanParameter(const PBooleanParameter &rhs)
    : PTemplateParameter(rhs), FInterface(*this, rhs.FInterface) {}

PBooleanParameter::~PBooleanParameter() noexcept(false) {}

bool PBooleanParameter::Value(int frame) const {
  if (frame >= 0 && Track() != nullptr && !Track()->IsEmpty())
    return Validate(Track()->Sequence()->GetValue(frame) != 0.0, frame);
  return FValue;
}

} // namespace RVL
