#include "Tavrel_Kernel/Tavrel_Base/RVLBooleanTrack.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLBooleanParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLKey.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <memory>

namespace RVL {

// Interface ------------------------------------------------------------------------------------

PBooleanTrack::PInterface::PInterface(PBooleanTrack &owner, const PTrackInterfaceInfo &info)
    : PTrack::PInterface(info), FOwner(owner) {}

PBooleanTrack::PInterface::PInterface(PBooleanTrack &owner, const PInterface &other)
    : PTrack::PInterface(other.Info()), FOwner(owner) {}

PBooleanTrack::PInterface::~PInterface() {}

Insert_Result PBooleanTrack::PInterface::CanInsertTo(const std::string &caption,
                                                     PParameter::PInterface &parameter) {
  return parameter.CanInsertBooleanTrack(caption, FOwner);
}

void PBooleanTrack::PInterface::InsertTo(const std::string &caption,
                                         PParameter::PInterface &parameter) {
  parameter.InsertBooleanTrack(caption, FOwner);
}

Insert_Result PBooleanTrack::PInterface::CanInsertBooleanSequence(PBooleanSequence &sequence) {
  if (FOwner.Sequence() == nullptr || FOwner.Sequence() == &sequence)
    return irOk;
  return irOccupied;
}

void PBooleanTrack::PInterface::InsertBooleanSequence(PBooleanSequence &sequence) {
  if (FOwner.Sequence() == &sequence)
    return;
  if (FOwner.Sequence() != nullptr)
    RVL_THROW("sequence overwrite");
  FOwner.SetSequence(&sequence);
}

PTrack &PBooleanTrack::PInterface::Owner() const { return FOwner; }

PParameter *PBooleanTrack::PInterface::Parent() const { return FOwner.Parent(); }

std::uint32_t PBooleanTrack::PInterface::SequenceIdentifier() const { return idBooleanSequence; }

void PBooleanTrack::PInterface::InitSequence(int frame) {
  RVL_CHECK_TEXT(frame >= 0, "Frame >= 0");
  RVL_CHECK_TEXT(FOwner.Parent() != nullptr, "FOwner.Parent() != NULL");
  RVL_CHECK_TEXT(FOwner.Sequence() != nullptr, "FOwner.Sequence() != NULL");
  RVL_CHECK_TEXT(FOwner.Sequence()->IsEmpty(), "FOwner.Sequence()->IsEmpty()");
  FOwner.Sequence()->SetKey(FOwner.Parent()->Value(-1), frame);
}

PSequence *PBooleanTrack::PInterface::CreateSequence() const { return new PBooleanSequence(); }

void PBooleanTrack::PInterface::DetachFromParent() {
  if (FOwner.Parent() != nullptr)
    FOwner.Parent()->SetTrack(nullptr);
}

void PBooleanTrack::PInterface::CopyParamValueToKey(int frame) {
  RVL_CHECK_TEXT(FOwner.Parent() != nullptr, "FOwner.Parent() != NULL");
  RVL_CHECK_TEXT(FOwner.Sequence() != nullptr, "FOwner.Sequence() != NULL");
  PBooleanKey *MyKey = static_cast<PBooleanKey *>(FOwner.Sequence()->GetKey(frame));
  RVL_CHECK_TEXT(MyKey != nullptr, "MyKey != NULL");
  MyKey->SetValue(FOwner.Parent()->Value(-1));
}

void PBooleanTrack::PInterface::CopyInterpolatedValueToParam(int frame) {
  RVL_CHECK_TEXT(FOwner.Parent() != nullptr, "FOwner.Parent() != NULL");
  RVL_CHECK_TEXT(FOwner.Sequence() != nullptr, "FOwner.Sequence() != NULL");
  PBooleanParameter *parameter = FOwner.Parent();
  parameter->SetValue(parameter->Value(frame), -1);
}

// Track ----------------------------------------------------------------------------------------

PBooleanTrack::PBooleanTrack(const PTrackInterfaceInfo &info)
    : FParent(nullptr), FSequence(nullptr), FInterface(*this, info) {}

PBooleanTrack::PBooleanTrack(const PBooleanTrack &rhs)
    : PTrack(rhs), FParent(nullptr), FSequence(nullptr), FInterface(*this, rhs.FInterface) {
  if (rhs.FSequence != nullptr) {
    std::unique_ptr<PBooleanSequence> sequence(rhs.FSequence->Clone());
    SetSequence(sequence.get());
    sequence.release();
  }
}

PBooleanTrack::~PBooleanTrack() noexcept(false) {
  if (FSequence != nullptr) {
    PBooleanSequence *sequence = FSequence;
    SetSequence(nullptr);
    delete sequence;
  }
  RVL_CHECK_TEXT(FParent == nullptr, "FParent == NULL");
}

std::uint32_t PBooleanTrack::Identifier() const { return idBooleanTrack; }

void PBooleanTrack::Save(PFiler &filer) const {
  if (FSequence != nullptr)
    filer << *FSequence;
}

void PBooleanTrack::Load(PFiler &filer) {
  RVL_CHECK_TEXT(FSequence == nullptr, "FSequence == NULL");
  if (filer.LookAheadNextChunkId() != idBooleanSequence)
    return;
  std::unique_ptr<PBooleanSequence> sequence(new PBooleanSequence());
  SetSequence(sequence.get());
  sequence.release();
  filer >> *FSequence;
}

void PBooleanTrack::DoRemoveSequence(PSequence *sequence) {
  if (sequence == FSequence)
    SetSequence(nullptr);
}

PBooleanTrack *PBooleanTrack::Clone() const { return new PBooleanTrack(*this); }

void PBooleanTrack::SetSequence(PBooleanSequence *sequence) {
  if (sequence == FSequence)
    return;
  if (sequence != nullptr)
    RegisterSequence(sequence);
  if (FSequence != nullptr)
    UnregisterSequence(FSequence);
  FSequence = sequence;
}

} // namespace RVL
