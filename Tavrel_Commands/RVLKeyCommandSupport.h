#pragma once

#include "Tavrel_Commands/RVLCommandRelease.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLKey.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLSequence.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLTrack.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObject.h"

#include <string>
#include <vector>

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

// The first parameter of the object, in the order in which the object lists them, that takes
// the track under the caption (same caption, no track yet); null when none does. Asking changes
// nothing, so the track may still be attached elsewhere.
inline PParameter *FindParameter(PObject &Object, PTrack &Track, const std::string &Caption) {
  std::vector<PParameter *> Parameters;
  Object.Interface().GetParameters(Parameters);
  for (PParameter *Parameter : Parameters)
    if (Track.Interface().CanInsertTo(Caption, Parameter->Interface()) == irOk)
      return Parameter;
  return nullptr;
}

// Gives the parameter of the attached, non-empty track the backup key's value as its own value:
// the backup key stands in for the key at frame 0 while the value is read, and everything is put
// back as it was, the backup key free again.
inline void PutBackupValueBack(PTrack &Track, PKey *BackupKey) {
  PSequence &Sequence = *Track.Sequence();
  PKey *Key = Sequence.GetKey(0);
  if (Key != nullptr)
    Sequence.RemoveKey(Key);
  InsertKey(BackupKey, 0, Sequence);
  Track.Interface().CopyInterpolatedValueToParam(0);
  Sequence.RemoveKey(BackupKey);
  if (Key != nullptr)
    InsertKey(Key, 0, Sequence);
}

// Moves a key that sits in From at OldFrame to To at NewFrame. When the kernel refuses the new
// place (a key is there already), the key goes back where it was before the refusal is passed
// on, so that it never belongs to nobody.
inline void MoveKey(PKey *Key, PSequence &From, int OldFrame, PSequence &To, int NewFrame) {
  From.RemoveKey(Key);
  try {
    InsertKey(Key, NewFrame, To);
  } catch (...) {
    InsertKey(Key, OldFrame, From);
    throw;
  }
}

// Deletes a track or a sequence a command owns, with everything below it; one that is still
// attached is reported on standard error and left alone.
inline void ReleaseTrack(PTrack *Track, const char *File, int Line) {
  if (Track != nullptr)
    ReleaseOwned(Track, Track->Interface().Parent() == nullptr,
                 "Track->Interface().Parent() == NULL", File, Line);
}

inline void ReleaseSequence(PSequence *Sequence, const char *File, int Line) {
  if (Sequence != nullptr)
    ReleaseOwned(Sequence, Sequence->Parent() == nullptr, "Sequence->Parent() == NULL", File, Line);
}

} // namespace KeyCommands
} // namespace RVL
