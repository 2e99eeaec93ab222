/*
 * Joins the shared track templates to the float kind by double dispatch: a track asked to enter a
 * general parameter calls that parameter's float-specific method with itself, and a float sequence
 * enters a track the same way.
 */
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatTrack.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"

namespace RVL {

PFloatTrack::PInterface::PInterface(PFloatTrack &owner, const PTrackInterfaceInfo &info)
    : PTemplateTrackInterface(owner, info) {}

// Only the info comes from the other interface; the owner is the new track, so a copy's interface
// never hands out its source.
PFloatTrack::PInterface::PInterface(PFloatTrack &owner, const PInterface &other)
    : PTemplateTrackInterface(owner, other.Info()) {}

PFloatTrack::PInterface::~PInterface() {}

Insert_Result PFloatTrack::PInterface::CanInsertTo(const std::string &caption,
                                                   PParameter::PInterface &parameter) {
  return parameter.CanInsertFloatTrack(caption, TrackOwner());
}

void PFloatTrack::PInterface::InsertTo(const std::string &caption,
                                       PParameter::PInterface &parameter) {
  parameter.InsertFloatTrack(caption, TrackOwner());
}

Insert_Result PFloatTrack::PInterface::CanInsertFloatSequence(PFloatSequence &sequence) {
  return CanTakeSequence(sequence);
}

void PFloatTrack::PInterface::InsertFloatSequence(PFloatSequence &sequence) {
  TakeSequence(sequence);
}

PFloatTrack::PFloatTrack(const PTrackInterfaceInfo &info) : FInterface(*this, info) {}

PFloatTrack::PFloatTrack(const PFloatTrack &rhs)
    : PTemplateTrack(rhs), FInterface(*this, rhs.FInterface) {}

// An exception thrown during destruction can reach the caller; under noexcept it would end the
// program.
PFloatTrack::~PFloatTrack() noexcept(false) {}

PFloatTrack *PFloatTrack::Clone() const { return new PFloatTrack(*this); }

} // namespace RVL
