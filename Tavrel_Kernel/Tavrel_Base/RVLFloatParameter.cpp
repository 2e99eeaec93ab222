#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"

#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLFactories.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <memory>

namespace RVL {

namespace {

constexpr double ParameterLimit = 1.0e7;

} // namespace

// Interface ------------------------------------------------------------------------------------

PFloatParameter::PInterface::PInterface(PFloatParameter &owner, const std::string caption,
                                        Parameter_Kind kind)
    : PParameter::PInterface(caption, kind), FOwner(owner) {}

PFloatParameter::PInterface::PInterface(PFloatParameter &owner, const PInterface &other)
    : PParameter::PInterface(other), FOwner(owner) {}

PFloatParameter::PInterface::~PInterface() {}

void PFloatParameter::PInterface::InsertFloatTrack(const std::string &caption, PFloatTrack &track) {
  if (caption != Caption())
    RVL_THROW("bad track - mismatched caption");
  if (FOwner.Track() != nullptr)
    RVL_THROW("track overwrite");
  FOwner.SetTrack(&track);
}

Insert_Result PFloatParameter::PInterface::CanInsertFloatTrack(const std::string &caption,
                                                               PFloatTrack &) {
  if (caption != Caption())
    return irCaptionMismatch;
  if (FOwner.Track() != nullptr)
    return irOccupied;
  return irOk;
}

PParameter &PFloatParameter::PInterface::Owner() { return FOwner; }

std::uint32_t PFloatParameter::PInterface::TrackId() const { return idFloatTrack; }

// Parameter ------------------------------------------------------------------------------------

PFloatParameter::PFloatParameter(const std::string &caption, Parameter_Kind kind)
    : FValue(0.0), FTrack(nullptr), FInterface(*this, caption, kind) {}

PFloatParameter::PFloatParameter(const std::string &caption, double value, Parameter_Kind kind)
    : FValue(0.0), FTrack(nullptr), FInterface(*this, caption, kind) {
  // Inside the constructor this is the float parameter's own clamp, not a derived class's.
  SetValue(value, -1);
}

PFloatParameter::PFloatParameter(const PFloatParameter &rhs)
    : PParameter(rhs), FValue(rhs.FValue), FTrack(nullptr), FInterface(*this, rhs.FInterface) {
  if (rhs.FTrack != nullptr) {
    std::unique_ptr<PFloatTrack> track(rhs.FTrack->Clone());
    SetTrack(track.get());
    track.release();
  }
}

PFloatParameter::~PFloatParameter() noexcept(false) {
  if (FTrack != nullptr) {
    PFloatTrack *track = FTrack;
    SetTrack(nullptr);
    delete track;
  }
}

std::uint32_t PFloatParameter::Identifier() const { return idFloatParameter; }

void PFloatParameter::Save(PFiler &filer) const {
  filer << FValue;
  if (FTrack != nullptr)
    filer << *FTrack;
}

void PFloatParameter::Load(PFiler &filer) {
  // Values are stored as read and clamped whenever they are read through Value.
  if (filer.FileVersion() < 10121) {
    float value = 0.0f;
    filer >> value;
    FValue = value;
  } else {
    filer >> FValue;
  }
  RVL_CHECK_TEXT(FTrack == nullptr, "FTrack == NULL");
  if (filer.LookAheadNextChunkId() != idFloatTrack)
    return;
  std::unique_ptr<PTrack> created(PFactories::Factories().TrackFactories().Create(idFloatTrack));
  PFloatTrack *track = dynamic_cast<PFloatTrack *>(created.get());
  RVL_CHECK_TEXT(track != nullptr, "dynamic_cast<PFloatTrack *>(Track) != NULL");
  SetTrack(track);
  created.release();
  filer >> *track;
}

double PFloatParameter::Validate(double value, int) const {
  if (value > ParameterLimit)
    return ParameterLimit;
  if (value < -ParameterLimit)
    return -ParameterLimit;
  return value;
}

double PFloatParameter::Value(int frame) const {
  if (frame >= 0 && FTrack != nullptr && !FTrack->IsEmpty())
    return Validate(FTrack->Sequence()->GetValue(frame), frame);
  return Validate(FValue, frame);
}

void PFloatParameter::SetValue(double value, int frame) {
  if (frame >= 0 && FTrack != nullptr && FTrack->Sequence() != nullptr)
    FTrack->Sequence()->SetKey(value, frame);
  else
    FValue = Validate(value, frame);
}

void PFloatParameter::SetTrack(PFloatTrack *track) {
  if (track == FTrack)
    return;
  if (track != nullptr)
    RegisterTrack(track);
  if (FTrack != nullptr)
    UnregisterTrack(FTrack);
  FTrack = track;
}

void PFloatParameter::RegisterTrack(PFloatTrack *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  if (rhs->FParent != nullptr)
    RVL_THROW("registration failed - owned subject");
  rhs->FParent = this;
}

void PFloatParameter::UnregisterTrack(PFloatTrack *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  if (rhs->FParent != this)
    RVL_THROW("unregistration failed - not owned subject");
  rhs->FParent = nullptr;
}

} // namespace RVL
