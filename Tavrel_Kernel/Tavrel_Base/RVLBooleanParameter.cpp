#include "Tavrel_Kernel/Tavrel_Base/RVLBooleanParameter.h"

#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLFactories.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <memory>

namespace RVL {

// Interface ------------------------------------------------------------------------------------

PBooleanParameter::PInterface::PInterface(PBooleanParameter &owner, const std::string caption,
                                          Parameter_Kind kind)
    : PParameter::PInterface(caption, kind), FOwner(owner) {}

PBooleanParameter::PInterface::PInterface(PBooleanParameter &owner, const PInterface &other)
    : PParameter::PInterface(other), FOwner(owner) {}

PBooleanParameter::PInterface::~PInterface() {}

void PBooleanParameter::PInterface::InsertBooleanTrack(const std::string &caption,
                                                       PBooleanTrack &track) {
  if (caption != Caption())
    RVL_THROW("bad track - mismatched caption");
  if (FOwner.Track() != nullptr)
    RVL_THROW("track overwrite");
  FOwner.SetTrack(&track);
}

Insert_Result PBooleanParameter::PInterface::CanInsertBooleanTrack(const std::string &caption,
                                                                   PBooleanTrack &) {
  if (caption != Caption())
    return irCaptionMismatch;
  if (FOwner.Track() != nullptr)
    return irOccupied;
  return irOk;
}

PParameter &PBooleanParameter::PInterface::Owner() { return FOwner; }

std::uint32_t PBooleanParameter::PInterface::TrackId() const { return idBooleanTrack; }

// Parameter ------------------------------------------------------------------------------------

PBooleanParameter::PBooleanParameter(const std::string &caption, Parameter_Kind kind)
    : FValue(false), FTrack(nullptr), FInterface(*this, caption, kind) {}

PBooleanParameter::PBooleanParameter(const std::string &caption, bool value, Parameter_Kind kind)
    : FValue(false), FTrack(nullptr), FInterface(*this, caption, kind) {
  SetValue(value, -1);
}

PBooleanParameter::PBooleanParameter(const PBooleanParameter &rhs)
    : PParameter(rhs), FValue(rhs.FValue), FTrack(nullptr), FInterface(*this, rhs.FInterface) {
  if (rhs.FTrack != nullptr) {
    std::unique_ptr<PBooleanTrack> track(rhs.FTrack->Clone());
    SetTrack(track.get());
    track.release();
  }
}

PBooleanParameter::~PBooleanParameter() noexcept(false) {
  if (FTrack != nullptr) {
    PBooleanTrack *track = FTrack;
    SetTrack(nullptr);
    delete track;
  }
}

std::uint32_t PBooleanParameter::Identifier() const { return idBooleanParameter; }

void PBooleanParameter::Save(PFiler &filer) const {
  filer << FValue;
  if (FTrack != nullptr)
    filer << *FTrack;
}

void PBooleanParameter::Load(PFiler &filer) {
  filer >> FValue;
  RVL_CHECK_TEXT(FTrack == nullptr, "FTrack == NULL");
  if (filer.LookAheadNextChunkId() != idBooleanTrack)
    return;
  std::unique_ptr<PTrack> created(PFactories::Factories().TrackFactories().Create(idBooleanTrack));
  PBooleanTrack *track = dynamic_cast<PBooleanTrack *>(created.get());
  RVL_CHECK_TEXT(track != nullptr, "dynamic_cast<PBooleanTrack *>(Track) != NULL");
  SetTrack(track);
  created.release();
  filer >> *track;
}

bool PBooleanParameter::Validate(bool value, int) const { return value; }

bool PBooleanParameter::Value(int frame) const {
  if (frame >= 0 && FTrack != nullptr && !FTrack->IsEmpty())
    return Validate(FTrack->Sequence()->GetValue(frame) != 0.0, frame);
  return FValue;
}

void PBooleanParameter::SetValue(bool value, int frame) {
  if (frame >= 0 && FTrack != nullptr && FTrack->Sequence() != nullptr)
    FTrack->Sequence()->SetKey(value, frame);
  else
    FValue = Validate(value, frame);
}

void PBooleanParameter::SetTrack(PBooleanTrack *track) {
  if (track == FTrack)
    return;
  if (track != nullptr)
    RegisterTrack(track);
  if (FTrack != nullptr)
    UnregisterTrack(FTrack);
  FTrack = track;
}

void PBooleanParameter::RegisterTrack(PBooleanTrack *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  if (rhs->FParent != nullptr)
    RVL_THROW("registration failed - owned subject");
  rhs->FParent = this;
}

void PBooleanParameter::UnregisterTrack(PBooleanTrack *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  if (rhs->FParent != this)
    RVL_THROW("unregistration failed - not owned subject");
  rhs->FParent = nullptr;
}

} // namespace RVL
