#include "Tavrel_Kernel/Tavrel_Base/RVLIntTrack.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLIntParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLKey.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <memory>

namespace RVL {

// Interface ------------------------------------------------------------------------------------

PIntTrack::PInterface::PInterface(PIntTrack &owner, const PTrackInterfaceInfo &info)
    : PTrack::PInterface(info), FOwner(owner) {}

PIntTrack::PInterface::PInterface(PIntTrack &owner, const PInterface &other)
    : PTrack::PInterface(other.Info()), FOwner(owner) {}

PIntTrack::PInterface::~PInterface() {}

Insert_Result PIntTrack::PInterface::CanInsertTo(const std::string &caption,
                                                 PParameter::PInterface &parameter) {
  return parameter.CanInsertIntTrack(caption, FOwner);
}

void PIntTrack::PInterface::InsertTo(const std::string &caption,
                                     PParameter::PInterface &parameter) {
  parameter.InsertIntTrack(caption, FOwner);
}

Insert_Result PIntTrack::PInterface::CanInsertIntSequence(PIntSequence &sequence) {
  if (FOwner.Sequence() == nullptr || FOwner.Sequence() == &sequence)
    return irOk;
  return irOccupied;
}

void PIntTrack::PInterface::InsertIntSequence(PIntSequence &sequence) {
  if (FOwner.Sequence() == &sequence)
    return;
  if (FOwner.Sequence() != nullptr)
    RVL_THROW("sequence overwrite");
  FOwner.SetSequence(&sequence);
}

PTrack &PIntTrack::PInterface::Owner() const { return FOwner; }

PParameter *PIntTrack::PInterface::Parent() const { return FOwner.Parent(); }

std::uint32_t PIntTrack::PInterface::SequenceIdentifier() const { return idIntSequence; }

void PIntTrack::PInterface::InitSequence(int frame) {
  RVL_CHECK_TEXT(frame >= 0, "Frame >= 0");
  RVL_CHECK_TEXT(FOwner.Parent() != nullptr, "FOwner.Parent() != NULL");
  RVL_CHECK_TEXT(FOwner.Sequence() != nullptr, "FOwner.Sequence() != NULL");
  RVL_CHECK_TEXT(FOwner.Sequence()->IsEmpty(), "FOwner.Sequence()->IsEmpty()");
  FOwner.Sequence()->SetKey(FOwner.Parent()->Value(-1), frame);
}

PSequence *PIntTrack::PInterface::CreateSequence() const { return new PIntSequence(); }

void PIntTrack::PInterface::DetachFromParent() {
  if (FOwner.Parent() != nullptr)
    FOwner.Parent()->SetTrack(nullptr);
}

void PIntTrack::PInterface::CopyParamValueToKey(int frame) {
  RVL_CHECK_TEXT(FOwner.Parent() != nullptr, "FOwner.Parent() != NULL");
  RVL_CHECK_TEXT(FOwner.Sequence() != nullptr, "FOwner.Sequence() != NULL");
  PIntKey *MyKey = static_cast<PIntKey *>(FOwner.Sequence()->GetKey(frame));
  RVL_CHECK_TEXT(MyKey != nullptr, "MyKey != NULL");
  MyKey->SetValue(FOwner.Parent()->Value(-1));
}

void PIntTrack::PInterface::CopyInterpolatedValueToParam(int frame) {
  RVL_CHECK_TEXT(FOwner.Parent() != nullptr, "FOwner.Parent() != NULL");
  RVL_CHECK_TEXT(FOwner.Sequence() != nullptr, "FOwner.Sequence() != NULL");
  PIntParameter *parameter = FOwner.Parent();
  parameter->SetValue(parameter->Value(frame), -1);
}

// Track ----------------------------------------------------------------------------------------

PIntTrack::PIntTrack(const PTrackInterfaceInfo &info)
    : FParent(nullptr), FSequence(nullptr), FInterface(*this, info) {}

PIntTrack::PIntTrack(const PIntTrack &rhs)
    : PTrack(rhs), FParent(nullptr), FSequence(nullptr), FInterface(*this, rhs.FInterface) {
  if (rhs.FSequence != nullptr) {
    std::unique_ptr<PIntSequence> sequence(rhs.FSequence->Clone());
    SetSequence(sequence.get());
    sequence.release();
  }
}

PIntTrack::~PIntTrack() noexcept(false) {
  if (FSequence != nullptr) {
    PIntSequence *sequence = FSequence;
    SetSequence(nullptr);
    delete sequence;
  }
  RVL_CHECK_TEXT(FParent == nullptr, "FParent == NULL");
}

std::uint32_t PIntTrack::Identifier() const { return idIntTrack; }

void PIntTrack::Save(PFiler &filer) const {
  if (FSequence != nullptr)
    filer << *FSequence;
}

void PIntTrack::Load(PFiler &filer) {
  RVL_CHECK_TEXT(FSequence == nullptr, "FSequence == NULL");
  if (filer.LookAheadNextChunkId() != idIntSequence)
    return;
  std::unique_ptr<PIntSequence> sequence(new PIntSequence());
  SetSequence(sequence.get());
  sequence.release();
  filer >> *FSequence;
}

void PIntTrack::DoRemoveSequence(PSequence *sequence) {
  if (sequence == FSequence)
    SetSequence(nullptr);
}

PIntTrack *PIntTrack::Clone() const { return new PIntTrack(*this); }

void PIntTrack::SetSequence(PIntSequence *sequence) {
  if (sequence == FSequence)
    return;
  if (sequence != nullptr)
    RegisterSequence(sequence);
  if (FSequence != nullptr)
    UnregisterSequence(FSequence);
  FSequence = sequence;
}

} // namespace RVL
