#include "Tavrel_Kernel/Tavrel_Base/RVLTrack.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLBooleanParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLBooleanTrack.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatKey.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatTrack.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLIntParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLIntTrack.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLKey.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLSequence.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <memory>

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

// Interface of a track kind --------------------------------------------------------------------

template <class Types>
PTemplateTrackInterface<Types>::PTemplateTrackInterface(PTrackClass &owner,
                                                        const PTrackInterfaceInfo &info)
    : PTrack::PInterface(info), FOwner(owner) {}

template <class Types> PTemplateTrackInterface<Types>::~PTemplateTrackInterface() {}

template <class Types> PTrack &PTemplateTrackInterface<Types>::Owner() const { return FOwner; }

template <class Types> PParameter *PTemplateTrackInterface<Types>::Parent() const {
  return FOwner.Parent();
}

template <class Types> std::uint32_t PTemplateTrackInterface<Types>::SequenceIdentifier() const {
  return Types::SequenceId;
}

template <class Types> void PTemplateTrackInterface<Types>::InitSequence(int frame) {
  CheckInUnit(Types::Unit, __LINE__, frame >= 0, "Frame >= 0");
  CheckInUnit(Types::Unit, __LINE__, FOwner.Parent() != nullptr, "FOwner.Parent() != NULL");
  CheckInUnit(Types::Unit, __LINE__, FOwner.Sequence() != nullptr, "FOwner.Sequence() != NULL");
  CheckInUnit(Types::Unit, __LINE__, FOwner.Sequence()->IsEmpty(), "FOwner.Sequence()->IsEmpty()");
  FOwner.Sequence()->SetKey(FOwner.Parent()->Value(-1), frame);
}

template <class Types> PSequence *PTemplateTrackInterface<Types>::CreateSequence() const {
  return new typename Types::Sequence();
}

template <class Types> void PTemplateTrackInterface<Types>::DetachFromParent() {
  if (FOwner.Parent() != nullptr)
    FOwner.Parent()->SetTrack(nullptr);
}

template <class Types> void PTemplateTrackInterface<Types>::CopyParamValueToKey(int frame) {
  CheckInUnit(Types::Unit, __LINE__, FOwner.Parent() != nullptr, "FOwner.Parent() != NULL");
  CheckInUnit(Types::Unit, __LINE__, FOwner.Sequence() != nullptr, "FOwner.Sequence() != NULL");
  auto *MyKey = static_cast<typename Types::Key *>(FOwner.Sequence()->GetKey(frame));
  CheckInUnit(Types::Unit, __LINE__, MyKey != nullptr, "MyKey != NULL");
  MyKey->SetValue(FOwner.Parent()->Value(-1));
}

template <class Types>
void PTemplateTrackInterface<Types>::CopyInterpolatedValueToParam(int frame) {
  CheckInUnit(Types::Unit, __LINE__, FOwner.Parent() != nullptr, "FOwner.Parent() != NULL");
  CheckInUnit(Types::Unit, __LINE__, FOwner.Sequence() != nullptr, "FOwner.Sequence() != NULL");
  typename Types::Parameter *parameter = FOwner.Parent();
  parameter->SetValue(parameter->Value(frame), -1);
}

template <class Types>
Insert_Result
PTemplateTrackInterface<Types>::CanTakeSequence(typename Types::Sequence &sequence) const {
  if (FOwner.Sequence() == nullptr || FOwner.Sequence() == &sequence)
    return irOk;
  return irOccupied;
}

template <class Types>
void PTemplateTrackInterface<Types>::TakeSequence(typename Types::Sequence &sequence) {
  if (FOwner.Sequence() == &sequence)
    return;
  if (FOwner.Sequence() != nullptr)
    throw PException(Types::Unit, __LINE__, "sequence overwrite");
  FOwner.SetSequence(&sequence);
}

// Track of a kind ------------------------------------------------------------------------------

template <class Types>
PTemplateTrack<Types>::PTemplateTrack() : FParent(nullptr), FSequence(nullptr) {}

template <class Types>
PTemplateTrack<Types>::PTemplateTrack(const PTemplateTrack &rhs)
    : PTrack(rhs), FParent(nullptr), FSequence(nullptr) {
  if (rhs.FSequence != nullptr) {
    std::unique_ptr<PSequenceClass> sequence(rhs.FSequence->Clone());
    SetSequence(sequence.get());
    sequence.release();
  }
}

template <class Types> PTemplateTrack<Types>::~PTemplateTrack() noexcept(false) {
  if (FSequence != nullptr) {
    PSequenceClass *sequence = FSequence;
    SetSequence(nullptr);
    delete sequence;
  }
  CheckInUnit(Types::Unit, __LINE__, FParent == nullptr, "FParent == NULL");
}

template <class Types> std::uint32_t PTemplateTrack<Types>::Identifier() const {
  return Types::TrackId;
}

template <class Types> void PTemplateTrack<Types>::Save(PFiler &filer) const {
  if (FSequence != nullptr)
    filer << *FSequence;
}

template <class Types> void PTemplateTrack<Types>::Load(PFiler &filer) {
  CheckInUnit(Types::Unit, __LINE__, FSequence == nullptr, "FSequence == NULL");
  if (filer.LookAheadNextChunkId() != Types::SequenceId)
    return;
  std::unique_ptr<PSequenceClass> sequence(new PSequenceClass());
  SetSequence(sequence.get());
  sequence.release();
  filer >> *FSequence;
}

template <class Types> void PTemplateTrack<Types>::DoRemoveSequence(PSequence *sequence) {
  if (sequence == FSequence)
    SetSequence(nullptr);
}

template <class Types>
typename PTemplateTrack<Types>::PParameterClass *PTemplateTrack<Types>::Parent() const {
  return static_cast<PParameterClass *>(FParent);
}

template <class Types> void PTemplateTrack<Types>::SetSequence(PSequenceClass *sequence) {
  if (sequence == FSequence)
    return;
  if (sequence != nullptr)
    RegisterSequence(sequence);
  if (FSequence != nullptr)
    UnregisterSequence(FSequence);
  FSequence = sequence;
}

template class PTemplateTrackInterface<PFloatTrackTypes>;
template class PTemplateTrackInterface<PIntTrackTypes>;
template class PTemplateTrackInterface<PBooleanTrackTypes>;
template class PTemplateTrack<PFloatTrackTypes>;
template class PTemplateTrack<PIntTrackTypes>;
template class PTemplateTrack<PBooleanTrackTypes>;

} // namespace RVL
