/*
 * Implements the link between a boolean parameter and its sequence. The nested interface hands the
 * track to a parameter in one direction and accepts a sequence in the other, with a CanInsert
 * query beside each insertion that returns a result instead of taking anything over.
 */
#include "Tavrel_Kernel/Tavrel_Base/RVLBooleanTrack.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLBooleanParameter.h"

namespace RVL {

PBooleanTrack::PInterface::PInterface(PBooleanTrack &owner, const PTrackInterfaceInfo &info)
    : PTemplateTrackInterface(owner, info) {}

// Only the info is taken from the other interface; the owner is the new track.
PBooleanTrack::PInterface::PInterface(PBooleanTrack &owner, const PInterface &other)
    : PTemplateTrackInterface(owner, other.Info()) {}

PBooleanTrack::PInterface::~PInterface() {}

Insert_Result PBooleanTrack::PInterface::CanInsertTo(const std::string &caption,
                                                     PParameter::PInterface &parameter) {
  return parameter.CanInsertBooleanTrack(caption, TrackOwner());
}

// The call goes on to the parameter's InsertBooleanTrack, where a boolean parameter checks the
// caption and takes the track over.
void PBooleanTrack::PInterface::InsertTo(const std::string &caption,
                                         PParameter::PInterface &parameter) {
  parameter.InsertBooleanTrack(caption, TrackOwner());
}

Insert_Result PBooleanTrack::PInterface::CanInsertBooleanSequence(PBooleanSequence &sequence) {
  return CanTakeSequence(sequence);
}

void PBooleanTrack::PInterface::InsertBooleanSequence(PBooleanSequence &sequence) {
  TakeSequence(sequence);
}

PBooleanTrack::PBooleanTrack(const PTrackInterfaceInfo &info) : FInterface(*this, info) {}

PBooleanTrack::PBooleanTrack(const PBooleanTrack &rhs)
    : PTemplateTrack(rhs), FInterface(*this, rhs.FInterface) {}

PBooleanTrack::~PBooleanTrack() noexcept(false) {}

// The clone is allocated with new and belongs to the caller.
PBooleanTrack *PBooleanTrack::Clone() const { return new PBooleanTrack(*this); }

} // namespace RVL
