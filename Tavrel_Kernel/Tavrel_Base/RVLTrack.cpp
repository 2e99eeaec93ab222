#include "Tavrel_Kernel/Tavrel_Base/RVLTrack.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLSequence.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

PTrackInterfaceInfo::PTrackInterfaceInfo(const PTrackInterfaceInfoInitStruct &init)
    : FTrackDialog(init.TrackDialog), FKeyDialog(init.KeyDialog), FKeysDialog(init.KeysDialog),
      FImageIndex(init.ImageIndex) {}

PTrackInterfaceInfo::~PTrackInterfaceInfo() {}

PTrack::PInterface::PInterface(const PTrackInterfaceInfo &info) : FInfo(info) {}

PTrack::PInterface::~PInterface() {}

void PTrack::PInterface::InsertFloatSequence(PFloatSequence &) { RVL_THROW("unknown sequence"); }

Insert_Result PTrack::PInterface::CanInsertFloatSequence(PFloatSequence &) { return irNotAccepted; }

void PTrack::PInterface::InsertIntSequence(PIntSequence &) { RVL_THROW("unknown sequence"); }

Insert_Result PTrack::PInterface::CanInsertIntSequence(PIntSequence &) { return irNotAccepted; }

void PTrack::PInterface::InsertBooleanSequence(PBooleanSequence &) {
  RVL_THROW("unknown sequence");
}

Insert_Result PTrack::PInterface::CanInsertBooleanSequence(PBooleanSequence &) {
  return irNotAccepted;
}

int PTrack::PInterface::HighestFrame() const {
  const PSequence *sequence = Owner().Sequence();
  return sequence == nullptr ? -1 : sequence->HighestFrame();
}

PTrack::~PTrack() noexcept(false) {}

void PTrack::RemoveSequence(PSequence *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  RVL_CHECK_TEXT(Sequence() == rhs, "Sequence() == rhs");
  DoRemoveSequence(rhs);
  RVL_CHECK_TEXT(Sequence() == nullptr, "Sequence() == NULL");
}

bool PTrack::IsEmpty() const { return Sequence() == nullptr || Sequence()->IsEmpty(); }

void PTrack::RegisterSequence(PSequence *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  if (rhs->FParent != nullptr)
    RVL_THROW("registration failed - owned subject");
  rhs->FParent = this;
}

void PTrack::UnregisterSequence(PSequence *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  if (rhs->FParent != this)
    RVL_THROW("unregistration failed - not owned subject");
  rhs->FParent = nullptr;
}

} // namespace RVL
