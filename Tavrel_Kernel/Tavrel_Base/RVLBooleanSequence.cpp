/*
 * Implements the keys of a boolean track as a numeric curve, converting between bool and double at
 * its ends. Insertion goes both ways through the nested interface: it offers its sequence to a
 * track, and it takes keys in for the sequence.
 */
#include "Tavrel_Kernel/Tavrel_Base/RVLBooleanSequence.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLKey.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

// False counts 0 and true 1 on the curve.
double PBooleanSequenceTypes::CurveValue(const PBooleanKey &key) { return key.Value() ? 1.0 : 0.0; }

// The narrowing makes tiny remainders false: 1e-50 becomes 0.0f, while 0.25 stays non-zero and
// gives true.
bool PBooleanSequenceTypes::InterpolatedValue(double curve) {
  return static_cast<float>(curve) != 0.0f;
}

// Interface ------------------------------------------------------------------------------------

PBooleanSequence::PInterface::PInterface(PBooleanSequence &owner)
    : PTemplateSequenceInterface(owner) {}

PBooleanSequence::PInterface::PInterface(const PInterface &rhs, PBooleanSequence &owner)
    : PTemplateSequenceInterface(rhs, owner) {}

PBooleanSequence::PInterface::~PInterface() {}

// The sequence picks the track method for its own kind, so a caller can insert it without knowing
// that it is boolean.
void PBooleanSequence::PInterface::InsertTo(PTrack::PInterface &track) {
  track.InsertBooleanSequence(SequenceOwner());
}

Insert_Result PBooleanSequence::PInterface::CanInsertTo(PTrack::PInterface &track) {
  return track.CanInsertBooleanSequence(SequenceOwner());
}

void PBooleanSequence::PInterface::InsertBooleanKey(int frame, PBooleanKey &key) {
  TakeKey(frame, key);
}

// Only the frame decides; the key itself is not looked at.
InsertResult PBooleanSequence::PInterface::CanInsertBooleanKey(int frame, PBooleanKey &) {
  return CanTakeKey(frame);
}

// Sequence -------------------------------------------------------------------------------------

PBooleanSequence::PBooleanSequence() : FInterface(*this) {}

// The interface is built with the new sequence as its owner, since one bound to rhs would insert
// the source instead of the copy.
PBooleanSequence::PBooleanSequence(const PBooleanSequence &rhs)
    : PTemplateSequence(rhs), FInterface(rhs.FInterface, *this) {}

PBooleanSequence::~PBooleanSequence() noexcept(false) {}

PBooleanSequence *PBooleanSequence::Clone() const { return new PBooleanSequence(*this); }

// Without a key container it returns false and leaves both outputs untouched; a container that
// exists but is empty fails the check.
bool PBooleanSequence::GetMaxAndMinValues(double &maximum, double &minimum) const {
  if (FKeys == nullptr)
    return false;
  RVL_CHECK_AT(FKeys->empty() == false, "FKeys->empty() == false", 276);
  // The curve never leaves [0, 1], and the program scales its display to the whole range.
  maximum = 1.0;
  minimum = 0.0;
  return true;
}

} // namespace RVL
