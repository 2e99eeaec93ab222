#include "Tavrel_Kernel/Tavrel_Base/RVLFloatTrack.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLFloatKey.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <memory>

namespace RVL {

// Interface ------------------------------------------------------------------------------------

PFloatTrack::PInterface::PInterface(PFloatTrack &owner, const PTrackInterfaceInfo &info)
    : PTrack::PInterface(info), FOwner(owner) {}

PFloatTrack::PInterface::PInterface(PFloatTrack &owner, const PInterface &other)
    : PTrack::PInterface(other.Info()), FOwner(owner) {}

PFloatTrack::PInterface::~PInterface() {}

Insert_Result PFloatTrack::PInterface::CanInsertTo(const std::string &caption,
                                                   PParameter::PInterface &parameter) {
  return parameter.CanInsertFloatTrack(caption, FOwner);
}

void PFloatTrack::PInterface::InsertTo(const std::string &caption,
                                       PParameter::PInterface &parameter) {
  parameter.InsertFloatTrack(caption, FOwner);
}

Insert_Result PFloatTrack::PInterface::CanInsertFloatSequence(PFloatSequence &sequence) {
  if (FOwner.Sequence() == nullptr || FOwner.Sequence() == &sequence)
    return irOk;
  return irOccupied;
}

void PFloatTrack::PInterface::InsertFloatSequence(PFloatSequence &sequence) {
  if (FOwner.Sequence() == &sequence)
    return;
  if (FOwner.Sequence() != nullptr)
    RVL_THROW("sequence overwrite");
  FOwner.SetSequence(&sequence);
}

PTrack &PFloatTrack::PInterface::Owner() const { return FOwner; }

PParameter *PFloatTrack::PInterface::Parent() const { return FOwner.Parent(); }

std::uint32_t PFloatTrack::PInterface::SequenceIdentifier() const { return idFloatSequence; }

void PFloatTrack::PInterface::InitSequence(int frame) {
  RVL_CHECK_TEXT(frame >= 0, "Frame >= 0");
  RVL_CHECK_TEXT(FOwner.Parent() != nullptr, "FOwner.Parent() != NULL");
  RVL_CHECK_TEXT(FOwner.Sequence() != nullptr, "FOwner.Sequence() != NULL");
  RVL_CHECK_TEXT(FOwner.Sequence()->IsEmpty(), "FOwner.Sequence()->IsEmpty()");
  FOwner.Sequence()->SetKey(FOwner.Parent()->Value(-1), frame);
}

PSequence *PFloatTrack::PInterface::CreateSequence() const { return new PFloatSequence(); }

void PFloatTrack::PInterface::DetachFromParent() {
  if (FOwner.Parent() != nullptr)
    FOwner.Parent()->SetTrack(nullptr);
}

void PFloatTrack::PInterface::CopyParamValueToKey(int frame) {
  RVL_CHECK_TEXT(FOwner.Parent() != nullptr, "FOwner.Parent() != NULL");
  RVL_CHECK_TEXT(FOwner.Sequence() != nullptr, "FOwner.Sequence() != NULL");
  PFloatKey *MyKey = static_cast<PFloatKey *>(FOwner.Sequence()->GetKey(frame));
  RVL_CHECK_TEXT(MyKey != nullptr, "MyKey != NULL");
  MyKey->SetValue(FOwner.Parent()->Value(-1));
}

void PFloatTrack::PInterface::CopyInterpolatedValueToParam(int frame) {
  RVL_CHECK_TEXT(FOwner.Parent() != nullptr, "FOwner.Parent() != NULL");
  RVL_CHECK_TEXT(FOwner.Sequence() != nullptr, "FOwner.Sequence() != NULL");
  PFloatParameter *parameter = FOwner.Parent();
  parameter->SetValue(parameter->Value(frame), -1);
}

// Track ----------------------------------------------------------------------------------------

PFloatTrack::PFloatTrack(const PTrackInterfaceInfo &info)
    : FParent(nullptr), FSequence(nullptr), FInterface(*this, info) {}

PFloatTrack::PFloatTrack(const PFloatTrack &rhs)
    : PTrack(rhs), FParent(nullptr), FSequence(nullptr), FInterface(*this, rhs.FInterface) {
  if (rhs.FSequence != nullptr) {
    std::unique_ptr<PFloatSequence> sequence(rhs.FSequence->Clone());
    SetSequence(sequence.get());
    sequence.release();
  }
}

PFloatTrack::~PFloatTrack() noexcept(false) {
  if (FSequence != nullptr) {
    PFloatSequence *sequence = FSequence;
    SetSequence(nullptr);
    delete sequence;
  }
  RVL_CHECK_TEXT(FParent == nullptr, "FParent == NULL");
}

std::uint32_t PFloatTrack::Identifier() const { return idFloatTrack; }

void PFloatTrack::Save(PFiler &filer) const {
  if (FSequence != nullptr)
    filer << *FSequence;
}

void PFloatTrack::Load(PFiler &filer) {
  RVL_CHECK_TEXT(FSequence == nullptr, "FSequence == NULL");
  if (filer.LookAheadNextChunkId() != idFloatSequence)
    return;
  std::unique_ptr<PFloatSequence> sequence(new PFloatSequence());
  SetSequence(sequence.get());
  sequence.release();
  filer >> *FSequence;
}

void PFloatTrack::DoRemoveSequence(PSequence *sequence) {
  if (sequence == FSequence)
    SetSequence(nullptr);
}

PFloatTrack *PFloatTrack::Clone() const { return new PFloatTrack(*this); }

void PFloatTrack::SetSequence(PFloatSequence *sequence) {
  if (sequence == FSequence)
    return;
  if (sequence != nullptr)
    RegisterSequence(sequence);
  if (FSequence != nullptr)
    UnregisterSequence(FSequence);
  FSequence = sequence;
}

} // namespace RVL
