#include "Tavrel_Kernel/Tavrel_Base/RVLParameter.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLSequence.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLTrack.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

PParameter::PInterface::PInterface(const std::string caption, Parameter_Kind kind)
    : FKind(kind), FCaption(caption) {
  RVL_CHECK_TEXT(kind >= pkRenderControl && kind <= pkGeometric,
                 "AKind >= pkRenderControl && AKind <= pkGeometric");
}

PParameter::PInterface::PInterface(const PInterface &rhs)
    : FKind(rhs.FKind), FCaption(rhs.FCaption) {}

PParameter::PInterface::~PInterface() {}

void PParameter::PInterface::SetCaption(const std::string &caption) { FCaption = caption; }

void PParameter::PInterface::InsertFloatTrack(const std::string &, PFloatTrack &) {
  RVL_THROW("mismatched parameter track");
}

Insert_Result PParameter::PInterface::CanInsertFloatTrack(const std::string &, PFloatTrack &) {
  return irNotAccepted;
}

void PParameter::PInterface::InsertIntTrack(const std::string &, PIntTrack &) {
  RVL_THROW("mismatched parameter track");
}

Insert_Result PParameter::PInterface::CanInsertIntTrack(const std::string &, PIntTrack &) {
  return irNotAccepted;
}

void PParameter::PInterface::InsertBooleanTrack(const std::string &, PBooleanTrack &) {
  RVL_THROW("mismatched parameter track");
}

Insert_Result PParameter::PInterface::CanInsertBooleanTrack(const std::string &, PBooleanTrack &) {
  return irNotAccepted;
}

int PParameter::PInterface::HighestFrame() {
  const PTrack *track = Owner().Track();
  if (track == nullptr || track->Sequence() == nullptr)
    return -1;
  return track->Sequence()->HighestFrame();
}

PParameter::~PParameter() noexcept(false) {}

} // namespace RVL
