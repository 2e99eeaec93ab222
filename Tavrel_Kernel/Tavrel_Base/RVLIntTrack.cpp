/*
 * Connects an int track to its parameter on one side and its int sequence on the other. InsertTo
 * and CanInsertTo pass the owning track to the parameter's int methods, so the parameter decides;
 * for a sequence, the track's interface decides through the shared template.
 */
#include "Tavrel_Kernel/Tavrel_Base/RVLIntTrack.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLIntParameter.h"

namespace RVL {

PIntTrack::PInterface::PInterface(PIntTrack &owner, const PTrackInterfaceInfo &info)
    : PTemplateTrackInterface(owner, info) {}

PIntTrack::PInterface::PInterface(PIntTrack &owner, const PInterface &other)
    : PTemplateTrackInterface(owner, other.Info()) {}

PIntTrack::PInterface::~PInterface() {}

Insert_Result PIntTrack::PInterface::CanInsertTo(const std::string &caption,
                                                 PParameter::PInterface &parameter) {
  return parameter.CanInsertIntTrack(caption, TrackOwner());
}

void PIntTrack::PInterface::InsertTo(const std::string &caption,
                                     PParameter::PInterface &parameter) {
  parameter.InsertIntTrack(caption, TrackOwner());
}

Insert_Result PIntTrack::PInterface::CanInsertIntSequence(PIntSequence &sequence) {
  return CanTakeSequence(sequence);
}

void PIntTrack::PInterface::InsertIntSequence(PIntSequence &sequence) { TakeSequence(sequence); }

PIntTrack::PIntTrack(const PTrackInterfaceInfo &info) : FInterface(*this, info) {}

// The new interface takes only the info from rhs.FInterface and is bound to this track, so a clone
// never hands out its source as TrackOwner.
PIntTrack::PIntTrack(const PIntTrack &rhs)
    : PTemplateTrack(rhs), FInterface(*this, rhs.FInterface) {}

PIntTrack::~PIntTrack() noexcept(false) {}

PIntTrack *PIntTrack::Clone() const { return new PIntTrack(*this); }

} // namespace RVL
