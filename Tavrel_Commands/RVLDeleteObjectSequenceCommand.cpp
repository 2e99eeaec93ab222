/*
 * Moves a sequence between its track and the command, with Detached choosing the direction: a
 * completed Restore flips the flag and so prepares the opposite move. The destructor reads the
 * same flag to decide whether the sequence is freed.
 */
#include "Tavrel_Commands/RVLDeleteObjectSequenceCommand.h"

#include "Tavrel_Commands/RVLKeyCommandSupport.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

using namespace KeyCommands;

TRVLDeleteObjectSequenceCommand::TRVLDeleteObjectSequenceCommand() = default;

TRVLDeleteObjectSequenceCommand::~TRVLDeleteObjectSequenceCommand() {
  if (Detached)
    ReleaseSequence(Sequence, __FILE__, __LINE__);
  ReleaseKey(BackupKey, __FILE__, __LINE__);
}

void TRVLDeleteObjectSequenceCommand::Restore() {
  RVL_CHECK_TEXT(Object != nullptr, "Object != NULL");
  RVL_CHECK_TEXT(Track != nullptr, "Track != NULL");
  RVL_CHECK_TEXT(Sequence != nullptr, "Sequence != NULL");
  if (Detached) {
    RVL_CHECK_TEXT(Sequence->Parent() == nullptr, "Sequence->Parent() == NULL");
    Sequence->Interface()->InsertTo(Track->Interface());
    // The sequence goes in first, because PutBackupValueBack works on the keys of the track's own
    // sequence.
    if (BackupKey != nullptr) {
      RVL_CHECK_TEXT(Track->IsEmpty() == false, "Track->IsEmpty() == false");
      PutBackupValueBack(*Track, BackupKey);
    }
    Detached = false;
  } else {
    RVL_CHECK_TEXT(Sequence->Parent() == Track, "Sequence->Parent() == Track");
    if (BackupKey != nullptr) {
      RVL_CHECK_TEXT(Track->IsEmpty() == false, "Track->IsEmpty() == false");
      RVL_CHECK_TEXT(Frame >= 0, "Frame >= 0");
      // The animated value has to be read while the sequence and its keys are still in the track.
      Track->Interface().CopyInterpolatedValueToParam(Frame);
    }
    Sequence->Interface()->DetachFromParent();
    Detached = true;
  }
  if (OnRestore)
    OnRestore(this);
}

} // namespace RVL
