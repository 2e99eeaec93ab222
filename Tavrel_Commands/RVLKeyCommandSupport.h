#pragma once

#include "Tavrel_Commands/RVLCommandRelease.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLKey.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLSequence.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLTrack.h"

namespace RVL {
namespace KeyCommands {

// Puts a free key into the sequence at the frame; the sequence owns it from then on.
inline void InsertKey(PKey *Key, int Frame, PSequence &Sequence) {
  Key->Interface()->InsertTo(Frame, *Sequence.Interface());
}

// Gives the sequence's parameter the animated value of the frame as its own value.
inline void CopyInterpolatedValueToParam(PSequence &Sequence, int Frame) {
  Sequence.Parent()->Interface().CopyInterpolatedValueToParam(Frame);
}

// Deletes a key a command owns; one that is still in a sequence (its destructor would refuse)
// is reported on standard error and left alone.
inline void ReleaseKey(PKey *Key, const char *File, int Line) {
  if (Key != nullptr)
    ReleaseOwned(Key, Key->Parent() == nullptr, "Key->Parent() == NULL", File, Line);
}

} // namespace KeyCommands
} // namespace RVL
