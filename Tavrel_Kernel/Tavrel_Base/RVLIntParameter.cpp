#include "Tavrel_Kernel/Tavrel_Base/RVLIntParameter.h"

#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLFactories.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <memory>

namespace RVL {

namespace {

// The curve's value truncated toward zero; the curve between int keys stays within the int range,
// but a NaN or an out-of-range value must not reach the conversion.
int AnimatedValue(double value) {
  if (!(value == value))
    return 0;
  if (value >= 2147483647.0)
    return 2147483647;
  if (value <= -2147483648.0)
    return -2147483647 - 1;
  return static_cast<int>(value);
}

} // namespace

// Interface ------------------------------------------------------------------------------------

PIntParameter::PInterface::PInterface(PIntParameter &owner, const std::string caption,
                                      Parameter_Kind kind)
    : PParameter::PInterface(caption, kind), FOwner(owner) {}

PIntParameter::PInterface::PInterface(PIntParameter &owner, const PInterface &other)
    : PParameter::PInterface(other), FOwner(owner) {}

PIntParameter::PInterface::~PInterface() {}

void PIntParameter::PInterface::InsertIntTrack(const std::string &caption, PIntTrack &track) {
  if (caption != Caption())
    RVL_THROW("bad track - Caption mismatched");
  if (FOwner.Track() != nullptr)
    RVL_THROW("track overwrite");
  FOwner.SetTrack(&track);
}

Insert_Result PIntParameter::PInterface::CanInsertIntTrack(const std::string &caption,
                                                           PIntTrack &) {
  if (caption != Caption())
    return irCaptionMismatch;
  if (FOwner.Track() != nullptr)
    return irOccupied;
  return irOk;
}

PParameter &PIntParameter::PInterface::Owner() { return FOwner; }

std::uint32_t PIntParameter::PInterface::TrackId() const { return idIntTrack; }

// Parameter ------------------------------------------------------------------------------------

PIntParameter::PIntParameter(const std::string &caption, Parameter_Kind kind)
    : FValue(0), FTrack(nullptr), FInterface(*this, caption, kind) {}

PIntParameter::PIntParameter(const std::string &caption, int value, Parameter_Kind kind)
    : FValue(0), FTrack(nullptr), FInterface(*this, caption, kind) {
  SetValue(value, -1);
}

PIntParameter::PIntParameter(const PIntParameter &rhs)
    : PParameter(rhs), FValue(rhs.FValue), FTrack(nullptr), FInterface(*this, rhs.FInterface) {
  if (rhs.FTrack != nullptr) {
    std::unique_ptr<PIntTrack> track(rhs.FTrack->Clone());
    SetTrack(track.get());
    track.release();
  }
}

PIntParameter::~PIntParameter() noexcept(false) {
  if (FTrack != nullptr) {
    PIntTrack *track = FTrack;
    SetTrack(nullptr);
    delete track;
  }
}

std::uint32_t PIntParameter::Identifier() const { return idIntParameter; }

void PIntParameter::Save(PFiler &filer) const {
  filer << FValue;
  if (FTrack != nullptr)
    filer << *FTrack;
}

void PIntParameter::Load(PFiler &filer) {
  filer >> FValue;
  RVL_CHECK_TEXT(FTrack == nullptr, "FTrack == NULL");
  if (filer.LookAheadNextChunkId() != idIntTrack)
    return;
  std::unique_ptr<PTrack> created(PFactories::Factories().TrackFactories().Create(idIntTrack));
  PIntTrack *track = dynamic_cast<PIntTrack *>(created.get());
  RVL_CHECK_TEXT(track != nullptr, "dynamic_cast<PIntTrack *>(Track) != NULL");
  SetTrack(track);
  created.release();
  filer >> *track;
}

int PIntParameter::Validate(int value, int) const { return value; }

int PIntParameter::Value(int frame) const {
  if (frame >= 0 && FTrack != nullptr && !FTrack->IsEmpty())
    return Validate(AnimatedValue(FTrack->Sequence()->GetValue(frame)), frame);
  return FValue;
}

void PIntParameter::SetValue(int value, int frame) {
  if (frame >= 0 && FTrack != nullptr && FTrack->Sequence() != nullptr)
    FTrack->Sequence()->SetKey(value, frame);
  else
    FValue = Validate(value, frame);
}

void PIntParameter::SetTrack(PIntTrack *track) {
  if (track == FTrack)
    return;
  if (track != nullptr)
    RegisterTrack(track);
  if (FTrack != nullptr)
    UnregisterTrack(FTrack);
  FTrack = track;
}

void PIntParameter::RegisterTrack(PIntTrack *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  if (rhs->FParent != nullptr)
    RVL_THROW("registration failed - owned subject");
  rhs->FParent = this;
}

void PIntParameter::UnregisterTrack(PIntTrack *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  if (rhs->FParent != this)
    RVL_THROW("unregistration failed - not owned subject");
  rhs->FParent = nullptr;
}

} // namespace RVL
