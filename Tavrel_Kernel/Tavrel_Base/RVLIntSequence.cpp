/*
 * Supplies the int-specific parts of a key sequence: conversion between curve doubles and ints,
 * insertion, cloning and the value range. Insertion is double dispatch: the sequence's interface
 * calls the track's int method with its owner, and keys arrive through InsertIntKey.
 */
#include "Tavrel_Kernel/Tavrel_Base/RVLIntSequence.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLKey.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

double PIntSequenceTypes::CurveValue(const PIntKey &key) { return key.Value(); }

int PIntSequenceTypes::TruncatedValue(double value) {
  // Only a NaN differs from itself; it would pass both range tests below and reach a cast that is
  // undefined for it.
  if (!(value == value))
    return 0;
  if (value >= 2147483647.0)
    return 2147483647;
  if (value <= -2147483648.0)
    return -2147483647 - 1;
  return static_cast<int>(value);
}

int PIntSequenceTypes::InterpolatedValue(double curve) {
  // Narrowing first can round up to a whole number: 2.9999999999 becomes 3.0f and gives 3, where
  // truncating the double gives 2.
  return TruncatedValue(static_cast<float>(curve));
}

// Interface ------------------------------------------------------------------------------------

PIntSequence::PInterface::PInterface(PIntSequence &owner) : PTemplateSequenceInterface(owner) {}

PIntSequence::PInterface::PInterface(const PInterface &rhs, PIntSequence &owner)
    : PTemplateSequenceInterface(rhs, owner) {}

PIntSequence::PInterface::~PInterface() {}

void PIntSequence::PInterface::InsertTo(PTrack::PInterface &track) {
  track.InsertIntSequence(SequenceOwner());
}

Insert_Result PIntSequence::PInterface::CanInsertTo(PTrack::PInterface &track) {
  return track.CanInsertIntSequence(SequenceOwner());
}

void PIntSequence::PInterface::InsertIntKey(int frame, PIntKey &key) { TakeKey(frame, key); }

InsertResult PIntSequence::PInterface::CanInsertIntKey(int frame, PIntKey &) {
  return CanTakeKey(frame);
}

// Sequence -------------------------------------------------------------------------------------

PIntSequence::PIntSequence() : FInterface(*this) {}

// The interface is rebuilt around this sequence, so that it does not answer for rhs.
PIntSequence::PIntSequence(const PIntSequence &rhs)
    : PTemplateSequence(rhs), FInterface(rhs.FInterface, *this) {}

PIntSequence::~PIntSequence() noexcept(false) {}

PIntSequence *PIntSequence::Clone() const { return new PIntSequence(*this); }

bool PIntSequence::GetMaxAndMinValues(double &maximum, double &minimum) const {
  // Without a key map both outputs keep the caller's values.
  if (FKeys == nullptr)
    return false;
  RVL_CHECK_AT(FKeys->empty() == false, "FKeys->empty() == false", 276);
  // Starting from a real key rather than 0 keeps the range right for one-signed values: keys -5
  // and -2 give maximum -2, minimum -5.
  maximum = minimum = PIntSequenceTypes::CurveValue(*FKeys->begin()->second);
  for (const auto &entry : *FKeys) {
    const double value = PIntSequenceTypes::CurveValue(*entry.second);
    if (value > maximum)
      maximum = value;
    if (value < minimum)
      minimum = value;
  }
  return true;
}

} // namespace RVL
